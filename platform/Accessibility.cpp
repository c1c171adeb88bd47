#include "platform/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

namespace {

const char* const kCovered = "covered";
const char* const kLink = "link";

class MarkedWidget final : public QAccessibleWidget {
public:
    MarkedWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->property(kCovered).toBool()) {
            state.invisible = true;
            state.offscreen = true;
        }
        if (IsLink()) {
            state.linked = true;
        }
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
                return button->text();
            }
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsLink() || qobject_cast<const QAbstractButton*>(widget())) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            button->animateClick();
            return;
        }
        // The link does what Space on it does, through the window's own key handling.
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* key = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::postEvent(widget(), key);
        }
    }

private:
    bool IsLink() const { return widget()->property(kLink).toBool(); }
};

QAccessibleInterface* MarkedFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !(widget->property(kCovered).toBool() || widget->property(kLink).toBool())) {
        return nullptr;
    }
    QAccessible::Role role = QAccessible::Pane;
    if (widget->property(kLink).toBool()) {
        role = QAccessible::Link;
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        role = QAccessible::Button;
    } else if (qobject_cast<QLabel*>(widget)) {
        role = QAccessible::StaticText;
    } else if (qobject_cast<QLineEdit*>(widget)) {
        role = QAccessible::EditableText;
    }
    return new MarkedWidget(widget, role);
}

} // namespace

namespace accessibility {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(MarkedFactory);
        return true;
    }();
    (void)installed;
}

void NameDrawingWindows() {
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->inherits("QQuickWindow") && window->title() == QLatin1String("Offscreen")) {
            window->setTitle(QStringLiteral("网页画面"));
        }
    }
}

void Refresh(QWidget& window) {
    QList<QWidget*> marked;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->property(kCovered).toBool() || widget->property(kLink).toBool()) {
            marked.append(widget);
        }
    }
    for (QWidget* widget : marked) {
        QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
        if (existing && !dynamic_cast<MarkedWidget*>(existing)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
        }
    }
}

void MarkCovered(QWidget& widget) {
    widget.setProperty(kCovered, true);
}

void MarkLink(QWidget& label) {
    label.setProperty(kLink, true);
    label.setFocusPolicy(Qt::StrongFocus);
}

} // namespace accessibility

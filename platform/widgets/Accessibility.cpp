#include "platform/widgets/Accessibility.h"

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

// The kinds of widget the marks are used on. Qt asks about every object, the engine's own among them, whose
// classes carry no run-time type information (some derive from QWidget): the class name Qt passes decides
// before the object is touched, and none of the engine's classes derives from these.
QAccessible::Role MarkableRole(const QString& className) {
    if (className == QLatin1String("QLabel")) {
        return QAccessible::StaticText;
    }
    if (className == QLatin1String("QPushButton")) {
        return QAccessible::Button;
    }
    if (className == QLatin1String("QLineEdit")) {
        return QAccessible::EditableText;
    }
    if (className == QLatin1String("QFrame")) {
        return QAccessible::Pane;
    }
    return QAccessible::NoRole;
}

QAccessibleInterface* MarkedFactory(const QString& className, QObject* object) {
    QAccessible::Role role = MarkableRole(className);
    // Only the most derived class counts: a widget of another kind is left to Qt when its base classes are
    // asked about.
    if (role == QAccessible::NoRole || !object ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!(widget->property(kCovered).toBool() || widget->property(kLink).toBool())) {
        return nullptr;
    }
    if (widget->property(kLink).toBool()) {
        role = QAccessible::Link;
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

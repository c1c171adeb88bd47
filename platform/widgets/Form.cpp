#include "platform/widgets/Form.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>

namespace {

QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

Form::Form(Services& services, QWidget* parent) : QMainWindow(parent), services_(services) {
    accessibility::Install();
}

Form::~Form() {
    if (services_.showing.lastShown == this) {
        services_.showing.lastShown = nullptr;
    }
}

void Form::Show() {
    if (visible_) {
        BringToFront();
        return;
    }
    visible_ = true;
    services_.showing.lastShown = this;
    if (!placed_) {
        Guarded([this] { PrepareFirstShow(); });
        accessibility::Refresh(*this);
        if (!IsMainForm()) {
            // Esc closes the window wherever the focus is in it, a page included (which would keep the key).
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
            connect(escape, &QShortcut::activated, this, [this] { Guarded([this] { Close(); }); });
        }
    }
    Place();
    Guarded([this] { FormShow(); });
    // The show handler may have hidden or closed the window again.
    if (!visible_) {
        return;
    }
    SetShown(true);
    if (firstFocus_) {
        firstFocus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (IsMainForm()) {
        // The window manager learns an owner only once it manages it: the windows shown before the main
        // window (by its show handler) are told again now that it is mapped.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* owned = qobject_cast<Form*>(window); owned && owned != this && owned->isVisible()) {
                owned->BelongToMainForm();
            }
        }
    } else {
        BelongToMainForm();
    }
    Form* shownByHandler = services_.showing.lastShown;
    if (shownByHandler && shownByHandler != this && shownByHandler->visible_ && shownByHandler->isVisible()) {
        shownByHandler->BringToFront();
    } else {
        BringToFront();
    }
}

void Form::Hide() {
    if (!visible_) {
        return;
    }
    visible_ = false;
    SetShown(false);
    Guarded([this] { FormHide(); });
}

void Form::Close(CloseBy by) {
    if (IsMainForm()) {
        if (by == CloseBy::User && !FormCloseQuery()) {
            return;
        }
        // Closing the main window ends the process inside FormClose; failures reach the caller, as they would
        // from any other call. The window counts as closed from here on, so a show handler that closed it
        // does not show it afterwards.
        visible_ = false;
        FormClose();
        SetShown(false);
        return;
    }
    Hide();
}

void Form::setVisible(bool visible) {
    // A window that already counts as closed (the main window during its close animation) is taken off the
    // screen as asked, with no handler: its hiding is what the close is waiting for.
    if (settingShown_ || (!visible && !visible_)) {
        QMainWindow::setVisible(visible);
        return;
    }
    Guarded([this, visible] { visible ? Show() : Hide(); });
}

void Form::SetShown(bool shown) {
    settingShown_ = true;
    QMainWindow::setVisible(shown);
    settingShown_ = false;
}

void Form::SetSystemMenuOnly() {
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::Window | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void Form::SetStayOnTop() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Form::SetDesignSize(QSize outer, bool fixed) {
    designSize_ = outer;
    fixedSize_ = fixed;
    const QSize client = outer.shrunkBy(services_.showing.frame);
    if (fixed) {
        setFixedSize(client);
    } else {
        resize(client);
    }
}

void Form::SetDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    firstFocus_ = button;
    // Outside a dialog a push button answers Enter only as an auto-default one; the default look marks it.
    button->setAutoDefault(true);
    button->setDefault(true);
}

void Form::KeepMinimumWithin(QSize outer) {
    minimumWithin_ = outer;
    ApplyMinimum(services_.showing.frame);
}

void Form::ApplyMinimum(QMargins frame) {
    if (!minimumWithin_) {
        return;
    }
    // The minimum the layout asks for, unless the area is smaller: then the area's, less the frame.
    const QSize wanted = layout() ? layout()->totalMinimumSize() : minimumSizeHint();
    setMinimumSize(wanted.boundedTo(minimumWithin_->shrunkBy(frame)).expandedTo(QSize(1, 1)));
}

void Form::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && defaultButton_ &&
        defaultButton_->isVisible() && defaultButton_->isEnabled()) {
        event->accept();
        defaultButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form::SetDesignPosition(QPoint outerTopLeft) {
    designTopLeft_ = outerTopLeft;
}

void Form::Place() {
    const QSize outerSize = designSize_.value_or(frameGeometry().size());
    if (position_ == Position::MainFormCentre && services_.mainForm && services_.mainForm != this) {
        QRect outer(QPoint(), outerSize);
        outer.moveCenter(services_.mainForm->frameGeometry().center());
        SetOuterGeometry(outer);
    } else if (designTopLeft_ && !placed_) {
        SetOuterGeometry(QRect(*designTopLeft_, outerSize));
    }
    placed_ = true;
}

void Form::SetOuterGeometry(const QRect& outer) {
    outerGeometry_ = outer;
    const QRect client = outer.marginsRemoved(services_.showing.frame);
    if (fixedSize_) {
        setFixedSize(client.size());
    } else {
        resize(client.size());
    }
    // A window's position is its frame's: the client area moves in once the window manager has framed it,
    // and that move tells the frame's size.
    move(outer.topLeft());
    FitIntoOuterGeometry();
}

void Form::FitIntoOuterGeometry() {
    if (!outerGeometry_ || !isVisible()) {
        return;
    }
    const QMargins frame = FrameOf(*this);
    if (frame.isNull()) {
        return; // not framed yet (or never: no window manager)
    }
    services_.showing.frame = frame;
    ApplyMinimum(frame);
    const QRect client = outerGeometry_->marginsRemoved(frame);
    outerGeometry_.reset();
    if (client == geometry()) {
        return;
    }
    if (fixedSize_) {
        setFixedSize(client.size());
    }
    setGeometry(client);
}

void Form::BelongToMainForm() {
    Form* main = services_.mainForm;
    if (!main || main == this) {
        return;
    }
    // The main window may not be shown yet (a window its show handler opens), but it has a native window.
    main->winId();
    window_system::SetOwner(*this, *main);
}

void Form::BringToFront() {
    raise();
    activateWindow();
}

namespace {

// Qt asks every new widget to polish itself (style sheet, fonts, rich-text layout) as soon as the event loop
// runs; for the windows made at start that is the loop the main window's version check waits in, before the
// main window is on the screen. A window not yet shown lets that wait: showing polishes it whole.
class PolishAtFirstShow final : public QObject {
public:
    explicit PolishAtFirstShow(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::PolishRequest) {
            return false;
        }
        if (window_.isVisible()) {
            deleteLater(); // shown, and so polished: nothing is left to hold back
            return false;
        }
        return true;
    }

private:
    QWidget& window_;
};

} // namespace

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::PolishRequest && !placed_) {
        // The window's parts were all made by now: their requests, posted after this one, wait as well.
        auto* later = new PolishAtFirstShow(*this);
        for (QWidget* part : findChildren<QWidget*>()) {
            part->installEventFilter(later);
        }
        return true;
    }
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        FitIntoOuterGeometry();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
        window_system::ShowCaptionAsIs(*this);
    }
    return handled;
}

void Form::closeEvent(QCloseEvent* event) {
    // Whatever closed the window (its close button, the window menu), it goes through Close().
    event->ignore();
    Guarded([this] { Close(); });
}

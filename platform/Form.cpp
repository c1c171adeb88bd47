#include "platform/Form.h"

#include <QCloseEvent>

Form::Form(Services& services, QWidget* parent) : QMainWindow(parent), services_(services) {}

void Form::Show() {
    if (visible_) {
        raise();
        activateWindow();
        return;
    }
    visible_ = true;
    if (position_ == Position::MainFormCentre && services_.mainForm && services_.mainForm != this) {
        // Before the first showing the frame is not known yet, so the client areas are centred.
        QRect area = geometry();
        area.moveCenter(services_.mainForm->geometry().center());
        setGeometry(area);
    }
    Guarded([this] { FormShow(); });
    // The show handler may have hidden or closed the window again.
    if (visible_) {
        QMainWindow::show();
    }
}

void Form::Hide() {
    if (!visible_) {
        return;
    }
    visible_ = false;
    QMainWindow::hide();
    Guarded([this] { FormHide(); });
}

void Form::Close() {
    if (isMainForm_) {
        // Closing the main window ends the process inside FormClose; failures reach the caller, as they would
        // from any other call. The window counts as closed from here on, so a show handler that closed it
        // does not show it afterwards.
        visible_ = false;
        FormClose();
        QMainWindow::hide();
        return;
    }
    Hide();
}

void Form::SetSystemMenuOnly() {
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::Window | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void Form::SetStayOnTop() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Form::SetOuterGeometry(const QRect& outer) {
    outerGeometry_ = outer;
    move(outer.topLeft());
    resize(outer.size());
}

bool Form::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (outerGeometry_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        if (frame != client) {
            // The frame is known now: fit the whole window into the outer rectangle, once.
            const QRect fitted =
                outerGeometry_->adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                         client.right() - frame.right(), client.bottom() - frame.bottom());
            outerGeometry_.reset();
            setGeometry(fitted);
        }
    }
    return handled;
}

void Form::closeEvent(QCloseEvent* event) {
    // Whatever closed the window (its close button, the window menu), it goes through Close().
    event->ignore();
    Guarded([this] { Close(); });
}

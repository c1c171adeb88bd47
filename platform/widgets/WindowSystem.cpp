#include "platform/widgets/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#if ZARNIK_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace window_system {

#if ZARNIK_HAVE_XCB
namespace {

xcb_connection_t* Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) {
        atom = reply->atom;
    }
    free(reply);
    return atom;
}

xcb_window_t NativeWindow(const QWidget& window) {
    return window.testAttribute(Qt::WA_WState_Created) ? static_cast<xcb_window_t>(window.winId()) : 0;
}

} // namespace

void ShowCaptionAsIs(QWidget& window) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t id = NativeWindow(window);
    if (!connection || !id || !window.windowTitle().isEmpty()) {
        return;
    }
    // Both names: the one the window manager draws (UTF-8) and the old one pagers and tools may read.
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
    if (utf8 != XCB_ATOM_NONE && netName != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
}

void SetOwner(QWidget& window, QWidget& owner) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t id = NativeWindow(window);
    const xcb_window_t ownerId = NativeWindow(owner);
    if (!connection || !id || !ownerId) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                        1, &ownerId);
    xcb_flush(connection);
}
void TakeAllOffScreen() {
    xcb_connection_t* connection = Connection();
    if (!connection) {
        return;
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (const xcb_window_t id = NativeWindow(*window); id && window->isVisible()) {
            xcb_unmap_window(connection, id);
        }
    }
    // Seen by the display before the engine's shutdown begins.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

namespace {

// Watches the window manager's close requests for one window. Qt drops them while a modal box blocks the
// window, so they are taken here, before Qt sees them.
class CloseWatch final : public QAbstractNativeEventFilter {
public:
    CloseWatch(QWidget& window, std::function<void()> close)
        : window_(&window), close_(std::move(close)), protocols_(Atom(Connection(), "WM_PROTOCOLS")),
          deleteWindow_(Atom(Connection(), "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window_ || !QApplication::activeModalWidget()) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type != protocols_ || client->data.data32[0] != deleteWindow_ ||
            client->window != NativeWindow(*window_)) {
            return false;
        }
        // Whatever boxes are open go unanswered: the close ends the process.
        close_();
        return true;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> close_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

} // namespace

void CloseEvenWhenBlocked(QWidget& window, std::function<void()> close) {
    if (Connection()) {
        qApp->installNativeEventFilter(new CloseWatch(window, std::move(close)));
    }
}

namespace {

// Writes the desktop entry's name on each window as it is about to appear, before the window manager and
// the task bar first see it.
class DesktopEntryNamer final : public QObject {
public:
    DesktopEntryNamer(const QString& desktopId, QObject* parent)
        : QObject(parent), id_(desktopId.toUtf8()), utf8_(Atom(Connection(), "UTF8_STRING")),
          gtkId_(Atom(Connection(), "_GTK_APPLICATION_ID")),
          kdeFile_(Atom(Connection(), "_KDE_NET_WM_DESKTOP_FILE")) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow()) {
                Name(*widget);
            }
        }
        return false;
    }

private:
    void Name(const QWidget& window) const {
        xcb_connection_t* connection = Connection();
        const xcb_window_t id = NativeWindow(window);
        if (!connection || !id || utf8_ == XCB_ATOM_NONE) {
            return;
        }
        for (const xcb_atom_t property : {gtkId_, kdeFile_}) {
            if (property != XCB_ATOM_NONE) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8_, 8,
                                    static_cast<uint32_t>(id_.size()), id_.constData());
            }
        }
        xcb_flush(connection);
    }

    QByteArray id_;
    xcb_atom_t utf8_;
    xcb_atom_t gtkId_;
    xcb_atom_t kdeFile_;
};

} // namespace

void NameDesktopEntry(const QString& desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
    if (Connection()) {
        qApp->installEventFilter(new DesktopEntryNamer(desktopId, qApp));
    }
}
#else
void ShowCaptionAsIs(QWidget&) {}
void SetOwner(QWidget&, QWidget&) {}
void TakeAllOffScreen() {}
void CloseEvenWhenBlocked(QWidget&, std::function<void()>) {}
void NameDesktopEntry(const QString& desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
}
#endif

} // namespace window_system

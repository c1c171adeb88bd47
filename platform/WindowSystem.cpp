#include "platform/WindowSystem.h"

#include <QApplication>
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
#else
void ShowCaptionAsIs(QWidget&) {}
void SetOwner(QWidget&, QWidget&) {}
void TakeAllOffScreen() {}
#endif

} // namespace window_system

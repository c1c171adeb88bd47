#pragma once

#include <functional>

class QString;

class QWidget;

// What the window system must be told directly, where Qt's own properties fall short. Each call does
// nothing on a window system that needs no mending, and on a window that has no native window yet.
namespace window_system {

// Shows `window`'s caption exactly as it is. Qt replaces an empty caption by the application's name before
// it reaches the window system; a window whose caption is empty must show none.
void ShowCaptionAsIs(QWidget& window);

// Makes `window` belong to `owner`: the window manager keeps it above its owner and with it, as the desktop
// the program was made for does with owned windows. Qt says so only for dialogs and tool windows.
void SetOwner(QWidget& window, QWidget& owner);

// Takes every window of the program off the screen at once, without telling the windows themselves: the
// process is about to end, and nothing of it is to be seen while the engine writes out its data.
void TakeAllOffScreen();
// Runs `close` when the user closes `window` while a modal box blocks it (Qt would drop the request): a box
// left open, or a page raising one after another, never keeps the window from closing.
void CloseEvenWhenBlocked(QWidget& window, std::function<void()> close);

// Tells the desktop which menu entry (desktop file, named without ".desktop") every window of the program
// belongs to, so that task bars and docks group the windows with the entry's name and icon. Wayland learns it
// from Qt; on X11, where Qt 6.4 says nothing of it, each window carries the entry's name in the properties
// the desktops read.
void NameDesktopEntry(const QString& desktopId);

} // namespace window_system

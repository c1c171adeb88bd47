#pragma once

#include "platform/basics/HttpClient.h"

#include <QMargins>
#include <functional>

class Dialogs;
class SystemCalls;
class Form;

// What every window reaches the platform through.
struct Services {
    SystemCalls& sys;
    Dialogs& dialogs;
    // The application's main window (the first created); windows centred on it look here.
    Form* mainForm = nullptr;
    // Makes the HTTP client of a window.
    HttpClientFactory makeHttpClient;
    // Whether the browser panes are saving a file the user asked for (none without the browser engine).
    std::function<bool()> downloading;
    // What the windows learn as they are shown: the window manager's frame as last measured on any window
    // (the next window is sized with it before it is mapped, so that it does not change size once its own
    // frame is known; zero until one was measured), and the window whose showing began last (a window shown
    // by another's show handler comes to the front when that other window appears).
    struct Showing {
        QMargins frame;
        Form* lastShown = nullptr;
    } showing;
};

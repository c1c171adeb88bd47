#pragma once

#include "platform/HttpClient.h"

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
};

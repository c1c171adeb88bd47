#pragma once

#include "platform/webengine/HeldDialogs.h"

#include <functional>

class EnginePage;
struct PageShared;
class QWebEngineProfile;
class ZoomMemory;
namespace downloads {
class Downloads;
}

// What every browser view of the program shares, made once at start and handed down to each view: the one
// profile (cookies, storage and cache in the user's data folder, so a login in one pane reaches the others),
// the dialogs that answer the pages' questions, and the one way a page's new window is opened, which it is
// handed by whoever makes such windows.
class EngineContext {
public:
    explicit EngineContext(Dialogs& dialogs);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // None once closed: a view made after that gets a profile of its own that keeps nothing.
    QWebEngineProfile* Profile() { return profile_; }
    // Every box opened through these counts as holding up the engine (see EngineHold).
    Dialogs& dialogs() { return dialogs_; }
    // The text sizes the user chose, per pane and site, across starts.
    ZoomMemory& Zoom() { return *zoom_; }
    // What each page of the program is made with: the profile, the dialogs and the way to its own windows.
    PageShared ForPages();
    // Whether a page's file is being saved.
    bool Downloading() const;

    // Makes a browser window of its own for a page that asked for one and returns the page to load into.
    using WindowOpener = std::function<EnginePage*()>;
    void SetWindowOpener(WindowOpener opener) { opener_ = std::move(opener); }
    // A browser window of its own for a page that asked for one (a link to a new window, window.open, a
    // form with a new target): the page to load into; none while no opener is set.
    EnginePage* OpenWindow() { return opener_ ? opener_() : nullptr; }

    // Makes the engine write out what it keeps for the user (cookies, local storage) before the process ends
    // without the framework's shutdown: every page and the profile are closed, and the wait for the engine's
    // files to close is bounded. Files still being saved stop and their partial files go. No handler runs
    // from here on, and the context serves no view any more.
    void Close();

private:
    HeldDialogs dialogs_;
    QWebEngineProfile* profile_;
    WindowOpener opener_;
    downloads::Downloads* downloads_ = nullptr;
    ZoomMemory* zoom_;
};

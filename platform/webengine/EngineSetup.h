#pragma once

// Settings the engine reads once, before the application object exists: its sandbox cannot run as root, and
// without a usable GPU (a virtual display) it and the panes render in software.
void PrepareBrowserEngine();

class Dialogs;

// Makes every browser pane use the real engine, asking the user its questions through `dialogs`.
void UseBrowserEngine(Dialogs& dialogs);

// Makes the browser engine write out what it keeps for the user (cookies, local storage) before the process
// ends without the framework's shutdown: every page and the profile are closed, and the wait for the
// engine's files to close is bounded. No handler runs from here on.
void CloseBrowserEngine();

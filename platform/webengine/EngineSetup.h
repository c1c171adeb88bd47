#pragma once

#include <memory>

class QApplication;

// Settings the engine reads once, before the application object exists: its sandbox cannot run as root, and
// without a usable GPU (a virtual display) it and the panes render in software.
void PrepareBrowserEngine();

// The start of a process that shows browser views, the program's and its end-to-end tests' alike: the
// engine's settings, then the application object (the engine shares its GPU context with the widgets), with
// Qt's own texts in Chinese before the engine starts.
std::unique_ptr<QApplication> StartBrowserEngine(int& argc, char** argv);

class EngineContext;

// Makes every browser pane use the real engine, with what `engine` provides.
void UseBrowserEngine(EngineContext& engine);

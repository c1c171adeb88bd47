#pragma once

// Settings the engine reads once, before the application object exists: its sandbox cannot run as root, and
// without a usable GPU (a virtual display) it and the panes render in software.
void PrepareBrowserEngine();

class EngineContext;

// Makes every browser pane use the real engine, with what `engine` provides.
void UseBrowserEngine(EngineContext& engine);

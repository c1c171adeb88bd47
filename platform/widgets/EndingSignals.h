#pragma once

#include <functional>

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, `kill`, Ctrl+C in the terminal) end the process the way
// closing the main window does: `end` runs on the GUI thread from the event loop, so whatever keeps the
// user's data writes it out first. The signal handler itself only wakes the loop through a pipe. Should the
// loop not answer (a handler stuck in a long call), the process ends by itself a few seconds later all the
// same.
void EndOnSignals(std::function<void()> end);

#pragma once

#include <chrono>
#include <optional>

// Waiting for a socket without freezing the program. On the GUI thread the wait runs the application's event
// loop, so timers, menus and the browser engine carry on as if nothing waited; the socket's readiness is just
// one more event. Elsewhere (no application, another thread) it is a plain poll.
namespace event_wait {

enum class Direction { Read, Write };

// True when `fd` became ready, false when `limit` passed first.
bool ForSocket(int fd, Direction direction, std::chrono::milliseconds limit);

} // namespace event_wait

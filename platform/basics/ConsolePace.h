#pragma once

#include <QString>
#include <cstdint>

// What a page writes to its console reaches the program's log at a bounded pace, whatever the page does: a
// page that logs in a loop can neither flood the terminal nor make the program hold its messages. Plain rules
// on milliseconds of a monotonic clock; nothing is queued, a message either passes at once or is counted.
namespace page_console {

// At most this many messages at once, then this many a second.
constexpr int kBurst = 50;
constexpr int kPerSecond = 20;
// A message is cut to this many characters.
constexpr qsizetype kLongestMessage = 1000;

// The message as it is logged: cut to kLongestMessage characters, a cut marked "…".
QString Bounded(const QString& message);

class Pace {
public:
    // Whether a message the page wrote at `nowMs` passes.
    bool Take(std::int64_t nowMs);
    // How many messages were dropped since this was last asked.
    std::int64_t TakeDropped();

private:
    std::int64_t tokensMilli_ = std::int64_t{kBurst} * 1000;
    std::int64_t lastMs_ = 0;
    bool started_ = false;
    std::int64_t dropped_ = 0;
};

} // namespace page_console

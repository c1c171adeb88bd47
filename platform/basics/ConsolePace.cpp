#include "platform/basics/ConsolePace.h"
#include "platform/basics/TextCut.h"

#include <algorithm>
#include <utility>

namespace page_console {

QString Bounded(const QString& message) {
    return CutMarked(message, kLongestMessage);
}

bool Pace::Take(std::int64_t nowMs) {
    constexpr std::int64_t kFullMilli = std::int64_t{kBurst} * 1000;
    if (started_) {
        // A clock that went back refills nothing.
        const std::int64_t elapsed = std::clamp<std::int64_t>(nowMs - lastMs_, 0, kFullMilli);
        tokensMilli_ = std::min(kFullMilli, tokensMilli_ + elapsed * kPerSecond);
    }
    started_ = true;
    lastMs_ = nowMs;
    if (tokensMilli_ < 1000) {
        ++dropped_;
        return false;
    }
    tokensMilli_ -= 1000;
    return true;
}

std::int64_t Pace::TakeDropped() {
    return std::exchange(dropped_, 0);
}

} // namespace page_console

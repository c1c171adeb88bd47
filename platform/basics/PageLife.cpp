#include "platform/basics/PageLife.h"

#include <iterator>

namespace page_life {

Recovery AfterProcessEnded(int endsInARow, bool hung) {
    constexpr int kPausesMs[] = {0, 2'000, 8'000};
    if (endsInARow < 1) {
        endsInARow = 1;
    }
    if (hung || endsInARow > static_cast<int>(std::size(kPausesMs))) {
        return {true, 0};
    }
    return {false, kPausesMs[endsInARow - 1]};
}

} // namespace page_life

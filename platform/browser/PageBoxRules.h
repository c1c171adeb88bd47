#pragma once

#include <QString>
#include <cstdint>

// How often and how large the boxes a page raises (alert, confirm, prompt, print) may be. Plain rules on
// milliseconds of a monotonic clock, so that a page that raises them in a loop cannot keep the user busy.
namespace page_boxes {

// A box that follows the page's last one this soon after it closed offers to stop the page's boxes; so does
// the third box within kStopOfferSpellMs, for a page that keeps opening boxes at a slower pace.
constexpr std::int64_t kStopOfferWithinMs = 1000;
constexpr std::int64_t kStopOfferSpellMs = 60'000;
// Box text is cut to what a person can read on a screen.
constexpr int kMaxLines = 32;
constexpr int kMaxColumns = 132;

// The text a prompt shows beside its field: at most kMaxLines lines of at most kMaxColumns characters each,
// a cut marked "…".
QString Readable(const QString& text);

// An alert or confirm keeps its whole text (a page's long result list), scrolled inside a box of bounded
// size, up to this many characters: far beyond any list a page shows, short of what would hold the box up.
constexpr qsizetype kLongestKeptText = 100'000;
// The text an alert or confirm shows: all of it up to kLongestKeptText characters, a cut marked "…".
QString Kept(const QString& text);
// Whether `text` needs more room than a box's plain label gives: more than kMaxLines lines once lines longer
// than kMaxColumns characters are wrapped. Such a text scrolls inside the box.
bool NeedsScrolling(const QString& text);

// The script boxes of one page (alert, confirm, prompt): whether the next one offers to stop them, and
// whether the user stopped them.
class ScriptBoxes {
public:
    // A box is about to open at `nowMs`: false when the user stopped the page's boxes.
    bool MayOpen() const { return !stopped_; }
    bool OffersStop(std::int64_t nowMs) const;
    // The box closed at `nowMs`; `stop` when the user ticked the offer.
    void Closed(std::int64_t nowMs, bool stop);
    // The page moved on to another document: its boxes start afresh.
    void Reset();

private:
    bool stopped_ = false;
    // How many boxes closed (counted up to two), and when the last two did.
    int closed_ = 0;
    std::int64_t lastClosedMs_ = 0;
    std::int64_t closedBeforeMs_ = 0;
};

// Prints a page's script asks for. One at a time; after each, the next scripted print is ignored for a while:
// 2 s for the first three, then twice as long each time up to 32 s. A quiet spell longer than that, or a
// print the user asked for, starts the count again.
class PrintPace {
public:
    bool MayStart(std::int64_t nowMs, bool scripted);
    void Started(std::int64_t nowMs, bool scripted);
    void Finished(std::int64_t nowMs);
    static std::int64_t PauseAfterMs(int scriptedPrints);

private:
    bool pending_ = false;
    int scriptedInRow_ = 0;
    std::int64_t lastEndMs_ = 0;
};

} // namespace page_boxes

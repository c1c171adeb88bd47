/*
 * Bounds what boxes raised by scripts show and how often they come. Readable and NeedsScrolling
 * apply the same line and column limits. ScriptBoxes remembers the two latest closings to decide
 * when to offer stopping. PrintPace spaces out scripted prints, with Started and Finished
 * bracketing each one.
 */
#include "platform/browser/PageBoxRules.h"
#include "platform/basics/TextCut.h"

#include <QStringList>
#include <algorithm>

namespace page_boxes {

namespace {
const QChar kEllipsis(0x2026);
constexpr std::int64_t kLongestPauseMs = 32'000;
} // namespace

QString Readable(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    const bool tooManyLines = lines.size() > kMaxLines;
    if (tooManyLines) {
        lines.resize(kMaxLines);
    }
    for (QString& line : lines) {
        if (line.size() > kMaxColumns) {
            line.truncate(kMaxColumns - 1);
            // Not between the halves of a character outside the basic plane.
            if (!line.isEmpty() && line.back().isHighSurrogate()) {
                line.chop(1);
            }
            line += kEllipsis;
        }
    }
    if (tooManyLines) {
        // When lines were dropped, the last kept line becomes a lone ellipsis, so at most
        // kMaxLines - 1 lines of text remain.
        lines.back() = kEllipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

QString Kept(const QString& text) {
    return CutMarked(text, kLongestKeptText);
}

bool NeedsScrolling(const QString& text) {
    // Lines as the label would wrap them, a line of kMaxColumns characters at most.
    qsizetype lines = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // An empty line still takes one row, and a line of kMaxColumns + 1 characters takes two.
        lines += std::max<qsizetype>(1, (line.size() + kMaxColumns - 1) / kMaxColumns);
        if (lines > kMaxLines) {
            return true;
        }
    }
    return false;
}

bool ScriptBoxes::OffersStop(std::int64_t nowMs) const {
    return (closed_ >= 1 && nowMs - lastClosedMs_ < kStopOfferWithinMs) ||
           (closed_ >= 2 && nowMs - closedBeforeMs_ < kStopOfferSpellMs);
}

void ScriptBoxes::Closed(std::int64_t nowMs, bool stop) {
    // The count stops at 2 because OffersStop only asks whether one or two closings happened.
    // closedBeforeMs_ keeps the closing before the latest.
    closed_ = std::min(closed_ + 1, 2);
    closedBeforeMs_ = lastClosedMs_;
    lastClosedMs_ = nowMs;
    stopped_ = stopped_ || stop;
}

void ScriptBoxes::Reset() {
    *this = ScriptBoxes();
}

std::int64_t PrintPace::PauseAfterMs(int scriptedPrints) {
    if (scriptedPrints <= 3) {
        return 2'000;
    }
    // The pause doubles from 2 s: 4 prints in a row give 4 s, 5 give 8 s, 6 give 16 s, and 7 or
    // more reach the 32 s cap.
    return std::min<std::int64_t>(2'000LL << std::min(scriptedPrints - 3, 5), kLongestPauseMs);
}

bool PrintPace::MayStart(std::int64_t nowMs, bool scripted) {
    if (pending_) {
        return false;
    }
    if (!scripted || scriptedInRow_ == 0) {
        return true;
    }
    const std::int64_t quiet = nowMs - lastEndMs_;
    // A silence longer than the longest pause ends the run of scripted prints, so counting starts
    // over.
    if (quiet > kLongestPauseMs) {
        scriptedInRow_ = 0;
        return true;
    }
    return quiet >= PauseAfterMs(scriptedInRow_);
}

void PrintPace::Started(std::int64_t, bool scripted) {
    pending_ = true;
    scriptedInRow_ = scripted ? scriptedInRow_ + 1 : 0;
}

void PrintPace::Finished(std::int64_t nowMs) {
    pending_ = false;
    lastEndMs_ = nowMs;
}

} // namespace page_boxes

#pragma once

#include <QString>
#include <QUrl>

// What a pane shows when a page cannot be loaded at all: a local page in Chinese that says what failed and
// offers to try the same address again.
namespace load_failure {

enum class Kind {
    NameNotResolved,
    Refused,
    TimedOut,
    Offline,
    Certificate,
    Other,
    // The page itself is the trouble: the engine's page process ended under it again and again, or it
    // stopped answering. Tried again only when the user asks.
    ProcessEnded,
    Unresponsive
};

// The kind of a network error number of the engine (negative, as the engine reports them).
Kind Classify(int netError, bool certificateError);

// Whether the failure deserves the page: a navigation the program or the user cancelled does not.
bool ShowsPage(int netError);

// An address longer than this is shown cut; one longer than kLongestLinkedAddress gets no retry link (the
// page would not fit the engine's bound on a local page), only the quiet retries.
constexpr qsizetype kLongestShownAddress = 300;
constexpr qsizetype kLongestLinkedAddress = qsizetype{64} * 1024;

// What failed in a few characters, for a pane too small for the whole reason.
QString BriefReason(Kind kind);

// The engine's own words for the failure with its number ("net::ERR_CONNECTION_REFUSED（-102）"): what
// support asks for, shown after the Chinese reason.
QString SupportCode(int netError, const QString& engineText);

// The page fits any pane: the full explanation in Chinese, then the engine's code, where there is room; in a
// pane as small as a menu strip (one line) or a narrow list (a few short lines) what failed in brief and the
// retry link, the whole reason in its tooltip.
QString PageHtml(const QUrl& url, Kind kind, int netError, const QString& engineText);

// Whether the failure page tries its address again by itself: not when the page itself is the trouble.
bool RetriesByItself(Kind kind);

// How long a failure page waits before it quietly tries its address again, after `triesSoFar` automatic
// tries that failed: soon at first, then less and less often, as browsers do.
int RetryDelayMs(int triesSoFar);

} // namespace load_failure

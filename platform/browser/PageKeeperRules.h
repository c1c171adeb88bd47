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

// What a page gets when the engine's page process ended under it (killed, crashed, an abnormal exit): it is
// loaded again by the program, at once the first time, then after a pause, and when it keeps ending, the
// failure page takes its place, so that a page that takes its process down every time never keeps the
// processor busy. A page the user stopped because it did not answer gets the failure page at once: loaded
// again, it would most likely keep the user waiting again, and its retry link is the user's to follow.
namespace page_life {

struct Recovery {
    // Show the failure page instead of loading the page again.
    bool failurePage = false;
    // The pause before the page is loaded again.
    int delayMs = 0;
};

// `endsInARow`: how many times the page's process has ended under it with no steady spell in between, this
// time included; `hung`: this time the user stopped the page because it did not answer.
Recovery AfterProcessEnded(int endsInARow, bool hung);

// How long a page must have kept its process for the ends before to be forgotten.
constexpr int kSteadyMs = 60'000;

} // namespace page_life

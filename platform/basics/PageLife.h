#pragma once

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

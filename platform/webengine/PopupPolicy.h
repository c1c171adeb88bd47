#pragma once

#include <functional>

class QUrl;
class QWebEnginePage;

// A page's request for a new window (window.open, a link or form with a new target) gets one only when it
// comes from the user's own action on the page, a click or a key. The engine tells which requests do, and
// spends the action on the first window it opens, so one click opens one window at most. A window not
// opened is announced, so that the user may still open it.
class PopupPolicy {
public:
    // Follows `page`'s requests; `open` makes the window and returns its page (none: no window to open);
    // `blocked` hears of each window the page asked for by itself.
    PopupPolicy(QWebEnginePage& page, std::function<QWebEnginePage*()> open,
                std::function<void(const QUrl&)> blocked);
};

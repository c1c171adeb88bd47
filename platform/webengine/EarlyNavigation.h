#pragma once

#include "platform/browser/NavigationGateRules.h"

#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWebEnginePage;

// The page's own navigations, caught at the page's navigate event, before the engine starts them. The
// engine stops the current document as soon as one of its navigations starts — before the pane is asked —
// so a navigation a page starts while it is still loading would cost the pane the rest of its page even
// when the pane refuses it. A listener in the program's own script world stops such a navigation and
// announces it; the pane decides; a navigation it lets through is started again, marked as decided, so
// the engine's own questions let it pass. A refresh the page asks for is announced the same way and is
// never put to the pane: it reloads the pane it happens in.
// Only the top document is watched: a frame's navigation goes the engine's way.
class EarlyNavigation {
public:
    // Whether the pane lets a navigation of the page go ahead; `characterSet`: the encoding of the document
    // that started it.
    using AskPane = std::function<bool(const QUrl& url, const QString& characterSet)>;

    EarlyNavigation(QWebEnginePage& page, AskPane askPane);

    // A console message of the page: true when it was the listener's announcement (handled here).
    bool TakeMessage(const QString& message);
    // Whether a navigation to `url` is one decided before it started; it passes once.
    bool TakeDecided(const QUrl& url);

private:
    void Announced(navigation::Announced kind, const QString& address, const QUrl& url,
                   const QString& characterSet);

    QWebEnginePage& page_;
    AskPane askPane_;
    // Unguessable by the page: the listener's messages start with it.
    QString token_;
    // The navigation let through, until its request is seen; forgotten after a few seconds if the page went
    // elsewhere in the meantime.
    std::optional<QUrl> decided_;
    QElapsedTimer decidedAt_;
};

#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>

class EarlyNavigation;

// Which navigations of a page go ahead: the engine's question, the request of a page's own redirect, and
// the page's own navigations announced before they start. Whatever is to be asked is put to the page's
// owner; the program's own loads and the failure page's retry pass.
class NavigationGate final : public QObject {
public:
    // Whether a navigation the page started may go ahead; `characterSet` is the encoding of the document
    // that started it (empty: not known).
    using Decide = std::function<bool(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame,
                                      const QString& characterSet)>;
    // Whether `url` is the failure page's retry of the address that failed.
    using IsRetry = std::function<bool(const QUrl& url)>;

    NavigationGate(QWebEnginePage& page, Decide decide, IsRetry isRetry);
    ~NavigationGate() override;

    // The next load of the main frame is the program's own, already decided on.
    void ProgramLoad() { programLoadPending_ = true; }
    // The engine's question.
    bool AtNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    // A console message of the page: true when it was the gate's own (handled here).
    bool TakeMessage(const QString& message);
    // A document of the page has loaded: the navigations it starts were written in its encoding.
    void DocumentLoaded(const QString& characterSet) { characterSet_ = characterSet; }

private:
    class RequestGate;

    Decide decide_;
    IsRetry isRetry_;
    std::unique_ptr<EarlyNavigation> early_;
    bool programLoadPending_ = false;
    QString characterSet_;
};

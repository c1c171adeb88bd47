#pragma once

#include "platform/webengine/ExternalLinks.h"
#include "platform/webengine/PageBoxes.h"
#include "platform/webengine/PopupPolicy.h"

#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class EngineContext;
class QAuthenticator;
class QWebEngineLoadingInfo;
class QTimer;
class QWebEngineView;

// The page behind every browser view of the program (panes and the windows pages open): it answers the
// engine's questions the way a system browser control does — script dialogs, new windows, sign-in, refused
// certificates, print requests — and replaces a page that could not be loaded by a local explanation.
// Which navigations may go ahead is decided by its owner.
class EnginePage final : public QWebEnginePage {
    Q_OBJECT
public:
    // Whether a navigation the page started may go ahead.
    using Decide = std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)>;

    EnginePage(EngineContext& engine, Decide decide, QObject* parent);

    ~EnginePage() override;

    // Loads an address whose navigation was already decided on; the engine's own question for it is
    // answered without asking again.
    void LoadDecided(const QUrl& url);

    // Runs script in the page. The engine answers callbacks that are still pending when the page goes
    // away, with no result, while the page is half destroyed: those answers are dropped here.
    void RunScript(const QString& script, quint32 world, std::function<void(const QVariant&)> callback);

    // Prints the page shown in `view`: the user's command, or the page's own window.print().
    void Print(QWebEngineView& view, bool scripted) { boxes_.Print(view, scripted); }

Q_SIGNALS:
    // A load of a page ended (the local failure page is not reported).
    void PageLoaded(const QUrl& url, bool ok);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    class RequestGate;

    QWidget* Owner() const;
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    // Reports the current document through PageLoaded once it has loaded, if it was not reported yet.
    void CheckDocument();
    void CheckDocumentAgain(int check, int triesLeft);
    // Tries the address of the failure page again, without asking the pane: its navigation was decided on
    // when it was first asked for.
    void RetryFailedAddress();

    // A document still loading is asked again every so often, for up to two minutes.
    static constexpr int kDocumentCheckMs = 100;
    static constexpr int kDocumentChecks = 1200;

    EngineContext& engine_;
    Dialogs& dialogs_;
    Decide decide_;
    ExternalLinks externalLinks_;
    PageBoxes boxes_;
    PopupPolicy popups_;
    bool decidedLoadPending_ = false;
    // The address whose failure the local page explains, while it is shown.
    std::optional<QUrl> failedUrl_;
    bool failurePagePending_ = false;
    // The quiet retry of a failure page: the address last tried that way and how many tries failed in a row.
    QTimer* retryTimer_ = nullptr;
    std::optional<QUrl> retriedUrl_;
    int failedRetries_ = 0;
    int documentCheck_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

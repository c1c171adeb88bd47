#pragma once

#include "platform/basics/ConsolePace.h"
#include "platform/webengine/ExternalLinks.h"
#include "platform/webengine/HangWatch.h"
#include "platform/webengine/PageBoxes.h"
#include "platform/webengine/PopupPolicy.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>
#include <optional>

class DocumentWatch;
class EngineContext;
class NavigationGate;
class PageKeeper;
class QAuthenticator;
class QWebEngineView;

// The page behind every browser view of the program (panes and the windows pages open). It answers the
// engine's questions the way a system browser control does — script dialogs, new windows, sign-in, refused
// certificates, print requests — and hands the rest to a unit each: which navigations go ahead (its gate,
// asking its owner), which documents have loaded (its document watch), and what it shows when a load fails,
// its page process ends or it stops answering (its keeper).
class EnginePage final : public QWebEnginePage {
    Q_OBJECT
public:
    // Whether a navigation the page started may go ahead.
    using Decide = std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame,
                                      const QString& characterSet)>;

    EnginePage(EngineContext& engine, Decide decide, QObject* parent);

    ~EnginePage() override;

    // Loads an address whose navigation was already decided on; the engine's own question for it is
    // answered without asking again.
    void LoadDecided(const QUrl& url);
    // Shows a page of the program's own in place of `baseUrl`, without asking the owner.
    void ShowLocalPage(const QString& html, const QUrl& baseUrl);

    // Runs script in the page. The engine answers callbacks that are still pending when the page goes
    // away, with no result, while the page is half destroyed: those answers are dropped here.
    void RunScript(const QString& script, quint32 world, std::function<void(const QVariant&)> callback);

    // Prints the page shown in `view`: the user's command, or the page's own window.print().
    void Print(QWebEngineView& view, bool scripted);

Q_SIGNALS:
    // A load of a page ended (the local failure page is not reported).
    void PageLoaded(const QUrl& url, bool ok);
    // The page asked for a window by itself, which was not opened.
    void PopupBlocked(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    QWidget* Owner() const;
    // The page waits for the user from now on, in a box about to open over its window.
    HangWatch::UserWait WaitForUser();
    // Closes the box the page waits in, answered "no", and no other.
    void CloseOwnBox();

    ExternalLinks externalLinks_;
    PageBoxes boxes_;
    PopupPolicy popups_;
    NavigationGate* gate_ = nullptr;
    DocumentWatch* documents_ = nullptr;
    HangWatch* hangs_ = nullptr;
    PageKeeper* keeper_ = nullptr;
    // The boxes that were open before the page began to wait for the user: none of them is the page's.
    QList<QPointer<QDialog>> boxesBefore_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QElapsedTimer consoleClock_;
    page_console::Pace consolePace_;
};

#pragma once

#include "platform/basics/ConsolePace.h"
#include "platform/webengine/ExternalLinks.h"
#include "platform/webengine/HangWatch.h"
#include "platform/webengine/PageBoxes.h"
#include "platform/webengine/PageHost.h"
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

class Dialogs;
class DocumentWatch;
class EnginePage;
class NavigationGate;
class PageKeeper;
class QAuthenticator;
class QWebEngineProfile;
class QWebEngineView;

// What every page takes from the engine the program keeps (see EngineContext), and nothing more.
struct PageShared {
    QWebEngineProfile* profile;
    Dialogs& dialogs;
    // A browser window of its own for a page that asked for one: the page to load into, or none.
    std::function<EnginePage*()> openWindow;
};

// The page behind every browser view of the program (panes and the windows pages open). It answers the
// engine's questions the way a system browser control does — script dialogs, new windows, sign-in, refused
// certificates, print requests — and hands the rest to a unit each: which navigations go ahead (its gate,
// asking its owner), which documents have loaded (its document watch), whether it still answers (its hang
// watch), and what it shows when a load fails, its page process ends or it stops answering (its keeper).
// The units reach the page only as its PageHost.
//
// How a load travels: the engine asks the gate about a navigation (acceptNavigationRequest, a redirect's
// request, or the page's own announcement while its document still loads); the gate lets the program's own
// loads (LoadDecided, ShowLocalPage) and the keeper's retry pass and puts the rest to the owner. The engine
// then reports the load's course to the keeper: a failure gets the local failure page, anything else sends
// the document watch to ask the document whether it is complete. A complete document is reported once, as
// PageLoaded(ok) — the gate and the boxes learn of it first — and a failure the keeper took up as
// PageLoaded(false).
class EnginePage final : public QWebEnginePage, private PageHost {
    Q_OBJECT
public:
    // Whether a navigation the page started may go ahead.
    using Decide = std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame,
                                      const QString& characterSet)>;

    EnginePage(const PageShared& shared, Decide decide, QObject* parent);

    ~EnginePage() override;

    // Loads an address whose navigation was already decided on; the engine's own question for it is
    // answered without asking again.
    void LoadDecided(const QUrl& url) override;
    // Shows a page of the program's own in place of `baseUrl`, without asking the owner.
    void ShowLocalPage(const QString& html, const QUrl& baseUrl) override;

    // Runs script in the page. The engine answers callbacks that are still pending when the page goes
    // away, with no result, while the page is half destroyed: those answers are dropped here.
    void RunScript(const QString& script, quint32 world,
                   std::function<void(const QVariant&)> callback) override;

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
    QWebEnginePage& Page() override { return *this; }
    QWidget* Owner() const;
    // The page waits for the user from now on, in a box about to open over its window.
    HangWatch::UserWait WaitForUser();
    // Closes the box the page waits in, answered "no", and no other.
    void CloseOwnBox();

    ExternalLinks externalLinks_;
    PageBoxes boxes_;
    PopupPolicy popups_;
    // In this order: the keeper follows the documents and the hangs, and the gate reads the keeper.
    DocumentWatch* documents_;
    HangWatch* hangs_;
    PageKeeper* keeper_;
    NavigationGate* gate_;
    // The boxes that were open before the page began to wait for the user: none of them is the page's.
    QList<QPointer<QDialog>> boxesBefore_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QElapsedTimer consoleClock_;
    page_console::Pace consolePace_;
};

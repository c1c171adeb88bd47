#include "platform/webengine/EnginePage.h"

#include "platform/browser/Schemes.h"
#include "platform/webengine/DocumentWatch.h"
#include "platform/webengine/EngineLog.h"
#include "platform/webengine/HangQuestion.h"
#include "platform/webengine/NavigationGate.h"
#include "platform/webengine/PageKeeper.h"

#include <QApplication>
#include <QAuthenticator>
#include <QDialog>
#include <QLoggingCategory>
#include <QWebEngineCertificateError>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Runs before any script of every frame, in the page's own world: the page's console calls pass at the pace
// of the log and the rest end there, in the page. Every call that passes is carried to the program, and a
// page that calls in a loop would otherwise queue messages in the program faster than any log takes them
// (about 100 MB a second). The page cannot reach the originals, nor change what the pace is reckoned with:
// they live on in this closure alone.
const char kConsolePace[] = R"JS((function () {
  var c = window.console;
  if (!c) return;
  var apply = Reflect.apply, min = Math.min, now = performance.now.bind(performance);
  var tokens = %1, last = now();
  ['log', 'info', 'warn', 'error', 'debug', 'trace', 'dir', 'dirxml', 'table', 'assert', 'count', 'countReset',
   'group', 'groupCollapsed', 'groupEnd', 'time', 'timeLog', 'timeEnd'].forEach(function (name) {
    var original = c[name];
    if (typeof original !== 'function') return;
    c[name] = function () {
      var t = now();
      tokens = min(%1, tokens + (t - last) * %2 / 1000);
      last = t;
      if (tokens < 1) return;
      tokens -= 1;
      return apply(original, c, arguments);
    };
  });
})();)JS";

void PaceConsole(QWebEnginePage& page) {
    QWebEngineScript pace;
    pace.setName(QStringLiteral("zarnik-console-pace"));
    pace.setWorldId(QWebEngineScript::MainWorld);
    pace.setInjectionPoint(QWebEngineScript::DocumentCreation);
    pace.setRunsOnSubFrames(true);
    pace.setSourceCode(
        QString::fromLatin1(kConsolePace).arg(page_console::kBurst).arg(page_console::kPerSecond));
    page.scripts().insert(pace);
}

} // namespace

// What pages write to their consoles (the engine's own warnings about them included): off unless asked for
// (QT_LOGGING_RULES="zarnik.page.console=true"), and bounded in pace and size either way.
Q_LOGGING_CATEGORY(lcPageConsole, "zarnik.page.console", QtWarningMsg)

EnginePage::EnginePage(const PageShared& shared, Decide decide, QObject* parent)
    : QWebEnginePage(shared.profile, parent), externalLinks_(shared.dialogs), boxes_(shared.dialogs),
      popups_(
          *this, [open = shared.openWindow]() -> QWebEnginePage* { return open ? open() : nullptr; },
          [this](const QUrl& url) { Q_EMIT PopupBlocked(url); }),
      documents_(new DocumentWatch(*this)), hangs_(new HangWatch(*this)),
      keeper_(new PageKeeper(*this, *documents_, *hangs_)),
      gate_(new NavigationGate(*this, std::move(decide),
                               [keeper = keeper_](const QUrl& url) { return keeper->IsRetryOf(url); })) {
    PaceConsole(*this);
    // Failures get the program's own page instead of the engine's English one.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A page that does not answer for long is the user's to stop or to wait for.
    new HangQuestion(*this, *hangs_);
    connect(documents_, &DocumentWatch::Loaded, this, [this](const QUrl& url, const QString& characterSet) {
        gate_->DocumentLoaded(characterSet);
        Q_EMIT PageLoaded(url, true);
    });
    connect(keeper_, &PageKeeper::LoadFailed, this,
            [this](const QUrl& url) { Q_EMIT PageLoaded(url, false); });
    // A box the page asked for waits for nobody once its page process has gone: it closes, answered "no",
    // and the engine, which reports nothing while the box is open, goes on.
    connect(hangs_, &HangWatch::GoneWhileWaiting, this, &EnginePage::CloseOwnBox);
    connect(this, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& error) {
        // Never accepted silently; the load fails and the failure page says why.
        auto refused = error;
        refused.rejectCertificate();
    });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* auth) {
                boxes_.SignIn(Owner(), *auth, url.host() + QLatin1Char('\n') + auth->realm(),
                              QStringLiteral("服务器 %1 要求输入用户名和密码。\n服务器提示：%2")
                                  .arg(url.host(), auth->realm()));
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* auth, const QString& proxyHost) {
                boxes_.SignIn(Owner(), *auth, proxyHost,
                              QStringLiteral("代理服务器 %1 要求输入用户名和密码。").arg(proxyHost));
            });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
            Print(*view, true);
        }
    });
    connect(this, &QWebEnginePage::loadStarted, this, [this] { boxes_.NewDocument(); });
}

EnginePage::~EnginePage() {
    *alive_ = false;
}

void EnginePage::RunScript(const QString& script, quint32 world,
                           std::function<void(const QVariant&)> callback) {
    runJavaScript(
        script, world,
        [alive = std::weak_ptr<bool>(alive_), callback = std::move(callback)](const QVariant& result) {
            const auto token = alive.lock();
            if (token && *token && callback) {
                callback(result);
            }
        });
}

QWidget* EnginePage::Owner() const {
    QWidget* view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

namespace {

QList<QPointer<QDialog>> OpenBoxes() {
    QList<QPointer<QDialog>> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(window); box && box->isVisible()) {
            boxes.append(box);
        }
    }
    return boxes;
}

} // namespace

HangWatch::UserWait EnginePage::WaitForUser() {
    if (!hangs_->WaitingForUser()) {
        boxesBefore_ = OpenBoxes();
    }
    return HangWatch::UserWait(*hangs_);
}

void EnginePage::CloseOwnBox() {
    // The page's box is one that opened over its window while it waited; a box of the program's own or of
    // another window that happens to be in front stays.
    const QWidget* owner = Owner();
    for (const QPointer<QDialog>& box : OpenBoxes()) {
        if (box && !boxesBefore_.contains(box) && box->isModal() && box->parentWidget() &&
            box->parentWidget()->window() == owner) {
            box->reject();
        }
    }
}

void EnginePage::LoadDecided(const QUrl& url) {
    if (!schemes::IsWebAddress(url)) {
        qCWarning(lcEngine) << "not a web page, not loaded:" << url.scheme();
        return;
    }
    gate_->ProgramLoad();
    load(url);
}

void EnginePage::ShowLocalPage(const QString& html, const QUrl& baseUrl) {
    gate_->ProgramLoad();
    setHtml(html, baseUrl);
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    switch (schemes::Classify(url)) {
    case schemes::PageLink::Engine:
        break;
    case schemes::PageLink::Internal:
        return false;
    case schemes::PageLink::External:
        externalLinks_.Offer(Owner(), url);
        return false;
    }
    if (isMainFrame && type != NavigationTypeOther && type != NavigationTypeRedirect) {
        boxes_.UserActed();
    }
    return gate_->AtNavigation(url, type, isMainFrame);
}

void EnginePage::Print(QWebEngineView& view, bool scripted) {
    const HangWatch::UserWait waiting = WaitForUser();
    boxes_.Print(view, scripted);
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) {
    // Declined here, where the engine does not say whether the user acted: the pop-up policy decides.
    return nullptr;
}

void EnginePage::javaScriptAlert(const QUrl&, const QString& message) {
    const HangWatch::UserWait waiting = WaitForUser();
    boxes_.Alert(Owner(), message);
}

bool EnginePage::javaScriptConfirm(const QUrl&, const QString& message) {
    const HangWatch::UserWait waiting = WaitForUser();
    return boxes_.Confirm(Owner(), message);
}

bool EnginePage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                  QString* result) {
    const HangWatch::UserWait waiting = WaitForUser();
    const auto answer = boxes_.Prompt(Owner(), message, defaultValue);
    if (answer && result) {
        *result = *answer;
    }
    return answer.has_value();
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                          int line, const QString& source) {
    if (gate_->TakeMessage(message) || !lcPageConsole().isInfoEnabled()) {
        return;
    }
    if (!consoleClock_.isValid()) {
        consoleClock_.start();
    }
    if (!consolePace_.Take(consoleClock_.elapsed())) {
        return;
    }
    if (const auto dropped = consolePace_.TakeDropped()) {
        qCInfo(lcPageConsole).noquote() << dropped << "messages of this page were left out";
    }
    static constexpr const char* kLevels[] = {"info", "warning", "error"};
    qCInfo(lcPageConsole).noquote() << kLevels[std::clamp(static_cast<int>(level), 0, 2)]
                                    << page_console::Bounded(source) + QLatin1Char(':') +
                                           QString::number(line)
                                    << page_console::Bounded(message);
}

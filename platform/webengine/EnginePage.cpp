#include "platform/webengine/EnginePage.h"

#include "platform/Dialogs.h"
#include "platform/LoadFailure.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/Printing.h"

#include "platform/Navigation.h"
#include "platform/Schemes.h"
#include "platform/webengine/Cancelled.h"

#include <QAuthenticator>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPage, "zarnik.engine.page")

namespace {

navigation::Kind KindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        return navigation::Kind::Typed;
    case QWebEnginePage::NavigationTypeLinkClicked:
        return navigation::Kind::Link;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return navigation::Kind::Form;
    case QWebEnginePage::NavigationTypeBackForward:
        return navigation::Kind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return navigation::Kind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return navigation::Kind::Redirect;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return navigation::Kind::Other;
}

navigation::Kind KindOf(QWebEngineUrlRequestInfo::NavigationType type) {
    switch (type) {
    case QWebEngineUrlRequestInfo::NavigationTypeTyped:
        return navigation::Kind::Typed;
    case QWebEngineUrlRequestInfo::NavigationTypeLink:
        return navigation::Kind::Link;
    case QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted:
        return navigation::Kind::Form;
    case QWebEngineUrlRequestInfo::NavigationTypeBackForward:
        return navigation::Kind::BackForward;
    case QWebEngineUrlRequestInfo::NavigationTypeReload:
        return navigation::Kind::Reload;
    case QWebEngineUrlRequestInfo::NavigationTypeRedirect:
        return navigation::Kind::Redirect;
    case QWebEngineUrlRequestInfo::NavigationTypeOther:
        break;
    }
    return navigation::Kind::Other;
}

} // namespace

// Sees each request of the page before it leaves, on the GUI thread. A redirect the page started itself is
// put to the pane here; one it refuses is turned to the engine's cancelled address, which aborts the
// navigation quietly and leaves the current document in place, as a cancelled navigation does.
class EnginePage::RequestGate final : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestGate(EnginePage& page) : QWebEngineUrlRequestInterceptor(&page), page_(page) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const auto resource = info.resourceType();
        const bool frame = resource == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                           resource == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
        if (!frame || IsCancelledAddress(info.requestUrl())) {
            return;
        }
        if (navigation::AtRequest(frame, KindOf(info.navigationType())) != navigation::Verdict::Ask) {
            return;
        }
        const bool mainFrame = resource == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        if (!page_.decide_(info.requestUrl(), QWebEnginePage::NavigationTypeRedirect, mainFrame)) {
            info.redirect(CancelledAddress());
        }
    }

private:
    EnginePage& page_;
};

EnginePage::EnginePage(EngineContext& engine, Decide decide, QObject* parent)
    : QWebEnginePage(&engine.Profile(), parent), engine_(engine), dialogs_(engine.dialogs()),
      decide_(std::move(decide)), externalLinks_(engine.dialogs()), boxes_(engine.dialogs()),
      popups_(*this, [&engine]() -> QWebEnginePage& { return engine.OpenWindow(); }) {
    setUrlRequestInterceptor(new RequestGate(*this));
    // Failures get the program's own page instead of the engine's English one.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    connect(this, &QWebEnginePage::loadingChanged, this, &EnginePage::OnLoadingChanged);
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &EnginePage::RetryFailedAddress);
    // A navigation that commits while another load is still reported may never get a finished signal of
    // its own; the document itself is asked.
    connect(this, &QWebEnginePage::urlChanged, this, [this] { CheckDocument(); });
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
            boxes_.Print(*view, true);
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

void EnginePage::LoadDecided(const QUrl& url) {
    if (!schemes::IsWebAddress(url)) {
        qCWarning(lcPage) << "not a web page, not loaded:" << url.scheme();
        return;
    }
    decidedLoadPending_ = true;
    load(url);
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
    navigation::Question question;
    question.kind = KindOf(type);
    question.mainFrame = isMainFrame;
    question.programLoad = decidedLoadPending_;
    question.retryOfFailedAddress = failedUrl_ && url == *failedUrl_;
    switch (navigation::AtNavigation(question)) {
    case navigation::Verdict::Pass:
        if (question.programLoad && isMainFrame && type == NavigationTypeTyped) {
            decidedLoadPending_ = false;
        }
        return true;
    case navigation::Verdict::AskAtRequest:
        return true;
    case navigation::Verdict::Ask:
        break;
    }
    return decide_(url, type, isMainFrame);
}

void EnginePage::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (!failurePagePending_) {
            failedUrl_.reset();
            retryTimer_->stop();
        }
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A refused navigation ends here; the document it would have replaced may still be loading, and the
        // engine reports nothing more about it.
        CheckDocument();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (failurePagePending_) {
            failurePagePending_ = false; // the local failure page itself: not a document of the site
            return;
        }
        retriedUrl_.reset();
        CheckDocument();
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    // The server's own error page (a 404, a refused sign-in) is shown: a document like any other.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        CheckDocument();
        return;
    }
    if (IsCancelledAddress(info.url())) {
        CheckDocument();
        return;
    }
    Q_EMIT PageLoaded(info.url(), false);
    if (!load_failure::ShowsPage(info.errorCode())) {
        CheckDocument();
        return;
    }
    const bool certificate = info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain;
    const QUrl url = info.url();
    const QString html = load_failure::PageHtml(url, load_failure::Classify(info.errorCode(), certificate),
                                                info.errorCode(), info.errorString());
    failedUrl_ = url;
    failurePagePending_ = true;
    // Tried again by itself, less often each time the same address fails again.
    failedRetries_ = retriedUrl_ == url ? failedRetries_ + 1 : 0;
    retriedUrl_.reset();
    retryTimer_->start(load_failure::RetryDelayMs(failedRetries_));
    // Shown once the failed load has wound down; the local page carries the failed address as its base.
    QTimer::singleShot(0, this, [this, html, url] {
        decidedLoadPending_ = true;
        setHtml(html, url);
    });
}

void EnginePage::RetryFailedAddress() {
    if (!failedUrl_) {
        return; // the failure page is gone
    }
    const QWidget* view = QWebEngineView::forPage(this);
    if (!view || !view->isVisible()) {
        // Nobody sees the page: tried when somebody may again, at the same pace.
        retryTimer_->start(load_failure::RetryDelayMs(failedRetries_));
        return;
    }
    retriedUrl_ = failedUrl_;
    LoadDecided(*failedUrl_);
}

void EnginePage::CheckDocument() {
    ++documentCheck_;
    CheckDocumentAgain(documentCheck_, kDocumentChecks);
}

// Each document is reported once, when it has loaded: the mark lives in the program's own script world, so
// the page can neither see nor forge it, and it goes with the document.
void EnginePage::CheckDocumentAgain(int check, int triesLeft) {
    static const QString kAsk =
        QStringLiteral("(function () {"
                       "  if (document.querySelector('meta[name=zarnik-failure-page]')) return 'seen';"
                       "  if (document.readyState !== 'complete') return 'loading';"
                       "  if (window.__zarnikReported) return 'seen';"
                       "  window.__zarnikReported = true;"
                       "  return 'new ' + location.href;"
                       "})()");
    RunScript(kAsk, QWebEngineScript::ApplicationWorld, [this, check, triesLeft](const QVariant& answer) {
        const QString text = answer.toString();
        if (text == QLatin1String("loading")) {
            // Asked again unless a newer check has taken over.
            if (triesLeft > 0 && check == documentCheck_) {
                QTimer::singleShot(kDocumentCheckMs, this,
                                   [this, check, triesLeft] { CheckDocumentAgain(check, triesLeft - 1); });
            }
            return;
        }
        // A document this answer marked as reported is reported, whichever check asked.
        if (text.startsWith(QLatin1String("new "))) {
            const QUrl url(text.mid(4), QUrl::TolerantMode);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
                url.scheme() == QLatin1String("file")) {
                Q_EMIT PageLoaded(url, true);
            }
        }
    });
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) {
    // Declined here, where the engine does not say whether the user acted: the pop-up policy decides.
    return nullptr;
}

void EnginePage::javaScriptAlert(const QUrl&, const QString& message) {
    boxes_.Alert(Owner(), message);
}

bool EnginePage::javaScriptConfirm(const QUrl&, const QString& message) {
    return boxes_.Confirm(Owner(), message);
}

bool EnginePage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                  QString* result) {
    const auto answer = boxes_.Prompt(Owner(), message, defaultValue);
    if (answer && result) {
        *result = *answer;
    }
    return answer.has_value();
}

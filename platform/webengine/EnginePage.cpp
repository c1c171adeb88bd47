#include "platform/webengine/EnginePage.h"

#include "platform/Dialogs.h"
#include "platform/LoadFailure.h"
#include "platform/webengine/PopupWindow.h"
#include "platform/webengine/Printing.h"
#include "platform/webengine/WebEngineBackend.h"

#include "platform/Navigation.h"
#include "platform/webengine/Cancelled.h"

#include <QAuthenticator>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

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

EnginePage::EnginePage(Dialogs& dialogs, Decide decide, QObject* parent)
    : QWebEnginePage(&WebEngineBackend::SharedProfile(), parent), dialogs_(dialogs),
      decide_(std::move(decide)) {
    setUrlRequestInterceptor(new RequestGate(*this));
    // Failures get the program's own page instead of the engine's English one.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    connect(this, &QWebEnginePage::loadingChanged, this, &EnginePage::OnLoadingChanged);
    connect(this, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& error) {
        // Never accepted silently; the load fails and the failure page says why.
        auto refused = error;
        refused.rejectCertificate();
    });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* auth) {
                SignIn(*auth, QStringLiteral("服务器 %1 要求输入用户名和密码。\n服务器提示：%2")
                                  .arg(url.host(), auth->realm()));
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* auth, const QString& proxyHost) {
                SignIn(*auth, QStringLiteral("代理服务器 %1 要求输入用户名和密码。").arg(proxyHost));
            });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        if (auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this))) {
            printing::Print(*view, dialogs_);
        }
    });
}

void EnginePage::SignIn(QAuthenticator& auth, const QString& text) {
    if (const auto answer = dialogs_.AskCredentials(Owner(), text)) {
        auth.setUser(answer->user);
        auth.setPassword(answer->password);
    } else {
        auth = QAuthenticator(); // cancelled: the server's own refusal is shown
    }
}

QWidget* EnginePage::Owner() const {
    QWidget* view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void EnginePage::LoadDecided(const QUrl& url) {
    decidedLoadPending_ = true;
    load(url);
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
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
        }
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (failurePagePending_) {
            failurePagePending_ = false; // the local failure page itself: not a document of the site
            return;
        }
        Q_EMIT PageLoaded(info.url(), true);
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    // The server's own error page (a 404, a refused sign-in) is shown: a document like any other.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        Q_EMIT PageLoaded(info.url(), true);
        return;
    }
    Q_EMIT PageLoaded(info.url(), false);
    if (!load_failure::ShowsPage(info.errorCode())) {
        return;
    }
    const bool certificate = info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain;
    const QUrl url = info.url();
    const QString html = load_failure::PageHtml(url, load_failure::Classify(info.errorCode(), certificate),
                                                info.errorCode(), info.errorString());
    failedUrl_ = url;
    failurePagePending_ = true;
    // Shown once the failed load has wound down; the local page carries the failed address as its base.
    QTimer::singleShot(0, this, [this, html, url] {
        decidedLoadPending_ = true;
        setHtml(html, url);
    });
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) {
    return PopupWindow::Open(dialogs_).Page();
}

void EnginePage::javaScriptAlert(const QUrl&, const QString& message) {
    dialogs_.Alert(Owner(), message);
}

bool EnginePage::javaScriptConfirm(const QUrl&, const QString& message) {
    return dialogs_.Confirm(Owner(), message);
}

bool EnginePage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                  QString* result) {
    const auto answer = dialogs_.Prompt(Owner(), message, defaultValue);
    if (answer && result) {
        *result = *answer;
    }
    return answer.has_value();
}

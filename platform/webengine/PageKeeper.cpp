#include "platform/webengine/PageKeeper.h"

#include "platform/browser/PageKeeperRules.h"
#include "platform/browser/Schemes.h"
#include "platform/webengine/Cancelled.h"
#include "platform/webengine/DocumentWatch.h"
#include "platform/webengine/EngineLog.h"
#include "platform/webengine/HangWatch.h"
#include "platform/webengine/PageHost.h"
#include "platform/widgets/Errors.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <csignal>
#include <unistd.h>

PageKeeper::PageKeeper(PageHost& page, DocumentWatch& documents, HangWatch& hangs)
    : QObject(&page.Page()), host_(page), page_(page.Page()), documents_(documents),
      retryTimer_(new QTimer(this)), recoverTimer_(new QTimer(this)) {
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &PageKeeper::RetryFailedAddress);
    recoverTimer_->setSingleShot(true);
    connect(recoverTimer_, &QTimer::timeout, this, [this] { host_.LoadDecided(recoverUrl_); });
    connect(&page_, &QWebEnginePage::loadingChanged, this, &PageKeeper::OnLoadingChanged);
    connect(&page_, &QWebEnginePage::renderProcessTerminated, this, &PageKeeper::OnProcessEnded);
    connect(&hangs, &HangWatch::Hung, this, &PageKeeper::OnHung);
}

void PageKeeper::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (std::exchange(failurePageStarting_, false)) {
            failurePagePending_ = true; // the local failure page's own load
            return;
        }
        // Any other navigation of the pane leaves the failure behind: its quiet retries end with it.
        failurePagePending_ = false;
        failedUrl_.reset();
        retryTimer_->stop();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A refused navigation ends here; the document it would have replaced may still be loading, and the
        // engine reports nothing more about it.
        documents_.Check();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (failurePagePending_) {
            failurePagePending_ = false; // the local failure page itself: not a document of the site
            return;
        }
        retriedUrl_.reset();
        documents_.Check();
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        OnLoadFailed(info);
        return;
    }
}

void PageKeeper::OnLoadFailed(const QWebEngineLoadingInfo& info) {
    if (std::exchange(failurePageStarting_, false) || std::exchange(failurePagePending_, false)) {
        // The local failure page itself did not load (the engine refuses one too large): never shown in a
        // loop.
        qCWarning(lcEngine) << "the failure page could not be shown:" << info.errorCode();
        return;
    }
    // The server's own error page (a 404, a refused sign-in) is shown: a document like any other. So is
    // the current document when a navigation was refused.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || IsCancelledAddress(info.url())) {
        documents_.Check();
        return;
    }
    Q_EMIT LoadFailed(info.url());
    if (!load_failure::ShowsPage(info.errorCode())) {
        documents_.Check();
        return;
    }
    const bool certificate = info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain;
    ShowFailurePage(info.url(), load_failure::Classify(info.errorCode(), certificate), info.errorCode(),
                    info.errorString());
}

void PageKeeper::ShowFailurePage(const QUrl& url, load_failure::Kind kind, int code, const QString& text) {
    const QString html = load_failure::PageHtml(url, kind, code, text);
    failedUrl_ = url;
    recoverTimer_->stop();
    if (load_failure::RetriesByItself(kind)) {
        // Tried again by itself, less often each time the same address fails again.
        failedRetries_ = retriedUrl_ == url ? failedRetries_ + 1 : 0;
        retryTimer_->start(load_failure::RetryDelayMs(failedRetries_));
    } else {
        retryTimer_->stop();
    }
    retriedUrl_.reset();
    // Shown once the failed load has wound down; the local page carries the failed address as its base.
    // A navigation in between (the user went on) takes its place.
    QTimer::singleShot(0, this, [this, html, url] {
        if (failedUrl_ == url) {
            failurePageStarting_ = true;
            host_.ShowLocalPage(html, url);
        }
    });
}

void PageKeeper::RetryFailedAddress() {
    if (!failedUrl_) {
        return; // the failure page is gone
    }
    const QWidget* view = QWebEngineView::forPage(&page_);
    if (!view || !view->isVisible()) {
        // Nobody sees the page: tried when somebody may again, at the same pace.
        retryTimer_->start(load_failure::RetryDelayMs(failedRetries_));
        return;
    }
    retriedUrl_ = failedUrl_;
    host_.LoadDecided(*failedUrl_);
}

QUrl PageKeeper::Shown() const {
    return failedUrl_ ? *failedUrl_ : page_.url();
}

void PageKeeper::OnHung() {
    const qint64 pid = page_.renderProcessPid();
    qCWarning(lcEngine) << "a page that did not answer was stopped; its page process" << pid
                        << "is ended:" << Shown();
    if (pid <= 0 || pid == ::getpid()) {
        return;
    }
    hung_ = true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void PageKeeper::OnProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    const bool hung = std::exchange(hung_, false);
    if (IsProcessEnding()) {
        return;
    }
    const QUrl url = Shown();
    qCWarning(lcEngine) << "page process ended:" << status << "exit code" << exitCode << url;
    if (steadySince_.isValid() && steadySince_.elapsed() >= page_life::kSteadyMs) {
        endsInARow_ = 0;
    }
    ++endsInARow_;
    steadySince_.start();
    if (!schemes::HasDocumentScheme(url)) {
        return;
    }
    const auto recovery = page_life::AfterProcessEnded(endsInARow_, hung);
    if (recovery.failurePage) {
        qCWarning(lcEngine) << "gave up loading again after" << endsInARow_ << "ends in a row:" << url;
        ShowFailurePage(url, hung ? load_failure::Kind::Unresponsive : load_failure::Kind::ProcessEnded, 0,
                        QStringLiteral("page process ended (%1, exit code %2)")
                            .arg(static_cast<int>(status))
                            .arg(exitCode));
        return;
    }
    recoverUrl_ = url;
    recoverTimer_->start(recovery.delayMs);
}

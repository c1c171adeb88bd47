#pragma once

#include "platform/browser/PageKeeperRules.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <QWebEnginePage>
#include <optional>

class DocumentWatch;
class HangWatch;
class PageHost;
class QTimer;
class QWebEngineLoadingInfo;

// The keeper of a page's life: what the page shows when a load failed (the local failure page, tried again
// by itself, less often each time), when the engine's page process ended under it (loaded again by the
// program, with a pause when it keeps ending, then the failure page), and when the user stopped it because it
// did not answer (the failure page). One back-off for all: a page that cannot be shown never keeps the
// processor busy.
class PageKeeper final : public QObject {
    Q_OBJECT
public:
    PageKeeper(PageHost& page, DocumentWatch& documents, HangWatch& hangs);

    // The failure page's retry link asks for the address that failed: it was decided on when it was first
    // asked for.
    bool IsRetryOf(const QUrl& url) const { return failedUrl_ && url == *failedUrl_; }

Q_SIGNALS:
    // A load of the page failed (the failure page takes its place).
    void LoadFailed(const QUrl& url);

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void OnLoadFailed(const QWebEngineLoadingInfo& info);
    void ShowFailurePage(const QUrl& url, load_failure::Kind kind, int code, const QString& text);
    void RetryFailedAddress();
    void OnProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void OnHung();
    // The address the page showed, to load again.
    QUrl Shown() const;

    PageHost& host_;
    QWebEnginePage& page_;
    DocumentWatch& documents_;

    // The address whose failure the local page explains, while it is shown.
    std::optional<QUrl> failedUrl_;
    // The local failure page was asked for and its load has not started yet; it is loading.
    bool failurePageStarting_ = false;
    bool failurePagePending_ = false;
    // The quiet retry of a failure page: the address last tried that way and how many tries failed in a row.
    QTimer* retryTimer_;
    std::optional<QUrl> retriedUrl_;
    int failedRetries_ = 0;

    // Page processes that ended under the page with no steady spell in between.
    int endsInARow_ = 0;
    QElapsedTimer steadySince_;
    bool hung_ = false;
    QTimer* recoverTimer_;
    QUrl recoverUrl_;
};

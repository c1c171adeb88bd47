#include "platform/webengine/DownloadOrigin.h"

#include <QPointer>
#include <QUrl>
#include <QWebEngineDownloadRequest>

namespace {

// What Qt WebEngine 6.4 keeps behind a download request, field by field. Its page() asks a pointer there
// without looking whether it is null, and it is null once the page that offered the file has gone. The
// private header that declares these fields cannot be included outside the engine's own build, so they are
// laid out again here — and believed only when the layout proves itself: the field that points back at the
// request must do so.
struct RequestInside {
    bool downloadFinished;
    quint32 downloadId;
    qint64 startTime;
    QWebEngineDownloadRequest::DownloadState downloadState;
    QWebEngineDownloadRequest::SavePageFormat savePageFormat;
    QWebEngineDownloadRequest::DownloadInterruptReason interruptReason;
    QString downloadPath;
    const QUrl downloadUrl;
    QString mimeType;
    bool downloadPaused;
    QString suggestedFileName;
    QString downloadDirectory;
    QString downloadFileName;
    bool isCustomFileName;
    qint64 totalBytes;
    qint64 receivedBytes;
    bool isSavePageDownload;
    const QWebEngineDownloadRequest* request;
    QPointer<QObject> profileAdapter;
    const void* pageClient;
};

// Reaches the request's private part through the pointer its class keeps for derived classes.
struct Peek : QWebEngineDownloadRequest {
    static const void* Inside(const QWebEngineDownloadRequest& request) {
        return (request.*&Peek::d_ptr).data();
    }
};

} // namespace

QWebEnginePage* DownloadOrigin(const QWebEngineDownloadRequest& request) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    const auto* inside = static_cast<const RequestInside*>(Peek::Inside(request));
    if (!inside || inside->request != &request || !inside->pageClient) {
        return nullptr; // gone, or a layout this code does not know: no page rather than a crash
    }
#endif
    return request.page();
}

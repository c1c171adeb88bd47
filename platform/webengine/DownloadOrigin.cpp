#include "platform/webengine/DownloadOrigin.h"

#include <QWebEngineDownloadRequest>
#include <QtGlobal>

// The engine's page() asks the page's client without looking whether there is one, and there is none once
// the page that offered the file has gone. It looks first from Qt WebEngine 6.6.2 on (6.7.0 and later alike):
// https://github.com/qt/qtwebengine/commit/3c6056d062c3b94ff9031cb4931a59de06137d1b (QTBUG-119763), taken
// to the 6.6 branch as https://github.com/qt/qtwebengine/commit/0aad55db5c1df97539c992f2ee92a3daa78c8a5e.
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 2)

#include <QPointer>
#include <QUrl>

namespace {

// What Qt WebEngine keeps behind a download request, field by field: the same from 6.2 to the fix (the
// private header's only changes were default values). The private header cannot be included outside the
// engine's own build, so the fields are laid out again here, read only, and believed only when the layout
// proves itself: the field that points back at the request must do so.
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

// Whether page() may be asked: the request has a page client.
bool HasPage(const QWebEngineDownloadRequest& request) {
    const auto* inside = static_cast<const RequestInside*>(Peek::Inside(request));
    // Gone, or a layout this code does not know: no page rather than a crash.
    return inside && inside->request == &request && inside->pageClient;
}

} // namespace

QWebEnginePage* DownloadOrigin(const QWebEngineDownloadRequest& request) {
    return HasPage(request) ? request.page() : nullptr;
}

#else

QWebEnginePage* DownloadOrigin(const QWebEngineDownloadRequest& request) {
    return request.page();
}

#endif

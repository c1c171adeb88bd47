#pragma once

class QWebEngineDownloadRequest;
class QWebEnginePage;

// The page a file was offered by, or none: the page may have gone before the engine offered its file (a
// window closed, the program ending). The engine's own answer to that question reads freed memory when the
// page has gone, so it is asked here only when the page is still there.
QWebEnginePage* DownloadOrigin(const QWebEngineDownloadRequest& request);

#pragma once

class QWebEngineDownloadRequest;
class QWebEnginePage;

// The page a file was offered by, or none: the page may have gone before the engine offered its file (a
// window closed, the program ending). The engine's own answer to that question reads a null pointer then in
// the versions before it was mended, so there it is asked only when the page is still there.
QWebEnginePage* DownloadOrigin(const QWebEngineDownloadRequest& request);

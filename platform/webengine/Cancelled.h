#pragma once

#include <QUrl>

class QWebEngineProfile;

// The address a refused navigation is turned to once its request exists: a scheme of the program's own
// whose every request is aborted, which the engine treats like a navigation that never happened — no error
// page, the current document stays.
void RegisterCancelledScheme(); // before the application object exists
void HandleCancelledScheme(QWebEngineProfile& profile);
QUrl CancelledAddress();
bool IsCancelledAddress(const QUrl& url);

#include "platform/webengine/PopupPolicy.h"

#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

Q_LOGGING_CATEGORY(lcPopups, "zarnik.engine.popups")

PopupPolicy::PopupPolicy(QWebEnginePage& page, std::function<QWebEnginePage*()> open,
                         std::function<void(const QUrl&)> blocked) {
    // Asked once the page's createWindow has declined: the request says whether the user acted.
    QObject::connect(
        &page, &QWebEnginePage::newWindowRequested, &page,
        [open = std::move(open), blocked = std::move(blocked)](QWebEngineNewWindowRequest& request) {
            if (!request.isUserInitiated()) {
                qCInfo(lcPopups) << "a window the page opened by itself was not opened:"
                                 << request.requestedUrl().host();
                blocked(request.requestedUrl());
                return;
            }
            if (QWebEnginePage* opened = open()) {
                request.openIn(opened);
            }
        });
}

#include "platform/webengine/PopupPolicy.h"

#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

Q_LOGGING_CATEGORY(lcPopups, "zarnik.engine.popups")

PopupPolicy::PopupPolicy(QWebEnginePage& page, std::function<QWebEnginePage*()> open) {
    // Asked once the page's createWindow has declined: the request says whether the user acted.
    QObject::connect(&page, &QWebEnginePage::newWindowRequested, &page,
                     [open = std::move(open)](QWebEngineNewWindowRequest& request) {
                         if (!request.isUserInitiated()) {
                             qCInfo(lcPopups) << "a window the page opened by itself was not opened:"
                                              << request.requestedUrl().host();
                             return;
                         }
                         if (QWebEnginePage* opened = open()) {
                             request.openIn(opened);
                         }
                     });
}

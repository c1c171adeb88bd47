#include "platform/webengine/ExternalLinks.h"

#include "platform/browser/PageBoxRules.h"
#include "platform/widgets/Dialogs.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExternal, "zarnik.engine.links")

void ExternalLinks::Offer(QWidget* owner, const QUrl& url) {
    if (asking_ || (sinceNo_.isValid() && sinceNo_.elapsed() < kQuietAfterNoMs)) {
        qCInfo(lcExternal) << "a link to another program dropped unasked:" << url.scheme();
        return;
    }
    asking_ = true;
    const QString shown = page_boxes::Readable(url.toDisplayString());
    const bool agreed = dialogs_.Confirm(
        owner, QStringLiteral("此网页要用其他程序打开以下链接：\n%1\n\n是否打开？").arg(shown), nullptr);
    asking_ = false;
    if (!agreed) {
        sinceNo_.start();
    }
    if (agreed && !QDesktopServices::openUrl(url)) {
        qCWarning(lcExternal) << "the desktop could not open a link of scheme" << url.scheme();
    }
}

#include "platform/webengine/Cancelled.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kScheme = QByteArrayLiteral("zarnik-cancelled");

class AbortEverything final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
};

} // namespace

void RegisterCancelledScheme() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void HandleCancelledScheme(QWebEngineProfile& profile) {
    profile.installUrlSchemeHandler(kScheme, new AbortEverything(&profile));
}

QUrl CancelledAddress() {
    return QUrl(QString::fromLatin1(kScheme) + QStringLiteral(":navigation"));
}

bool IsCancelledAddress(const QUrl& url) {
    return url.scheme().toLatin1() == kScheme;
}

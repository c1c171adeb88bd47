#include "platform/browser/Schemes.h"

#include <QStringList>

namespace schemes {

// QUrl keeps schemes in lower case.
bool HasWebScheme(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool HasDocumentScheme(const QUrl& url) {
    return HasWebScheme(url) || url.scheme() == QLatin1String("file");
}

bool IsWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && HasWebScheme(url);
}

PageLink Classify(const QUrl& url) {
    static const QStringList kEngine = {
        QStringLiteral("http"),       QStringLiteral("https"), QStringLiteral("about"),
        QStringLiteral("data"),       QStringLiteral("blob"),  QStringLiteral("javascript"),
        QStringLiteral("filesystem"), QStringLiteral("file"),  QStringLiteral("zarnik-cancelled"),
    };
    static const QStringList kInternal = {
        QStringLiteral("chrome"),       QStringLiteral("chrome-untrusted"),
        QStringLiteral("chrome-error"), QStringLiteral("chrome-devtools"),
        QStringLiteral("devtools"),     QStringLiteral("view-source"),
        QStringLiteral("qrc"),          QStringLiteral("chrome-extension"),
    };
    // QUrl keeps schemes in lower case.
    const QString scheme = url.scheme();
    if (scheme.isEmpty() || kEngine.contains(scheme)) {
        return PageLink::Engine;
    }
    if (kInternal.contains(scheme) || !url.isValid()) {
        return PageLink::Internal;
    }
    return PageLink::External;
}

} // namespace schemes

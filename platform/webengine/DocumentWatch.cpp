#include "platform/webengine/DocumentWatch.h"

#include "platform/browser/Schemes.h"
#include "platform/webengine/EngineLog.h"
#include "platform/webengine/PageHost.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

DocumentWatch::DocumentWatch(PageHost& page) : QObject(&page.Page()), page_(page) {
    // A navigation that commits while another load is still reported may never get a finished signal of
    // its own.
    connect(&page_.Page(), &QWebEnginePage::urlChanged, this, &DocumentWatch::CheckSoon);
}

void DocumentWatch::Check() {
    ++check_;
    CheckAgain(check_, kChecks);
}

void DocumentWatch::CheckSoon() {
    // Asked at once, the page process would set up the program's script world for a document that is about
    // to go (a new pane's empty one, at start), while the new one is still on its way.
    const int check = ++check_;
    QTimer::singleShot(kCheckMs, this, [this, check] {
        if (check == check_) {
            CheckAgain(check, kChecks);
        }
    });
}

void DocumentWatch::CheckAgain(int check, int triesLeft) {
    static const QString kAsk =
        QStringLiteral("(function () {"
                       "  if (document.querySelector('meta[name=zarnik-failure-page]')) return 'seen';"
                       "  if (document.readyState !== 'complete') return 'loading';"
                       "  if (window.__zarnikReported) return 'seen';"
                       "  window.__zarnikReported = true;"
                       "  return 'new ' + document.characterSet + ' ' + location.href;"
                       "})()");
    page_.RunScript(
        kAsk, QWebEngineScript::ApplicationWorld, [this, check, triesLeft](const QVariant& answer) {
            const QString text = answer.toString();
            if (text == QLatin1String("loading")) {
                // Asked again unless a newer check has taken over.
                if (check != check_) {
                    return;
                }
                if (triesLeft <= 0) {
                    qCWarning(lcEngine)
                        << "gave up waiting for a document to finish loading:" << page_.Page().url();
                    return;
                }
                QTimer::singleShot(kCheckMs, this,
                                   [this, check, triesLeft] { CheckAgain(check, triesLeft - 1); });
                return;
            }
            // A document this answer marked as reported is reported, whichever check asked.
            if (text.startsWith(QLatin1String("new "))) {
                const qsizetype space = text.indexOf(QLatin1Char(' '), 4);
                const QString characterSet = space < 0 ? QString() : text.mid(4, space - 4);
                const QUrl url(space < 0 ? QString() : text.mid(space + 1), QUrl::TolerantMode);
                if (schemes::HasDocumentScheme(url)) {
                    Q_EMIT Loaded(url, characterSet);
                }
            }
        });
}

#include "platform/webengine/WebEngineBackend.h"

#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/PaneView.h"
#include "platform/webengine/PopupBar.h"

#include <QWebEngineScript>

WebEngineBackend::WebEngineBackend(WebBrowserHost& pane, EngineContext& engine)
    : pane_(pane), view_(new PaneView(engine, pane.BrowserControls(), &pane.Widget())),
      page_(new EnginePage(
          engine.ForPages(),
          // The pane decides about every navigation its page starts.
          [&pane](const QUrl& url, QWebEnginePage::NavigationType, bool, const QString& characterSet) {
              return pane.NavigationRequested(url, characterSet);
          },
          view_)) {
    view_->setPage(page_);
    new PopupBar(*view_, *page_, engine);
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { hasBody_ = false; });
    QObject::connect(page_, &EnginePage::PageLoaded, view_, [this](const QUrl& url, bool ok) {
        if (!ok) {
            pane_.LoadFinished(url, false);
            return;
        }
        // Learn whether the document has a body before the pane reports it complete, so that the handlers
        // can touch the body at once.
        page_->RunScript(QStringLiteral("!!document.body"), QWebEngineScript::MainWorld,
                         [this, url](const QVariant& result) {
                             hasBody_ = result.toBool();
                             pane_.LoadFinished(url, true);
                         });
    });
}

WebEngineBackend::~WebEngineBackend() = default;

QWidget* WebEngineBackend::View() {
    return view_;
}

void WebEngineBackend::Load(const QUrl& url) {
    page_->LoadDecided(url);
}

void WebEngineBackend::SetBodyScroll(const QString& value) {
    // The engine ignores the old `scroll` attribute, so "no" is carried out as hidden overflow.
    const bool hide = value.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0;
    const QString overflow = hide ? QStringLiteral("hidden") : QString();
    page_->RunScript(QStringLiteral("if (document.body) { document.body.setAttribute('scroll', '%1');"
                                    " document.body.style.overflow = '%2';"
                                    " document.documentElement.style.overflow = '%2'; }")
                         .arg(value.toHtmlEscaped(), overflow),
                     QWebEngineScript::MainWorld, nullptr);
}

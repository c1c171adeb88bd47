#include "platform/webengine/WebEngineBackend.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Asks the pane about every navigation the page starts; the load the program itself requested was already
// asked about in Navigate(), so the engine's own question for it is answered without a second event.
class NavigationPage final : public QWebEnginePage {
public:
    NavigationPage(WebBrowser& pane, QObject* parent)
        : QWebEnginePage(&WebEngineBackend::SharedProfile(), parent), pane_(pane) {}

    void ExpectProgramLoad(const QUrl& url) { programLoad_ = url; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame && programLoad_ && type == NavigationTypeTyped) {
            programLoad_.reset();
            return true;
        }
        // Server redirects are part of a navigation already let through.
        if (type == NavigationTypeRedirect) {
            return true;
        }
        return pane_.EngineNavigationRequest(url);
    }

private:
    WebBrowser& pane_;
    std::optional<QUrl> programLoad_;
};

QWebEngineProfile& WebEngineBackend::SharedProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QStringLiteral("zarnik"), QCoreApplication::instance());
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        return p;
    }();
    return *profile;
}

WebEngineBackend::WebEngineBackend(WebBrowser& pane)
    : pane_(pane), view_(new QWebEngineView(&pane)), page_(new NavigationPage(pane, view_)) {
    view_->setPage(page_);
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { hasBody_ = false; });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
        const QUrl url = page_->url();
        if (!ok) {
            pane_.EngineLoadFinished(url, false);
            return;
        }
        // Learn whether the document has a body before the pane reports it complete, so that the handlers
        // can touch the body at once.
        page_->runJavaScript(QStringLiteral("!!document.body"), [this, url](const QVariant& result) {
            hasBody_ = result.toBool();
            pane_.EngineLoadFinished(url, true);
        });
    });
}

WebEngineBackend::~WebEngineBackend() = default;

QWidget* WebEngineBackend::View() {
    return view_;
}

void WebEngineBackend::Load(const QUrl& url) {
    page_->ExpectProgramLoad(url);
    page_->load(url);
}

void WebEngineBackend::SetBodyScroll(const QString& value) {
    // The engine ignores the old `scroll` attribute, so "no" is carried out as hidden overflow.
    const bool hide = value.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0;
    const QString overflow = hide ? QStringLiteral("hidden") : QString();
    page_->runJavaScript(QStringLiteral("if (document.body) { document.body.setAttribute('scroll', '%1');"
                                        " document.body.style.overflow = '%2';"
                                        " document.documentElement.style.overflow = '%2'; }")
                             .arg(value.toHtmlEscaped(), overflow));
}

#include "platform/widgets/WebBrowser.h"

#include "platform/basics/Addresses.h"

#include <QResizeEvent>
#include <stdexcept>
#include <vector>

namespace {

// Process-wide because panes are made by the windows' generated UI, which passes them nothing.
WebBrowser::BackendFactory& Factory() {
    static WebBrowser::BackendFactory factory;
    return factory;
}

// The navigations whose BeforeNavigate2 is being raised, innermost last. A handler that navigates another
// pane with the address it was given gets the engine's address itself, so routing never changes its bytes.
struct Deciding {
    QString text;
    QUrl url;
};
// Process-wide because a handler of one pane navigates another with the text it was given: the two panes
// share nothing else, and the stack lives only while the handlers run.
std::vector<Deciding>& DecidingNow() {
    static std::vector<Deciding> stack;
    return stack;
}

class DecidingScope {
public:
    DecidingScope(const QString& text, const QUrl& url) { DecidingNow().push_back({text, url}); }
    ~DecidingScope() { DecidingNow().pop_back(); }
    DecidingScope(const DecidingScope&) = delete;
    DecidingScope& operator=(const DecidingScope&) = delete;
};

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

WebBrowser::~WebBrowser() = default;

void WebBrowser::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

WebBrowserBackend& WebBrowser::Backend() {
    if (!backend_) {
        if (!Factory()) {
            throw std::runtime_error("No browser engine is available");
        }
        backend_ = Factory()(*this);
        backend_->View()->setParent(this);
        backend_->View()->setGeometry(rect());
        backend_->View()->show();
        // The keyboard focus given to the pane is the page's.
        setFocusProxy(backend_->View());
    }
    return *backend_;
}

void WebBrowser::resizeEvent(QResizeEvent* event) {
    if (backend_) {
        backend_->View()->setGeometry(QRect(QPoint(0, 0), event->size()));
    }
    QWidget::resizeEvent(event);
}

QUrl WebBrowser::EncodeAddress(const QString& address) {
    for (auto it = DecidingNow().rbegin(); it != DecidingNow().rend(); ++it) {
        if (it->text == address) {
            return it->url;
        }
    }
    return addresses::Encode(address);
}

QString WebBrowser::ReportedAddress(const QUrl& url, const QString& characterSet) {
    return addresses::Decode(url, addresses::QueryCodingOf(characterSet));
}

bool WebBrowser::RaiseBeforeNavigate2(const QUrl& url, const QString& characterSet) {
    const QString text = ReportedAddress(url, characterSet);
    const DecidingScope scope(text, url);
    bool cancel = false;
    Q_EMIT BeforeNavigate2(text, &cancel);
    return !cancel;
}

void WebBrowser::Navigate(const QString& address) {
    const QUrl url = EncodeAddress(address);
    if (address.trimmed().isEmpty() || !url.isValid()) {
        throw std::runtime_error("The address is not valid: " + address.toStdString());
    }
    if (RaiseBeforeNavigate2(url)) {
        Backend().Load(url);
    }
}

bool WebBrowser::NavigationRequested(const QUrl& url, const QString& characterSet) {
    return RaiseBeforeNavigate2(url, characterSet);
}

void WebBrowser::LoadFinished(const QUrl& url, bool ok) {
    if (!ok) {
        return;
    }
    hasDocument_ = true;
    Q_EMIT DocumentComplete(ReportedAddress(url));
}

void WebBrowser::SetBodyScroll(const QString& value) {
    if (!hasDocument_ || !backend_ || !backend_->HasBody()) {
        throw std::runtime_error("The document has no body object");
    }
    backend_->SetBodyScroll(value);
}

#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

// What the engine behind a pane may ask of the pane: nothing else of it.
class WebBrowserHost {
public:
    // The engine asks whether a navigation the page started may go ahead; `characterSet` is the encoding of
    // the document that started it (empty: not known).
    virtual bool NavigationRequested(const QUrl& url, const QString& characterSet) = 0;
    // A load ended.
    virtual void LoadFinished(const QUrl& url, bool ok) = 0;
    // Whether the pane has a browser's keyboard commands and full context menu.
    virtual bool BrowserControls() const = 0;
    // The widget the engine's view goes into.
    virtual QWidget& Widget() = 0;

protected:
    ~WebBrowserHost() = default;
};

// The engine behind a browser pane. The pane decides about navigations; the backend loads and reports.
class WebBrowserBackend {
public:
    virtual ~WebBrowserBackend() = default;
    virtual QWidget* View() = 0;
    // Loads an address the pane has already let through BeforeNavigate2.
    virtual void Load(const QUrl& url) = 0;
    // Whether the current document has a body object (known from the moment DocumentComplete is raised).
    virtual bool HasBody() const = 0;
    // Sets the body's `scroll` property; the visible effect of "no" is a page without scroll bars.
    virtual void SetBodyScroll(const QString& value) = 0;
};

// A browser pane, the stand-in for the system browser control:
//  - Navigate() of a program-requested address raises BeforeNavigate2 before it returns;
//  - navigations the page starts (links, forms, script, frames) raise it from the engine;
//  - a cancelled navigation never reaches the server; DocumentComplete follows each finished load.
// Addresses cross the boundary as the addresses unit says: the program's own addresses go out with GBK
// escapes, handlers see the engine's address decoded, and an address a handler passes on unchanged is
// navigated with the engine's own bytes.
class WebBrowser : public QWidget, private WebBrowserHost {
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<WebBrowserBackend>(WebBrowserHost&)>;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // The backend every pane gets; set once at start-up (the real engine) or by a test (the fake).
    static void SetBackendFactory(BackendFactory factory);

    // Throws std::runtime_error when the address cannot be navigated to.
    void Navigate(const QString& address);
    // The pane's current document: present once a load has completed.
    bool HasDocument() const { return hasDocument_; }
    // Document.Body.Scroll := value. Throws when there is no document or it has no body.
    void SetBodyScroll(const QString& value);
    // The keyboard commands and full context menu of a browser (back, forward, reload, zoom, find, print);
    // set before the pane's first load.
    void SetBrowserControls(bool on) { browserControls_ = on; }
    bool BrowserControls() const override { return browserControls_; }
    // The backend, created on first use so that panes of hidden windows cost nothing until they load.
    WebBrowserBackend& Backend();

    // The address as handed to the engine (the engine's own address when it is the one being decided on),
    // and as reported back to handlers, its query read in `characterSet` (empty: not known, GBK).
    static QUrl EncodeAddress(const QString& address);
    static QString ReportedAddress(const QUrl& url, const QString& characterSet = {});

Q_SIGNALS:
    void BeforeNavigate2(const QString& url, bool* cancel);
    void DocumentComplete(const QString& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool NavigationRequested(const QUrl& url, const QString& characterSet) override;
    void LoadFinished(const QUrl& url, bool ok) override;
    QWidget& Widget() override { return *this; }
    // Raises BeforeNavigate2 for `url`; true when the handler let it go ahead.
    bool RaiseBeforeNavigate2(const QUrl& url, const QString& characterSet = {});

    std::unique_ptr<WebBrowserBackend> backend_;
    bool hasDocument_ = false;
    bool browserControls_ = false;
};

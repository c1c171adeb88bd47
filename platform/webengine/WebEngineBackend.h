#pragma once

#include "platform/WebBrowser.h"

class QWebEngineProfile;
class QWebEngineView;
class NavigationPage;

// The real browser engine behind a pane: one view, one page, on the profile all panes share.
class WebEngineBackend final : public WebBrowserBackend {
public:
    explicit WebEngineBackend(WebBrowser& pane);
    ~WebEngineBackend() override;

    QWidget* View() override;
    void Load(const QUrl& url) override;
    bool HasBody() const override { return hasBody_; }
    void SetBodyScroll(const QString& value) override;

    // The one profile of the program: cookies and cache in the user's data folder, seen by every pane.
    static QWebEngineProfile& SharedProfile();

private:
    WebBrowser& pane_;
    QWebEngineView* view_;
    NavigationPage* page_;
    bool hasBody_ = false;
};

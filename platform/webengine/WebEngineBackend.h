#pragma once

#include "platform/WebBrowser.h"

class Dialogs;
class EnginePage;
class PaneView;
class QWebEngineProfile;

// The real browser engine behind a pane: one view and one page, on the profile all panes share.
class WebEngineBackend final : public WebBrowserBackend {
public:
    WebEngineBackend(WebBrowser& pane, Dialogs& dialogs);
    ~WebEngineBackend() override;

    QWidget* View() override;
    void Load(const QUrl& url) override;
    bool HasBody() const override { return hasBody_; }
    void SetBodyScroll(const QString& value) override;

    // The one profile of the program: cookies and cache in the user's data folder, seen by every pane.
    static QWebEngineProfile& SharedProfile();

private:
    WebBrowser& pane_;
    PaneView* view_;
    EnginePage* page_;
    bool hasBody_ = false;
};

#pragma once

#include "platform/widgets/WebBrowser.h"

class EngineContext;
class EnginePage;
class PaneView;

// The real browser engine behind a pane: one view and one page, in the engine context all views share.
class WebEngineBackend final : public WebBrowserBackend {
public:
    WebEngineBackend(WebBrowserHost& pane, EngineContext& engine);
    ~WebEngineBackend() override;

    QWidget* View() override;
    void Load(const QUrl& url) override;
    bool HasBody() const override { return hasBody_; }
    void SetBodyScroll(const QString& value) override;

private:
    WebBrowserHost& pane_;
    PaneView* view_;
    EnginePage* page_;
    bool hasBody_ = false;
};

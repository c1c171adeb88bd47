#pragma once

#include <QWidget>

class EngineContext;
class EnginePage;
class PaneView;

// A separate browser window for a page that a pane's page opened (a link to a new window, window.open, a
// form with a new target): same profile as the panes, plain navigation, closed by the user or by the page's
// own window.close(). It goes away when closed.
class PopupWindow final : public QWidget {
    Q_OBJECT
public:
    // Made and shown by the window opener the engine context is handed at start.
    explicit PopupWindow(EngineContext& engine);

    EnginePage* Page() const { return page_; }

private:
    PaneView* view_;
    EnginePage* page_;
};

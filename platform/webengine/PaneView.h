#pragma once

#include <QWebEngineView>

class EngineContext;
class QLineEdit;
class QMenu;

// The view of a pane or of a window a page opened. With browser controls it has a browser's keyboard
// commands (Alt+Left/Right, F5, Esc, Ctrl +/−/0, Ctrl+F, Ctrl+P) and context menu; without, its context menu
// offers copying only.
class PaneView final : public QWebEngineView {
    Q_OBJECT
public:
    PaneView(EngineContext& engine, bool browserControls, QWidget* parent);

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void ShowFindBar();
    void PrintPage();
    void OpenInNewWindow(const QUrl& url);
    // Fills the context menu for a click on `link` (empty: not on a link).
    void FillContextMenu(QMenu& menu, const QUrl& link);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void AddShortcuts();
    void PlaceFindBar();

    EngineContext& engine_;
    bool browserControls_;
    QLineEdit* findBar_ = nullptr;
};

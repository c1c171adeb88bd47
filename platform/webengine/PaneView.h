#pragma once

#include <QWebEngineView>

class EngineContext;
class QLineEdit;
class QMenu;

// The view of a pane or of a window a page opened. Every one reloads in place with F5 and its context menu's
// 刷新. With browser controls it has a browser's other keyboard commands (Alt+Left/Right, Esc, Ctrl +/−/0,
// Ctrl+F, Ctrl+P) and context menu; without, its context menu offers copying besides.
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
    void AddRefresh();
    void Refresh();
    void PlaceFindBar();

    EngineContext& engine_;
    bool browserControls_;
    QLineEdit* findBar_ = nullptr;
};

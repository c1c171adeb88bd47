#pragma once

#include <QWebEngineView>
#include <functional>

class EngineContext;
class FindBar;
class FocusFrame;
class LoadingBubble;
class QMenu;
class ZoomIndicator;

// The view of a pane or of a window a page opened. Every one reloads in place with F5 and its context menu's
// 刷新. With browser controls it has a browser's other keyboard commands (Alt+Left/Right, Esc, Ctrl+P) and
// context menu; without, its context menu offers copying besides. Every view zooms (Ctrl +/−/0, Ctrl+wheel;
// the size kept per pane and site across starts) and finds (Ctrl+F, F3), tells when a load takes long, and
// shows a frame when the keyboard brings the focus to it.
class PaneView final : public QWebEngineView {
    Q_OBJECT
public:
    PaneView(EngineContext& engine, bool browserControls, QWidget* parent);

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    // The zoom as a whole percentage.
    int ZoomPercent() const;
    void ShowFindBar();
    void PrintPage();
    void OpenInNewWindow(const QUrl& url);
    // Fills the context menu for a click on `link` (empty: not on a link).
    void FillContextMenu(QMenu& menu, const QUrl& link);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void childEvent(QChildEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key of the pane and of what it holds (the page, the find bar).
    void AddKey(const QKeySequence& keys, const std::function<void()>& action);
    void AddShortcuts();
    void AddReadingKeys();
    // The page's own drawing widget was added: watched for the wheel, the focus and its cursor.
    void WatchDrawing(QWidget& widget);
    void AddRefresh();
    void Refresh();
    void PlaceFindBar();
    void PlaceOverlays();
    FindBar& Find();
    // Sets the zoom the user chose and remembers it for the site shown.
    void ChooseZoom(int percent);
    // Shows a site at the size chosen for it in this pane.
    void ApplyRememberedZoom(const QUrl& url);
    // The pane's name for the sizes kept: its window's and its own.
    QString PaneName() const;

    EngineContext& engine_;
    bool browserControls_;
    FindBar* findBar_ = nullptr;
    ZoomIndicator* zoomIndicator_ = nullptr;
    LoadingBubble* loadingBubble_ = nullptr;
    FocusFrame* focusFrame_;
    QString site_;
    int wheelTurn_ = 0;
};

#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <array>
#include <optional>

class QWebEngineView;

// What a pane shows over its page without moving anything in it: each placed by hand over the view and kept
// on top, the page's layout untouched. They sit beside the view in its parent, not inside it: the engine's
// view shows a screen reader its page alone, and what these say is to be read out too.
QWidget& OverlayParent(QWidget& view);
// The view's rectangle in the overlays' parent.
QRect ViewArea(QWidget& view);

// The size the text was just set to ("125%"), for a moment, at the top of the pane.
class ZoomIndicator final : public QLabel {
public:
    explicit ZoomIndicator(QWidget& view);
    void Show(int percent);
    void Place();

private:
    QWidget& view_;
    QTimer hideTimer_;
};

// A load that takes longer than a moment: the stage it reached in a small bubble at the pane's lower left,
// and the busy cursor over the pane, until it ends. Fast loads show neither.
class LoadingBubble final : public QLabel {
public:
    explicit LoadingBubble(QWebEngineView& view);
    // The page's own drawing widget, whose cursor the page sets: it shows the busy cursor while it lasts.
    void WatchCursorOf(QWidget& widget);
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Started();
    void Progress(int percent);
    void Ended();
    void Update();
    void SetBusy(bool busy);

    QWebEngineView& view_;
    QTimer tick_;
    QElapsedTimer since_;
    QUrl url_;
    bool loading_ = false;
    bool answered_ = false;
    bool busy_ = false;
    QList<QWidget*> cursorWidgets_;
};

// A frame round the pane while it holds the focus that the keyboard brought (F6, Tab), so the user sees
// where the focus went; a click or the focus leaving takes it away. Its edges are made when it first shows.
class FocusFrame final : public QObject {
public:
    explicit FocusFrame(QWidget& view);
    // Watches the widget that takes the pane's focus.
    void Watch(QWidget& widget);
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetShown(bool shown);
    void MakeEdges();

    QWidget& view_;
    std::array<QWidget*, 4> edges_{};
    bool shown_ = false;
};

/*
 * A web view for one pane: keys, Ctrl with the wheel, and a context menu for history, reload,
 * zoom, find and print, with the zoom of each host remembered under the pane's name. Browser
 * controls add history, stop, print and opening links in a new window; reload, zoom and find keys
 * are added in every pane. The engine's drawing widget is recognised only after it is added as a
 * child, and only then gets the wheel filter, the focus frame and the loading bubble's cursor
 * watch. The find bar, zoom indicator and loading bubble are made on first use, and every overlay
 * is placed again on each move or resize.
 */
#include "platform/webengine/PaneView.h"

#include "platform/basics/ZoomLevels.h"
#include "platform/browser/Schemes.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/FindBar.h"
#include "platform/webengine/PaneOverlays.h"
#include "platform/webengine/Printing.h"
#include "platform/webengine/ZoomMemory.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Dialogs.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWheelEvent>

// The focus frame is made at once because PlaceOverlays calls it without checking for null.
PaneView::PaneView(EngineContext& engine, bool browserControls, QWidget* parent)
    : QWebEngineView(parent), engine_(engine), browserControls_(browserControls),
      focusFrame_(new FocusFrame(*this)) {
    if (browserControls_) {
        AddShortcuts();
    }
    AddReadingKeys();
    // Each site shows at the size chosen for it in this pane, from the moment its document is committed.
    connect(this, &QWebEngineView::urlChanged, this, &PaneView::ApplyRememberedZoom);
    AddRefresh();
}

void PaneView::AddRefresh() {
    // Every pane reloads in place, browser controls or not, as the system's browser control did: a login made
    // in one pane reaches the others' pages only once they load again.
    AddKey(QKeySequence(Qt::Key_F5), [this] { Refresh(); });
}

void PaneView::Refresh() {
    page()->triggerAction(QWebEnginePage::Reload);
}

void PaneView::childEvent(QChildEvent* event) {
    QWebEngineView::childEvent(event);
    // The engine's drawing widget makes its window once it is built, after it was added here.
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
        // Both steps wait for a zero timer so they run after the new child has finished building.
        QTimer::singleShot(0, this, [] { accessibility::NameDrawingWindows(); });
        // Known once it is built: the engine's drawing widget is the one that takes the view's focus.
        QTimer::singleShot(0, this,
                           [this, widget = QPointer<QWidget>(static_cast<QWidget*>(event->child()))] {
                               // The QPointer turns a child removed before the timer fires into a
                               // skip.
                               if (widget && (widget == focusProxy() || widget->inherits("QQuickWidget"))) {
                                   WatchDrawing(*widget);
                               }
                           });
    }
}

void PaneView::WatchDrawing(QWidget& widget) {
    widget.installEventFilter(this);
    focusFrame_->Watch(widget);
    // The bubble needs a page to follow and is made once; each later drawing widget is only added
    // to its cursor list.
    if (!loadingBubble_ && page()) {
        loadingBubble_ = new LoadingBubble(*this);
    }
    if (loadingBubble_) {
        loadingBubble_->WatchCursorOf(widget);
    }
}

bool PaneView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The turn left over is kept between events: a touchpad sending 40, 40 and 50 reaches 130
        // on the third, zooms in once and keeps 10. Returning true keeps the page from scrolling
        // as well.
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A notch of a wheel is one step; a touchpad's many small turns add up to one.
            constexpr int kNotch = 120;
            wheelTurn_ += wheel->angleDelta().y();
            for (; wheelTurn_ >= kNotch; wheelTurn_ -= kNotch) {
                ZoomIn();
            }
            for (; wheelTurn_ <= -kNotch; wheelTurn_ += kNotch) {
                ZoomOut();
            }
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

void PaneView::AddKey(const QKeySequence& keys, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, this);
    // A shortcut fires only while focus is in this view or its children, so the same keys in two
    // panes do not clash.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
}

void PaneView::AddShortcuts() {
    AddKey(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { page()->triggerAction(QWebEnginePage::Back); });
    AddKey(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { page()->triggerAction(QWebEnginePage::Forward); });
    // Escape closes an open find bar first and stops the load only when there is none.
    AddKey(QKeySequence(Qt::Key_Escape), [this] {
        if (findBar_ && findBar_->isVisible()) {
            findBar_->Close();
        } else {
            page()->triggerAction(QWebEnginePage::Stop);
        }
    });
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintPage(); });
}

void PaneView::AddReadingKeys() {
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomIn(); });
    // Ctrl+= is taken as well as Ctrl+Plus, since on common layouts the plus sign shares the
    // equals key.
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomOut(); });
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomReset(); });
    AddKey(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFindBar(); });
    // F3 and Shift+F3 go through Find(), so they make the find bar if it does not exist yet.
    AddKey(QKeySequence(Qt::Key_F3), [this] { Find().Step(true); });
    AddKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { Find().Step(false); });
}

int PaneView::ZoomPercent() const {
    // A factor of 1.25 gives 125; rounding hides floating error from the stored factor.
    return qRound(zoomFactor() * 100);
}
void PaneView::ZoomIn() {
    ChooseZoom(zoom::Larger(ZoomPercent()));
}
void PaneView::ZoomOut() {
    ChooseZoom(zoom::Smaller(ZoomPercent()));
}
void PaneView::ZoomReset() {
    ChooseZoom(zoom::kNormal);
}

// The size is applied to every page; it is stored only when the current page has a host, and the
// indicator shows it either way.
void PaneView::ChooseZoom(int percent) {
    setZoomFactor(percent / 100.0);
    if (!site_.isEmpty()) {
        engine_.Zoom().Set(PaneName(), site_, percent);
    }
    if (!zoomIndicator_) {
        zoomIndicator_ = new ZoomIndicator(*this);
    }
    zoomIndicator_->Show(percent);
}

void PaneView::ApplyRememberedZoom(const QUrl& url) {
    const QString site = url.host();
    // A new page of the same host keeps the size the user chose there; a page with no host changes
    // neither the size nor site_.
    if (site.isEmpty() || site == site_) {
        return;
    }
    site_ = site;
    setZoomFactor(engine_.Zoom().Level(PaneName(), site_) / 100.0);
}

// A window named main and a parent named left give main.left; an unnamed parent gives view, and an
// unnamed window leaves only the pane's own part.
QString PaneView::PaneName() const {
    const QWidget* pane = parentWidget();
    const QString own = pane && !pane->objectName().isEmpty() ? pane->objectName() : QStringLiteral("view");
    const QString window = this->window()->objectName();
    return window.isEmpty() ? own : window + QLatin1Char('.') + own;
}
void PaneView::PrintPage() {
    // Pages that are not EnginePage are not printed by this key.
    if (auto* pagePrinting = qobject_cast<EnginePage*>(page())) {
        pagePrinting->Print(*this, false);
    }
}

void PaneView::OpenInNewWindow(const QUrl& url) {
    // Other schemes are ignored, and nothing loads when no window could be opened.
    if (schemes::IsWebAddress(url)) {
        if (EnginePage* page = engine_.OpenWindow()) {
            page->load(url);
        }
    }
}

FindBar& PaneView::Find() {
    if (!findBar_) {
        findBar_ = new FindBar(*this);
    }
    return *findBar_;
}

void PaneView::ShowFindBar() {
    Find().Open();
}

void PaneView::PlaceFindBar() {
    if (findBar_) {
        findBar_->Place();
    }
}

// The overlays live in the parent, so a move of the view shifts its area there even when the size
// is unchanged.
void PaneView::moveEvent(QMoveEvent* event) {
    QWebEngineView::moveEvent(event);
    PlaceOverlays();
}

void PaneView::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    PlaceOverlays();
}

void PaneView::PlaceOverlays() {
    PlaceFindBar();
    if (zoomIndicator_) {
        zoomIndicator_->Place();
    }
    focusFrame_->Place();
    if (loadingBubble_) {
        loadingBubble_->Place();
    }
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Without a request there is no link, and the empty address keeps the link entry out of the
    // menu.
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    FillContextMenu(menu, request ? request->linkUrl() : QUrl());
    menu.exec(event->globalPos());
}

void PaneView::FillContextMenu(QMenu& menu, const QUrl& link) {
    // Each action is connected with the view as context, so its handler is dropped with the view.
    const auto addAction = [&](const QString& text, auto handler, bool enabled = true) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    if (browserControls_) {
        // Back and forward stay in the menu but are disabled when history cannot go that way.
        addAction(
            QStringLiteral("后退"), [this] { page()->triggerAction(QWebEnginePage::Back); },
            history()->canGoBack());
        addAction(
            QStringLiteral("前进"), [this] { page()->triggerAction(QWebEnginePage::Forward); },
            history()->canGoForward());
        addAction(QStringLiteral("刷新"), [this] { Refresh(); });
        addAction(QStringLiteral("停止"), [this] { page()->triggerAction(QWebEnginePage::Stop); });
        menu.addSeparator();
    } else {
        addAction(QStringLiteral("刷新"), [this] { Refresh(); });
        menu.addSeparator();
    }
    addAction(
        QStringLiteral("复制"), [this] { page()->triggerAction(QWebEnginePage::Copy); }, hasSelection());
    if (browserControls_) {
        // Any valid link gets the entry, but it is enabled only for web addresses.
        if (link.isValid()) {
            // Offered for web pages alone: an engine page or a local file is nothing the program opens.
            addAction(
                QStringLiteral("在新窗口中打开链接"), [this, link] { OpenInNewWindow(link); },
                schemes::IsWebAddress(link));
        }
        menu.addSeparator();
        addAction(QStringLiteral("放大"), [this] { ZoomIn(); });
        addAction(QStringLiteral("缩小"), [this] { ZoomOut(); });
        addAction(QStringLiteral("实际大小"), [this] { ZoomReset(); });
        menu.addSeparator();
        addAction(QStringLiteral("查找…"), [this] { ShowFindBar(); });
        addAction(QStringLiteral("打印…"), [this] { PrintPage(); });
    }
}

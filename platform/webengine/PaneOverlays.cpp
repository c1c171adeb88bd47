/*
 * Lays widgets over a web view without entering its layout: a zoom label that hides itself after a
 * moment, a loading bubble with a busy cursor, and a frame of four edges for keyboard focus. Each
 * is parented to the view's parent when there is one, so ViewArea gives their rectangle in that
 * parent's coordinates, and each has a Place method that the view calls again whenever it moves or
 * resizes. The loading bubble follows the page's load signals and a steady tick, while the frame
 * follows focus and mouse events of the widgets it filters.
 */
#include "platform/webengine/PaneOverlays.h"

#include "platform/basics/LoadingStatus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// How long the zoom label stays after its last change; each Show starts the count again.
constexpr int kIndicatorMs = 1'500;
// While a load lasts, the bubble's text is worked out again ten times a second.
constexpr int kTickMs = 100;
// Thickness in pixels of each frame edge.
constexpr int kFrameWidth = 3;
// The engine reports a tenth as soon as a load starts; more means the server's answer began to arrive.
constexpr int kStartedPercent = 10;

// The bubble never takes clicks or focus, so the page under it still gets them, and it starts
// hidden until there is something to say.
void StyleBubble(QLabel& label) {
    label.setAttribute(Qt::WA_TransparentForMouseEvents);
    label.setFocusPolicy(Qt::NoFocus);
    label.setAutoFillBackground(true);
    label.setStyleSheet(QStringLiteral("QLabel{background:#f4f6f9;color:#222;border:1px solid #a9b2bf;"
                                       "padding:2px 6px;}"));
    label.hide();
}

} // namespace

// A view with no parent carries the overlays itself, as its own children.
QWidget& OverlayParent(QWidget& view) {
    return view.parentWidget() ? *view.parentWidget() : view;
}

// With a parent, geometry() is already in the parent's coordinates; without one the overlays are
// the view's children, so rect() from 0,0 fits.
QRect ViewArea(QWidget& view) {
    return view.parentWidget() ? view.geometry() : view.rect();
}

ZoomIndicator::ZoomIndicator(QWidget& view) : QLabel(&OverlayParent(view)), view_(view) {
    setObjectName(QStringLiteral("ZoomIndicator"));
    StyleBubble(*this);
    setAlignment(Qt::AlignCenter);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kIndicatorMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

// The size is fixed before Place because Place centres by width: a view 800 wide at x 0 and a
// label 60 wide give x 370, y 8.
void ZoomIndicator::Show(int percent) {
    setText(QStringLiteral("%1%").arg(percent));
    adjustSize();
    Place();
    show();
    raise();
    hideTimer_.start();
}

void ZoomIndicator::Place() {
    const QRect area = ViewArea(view_);
    move(area.x() + (area.width() - width()) / 2, area.y() + 8);
}

LoadingBubble::LoadingBubble(QWebEngineView& view) : QLabel(&OverlayParent(view)), view_(view) {
    setObjectName(QStringLiteral("LoadingBubble"));
    StyleBubble(*this);
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &LoadingBubble::Update);
    connect(view.page(), &QWebEnginePage::loadStarted, this, &LoadingBubble::Started);
    connect(view.page(), &QWebEnginePage::loadProgress, this, &LoadingBubble::Progress);
    connect(view.page(), &QWebEnginePage::loadFinished, this, &LoadingBubble::Ended);
}

// Dropping the pointer when the widget is destroyed keeps SetBusy from touching a deleted widget.
void LoadingBubble::WatchCursorOf(QWidget& widget) {
    cursorWidgets_.append(&widget);
    widget.installEventFilter(this);
    connect(&widget, &QObject::destroyed, this, [this, w = &widget] { cursorWidgets_.removeAll(w); });
}

// Nothing is shown here; the first tick decides, from the elapsed time, whether the bubble
// appears.
void LoadingBubble::Started() {
    loading_ = true;
    answered_ = false;
    url_ = view_.page()->requestedUrl();
    since_.start();
    tick_.start();
}

// Only counts while a load is under way; above the start value the server's answer has begun.
void LoadingBubble::Progress(int percent) {
    if (loading_ && percent > kStartedPercent) {
        answered_ = true;
    }
}

// Whether the load succeeded or failed, the bubble goes and the normal cursor returns at once.
void LoadingBubble::Ended() {
    loading_ = false;
    tick_.stop();
    hide();
    SetBusy(false);
}

// Empty text, from no load, a hidden view or the status text itself, hides the bubble and gives
// the cursor back.
void LoadingBubble::Update() {
    const QString text = loading_ && view_.isVisible()
                             ? loading_status::Text(since_.elapsed(), answered_, url_.host())
                             : QString();
    if (text.isEmpty()) {
        hide();
        SetBusy(false);
        return;
    }
    // Size and place are redone only when the text changed or the bubble was hidden, not on every
    // tick.
    if (text != this->text() || isHidden()) {
        setText(text);
        adjustSize();
        Place();
        show();
        raise();
    }
    SetBusy(true);
}

// Sits on the view's bottom edge: an area at y 0 and 600 high gives bottom 599, so a 20 high
// bubble starts at y 580; its width never exceeds the view's.
void LoadingBubble::Place() {
    const QRect area = ViewArea(view_);
    const int width = std::min(sizeHint().width(), area.width());
    setGeometry(area.x(), area.bottom() + 1 - sizeHint().height(), width, sizeHint().height());
}

// Skipping an unchanged state keeps each tick from setting the cursor again.
void LoadingBubble::SetBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    for (QWidget* widget : cursorWidgets_) {
        // The page sets its own cursor when it gets the chance again.
        widget->setCursor(busy ? QCursor(Qt::BusyCursor) : QCursor(Qt::ArrowCursor));
    }
}

// The event always goes on to the page; setting the cursor only when it is not busy stops the
// filter's own change from setting it again without end.
bool LoadingBubble::eventFilter(QObject* watched, QEvent* event) {
    // The page sets the cursor it wants as the pointer moves: while the load lasts the busy one stays.
    if (busy_ && event->type() == QEvent::CursorChange) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->cursor().shape() != Qt::BusyCursor) {
            widget->setCursor(Qt::BusyCursor);
        }
    }
    return false;
}

FocusFrame::FocusFrame(QWidget& view) : QObject(&view), view_(view) {}

// The edges take the view's highlight colour and let clicks through to the page beneath.
void FocusFrame::MakeEdges() {
    for (QWidget*& edge : edges_) {
        edge = new QWidget(&OverlayParent(view_));
        edge->setObjectName(QStringLiteral("FocusFrame"));
        edge->setAttribute(Qt::WA_TransparentForMouseEvents);
        edge->setFocusPolicy(Qt::NoFocus);
        edge->setAutoFillBackground(true);
        QPalette palette = edge->palette();
        palette.setColor(QPalette::Window, view_.palette().color(QPalette::Highlight));
        edge->setPalette(palette);
        edge->hide();
    }
}

void FocusFrame::Watch(QWidget& widget) {
    widget.installEventFilter(this);
}

void FocusFrame::Place() {
    // The four edges are made together, so a null first edge means none exist yet.
    if (!edges_[0]) {
        return;
    }
    const QRect area = ViewArea(view_);
    const int x = area.x();
    const int y = area.y();
    const int w = area.width();
    const int h = area.height();
    // Top, bottom, left, right: for an 800 by 600 area at 0,0 the bottom edge starts at y 597.
    edges_[0]->setGeometry(x, y, w, kFrameWidth);
    edges_[1]->setGeometry(x, y + h - kFrameWidth, w, kFrameWidth);
    edges_[2]->setGeometry(x, y, kFrameWidth, h);
    edges_[3]->setGeometry(x + w - kFrameWidth, y, kFrameWidth, h);
}

void FocusFrame::SetShown(bool shown) {
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    // Place runs before showing because edges just made have no geometry yet.
    if (shown && !edges_[0]) {
        MakeEdges();
    }
    Place();
    for (QWidget* edge : edges_) {
        edge->setVisible(shown);
        if (shown) {
            edge->raise();
        }
    }
}

bool FocusFrame::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    // Only focus brought by Tab, Backtab or a shortcut shows the frame; focus from a click or the
    // program hides it.
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        SetShown(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::ShortcutFocusReason);
        break;
    }
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
        SetShown(false);
        break;
    default:
        break;
    }
    return false;
}

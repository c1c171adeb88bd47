#include "platform/webengine/PopupBar.h"

#include "platform/browser/Schemes.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/PaneOverlays.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

PopupBar::PopupBar(QWidget& view, EnginePage& page, EngineContext& engine)
    : QFrame(&OverlayParent(view)), view_(view), engine_(engine) {
    setObjectName(QStringLiteral("PopupBar"));
    setAccessibleName(QStringLiteral("已阻止弹出窗口"));
    connect(&page, &EnginePage::PopupBlocked, this, &PopupBar::Blocked);
    connect(&page, &QWebEnginePage::loadStarted, this, [this] {
        count_ = 0;
        hide();
    });
    view_.installEventFilter(this);
    hide();
}

void PopupBar::MakeParts() {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf8, 0xd6));
    setPalette(colours);
    text_ = new QLabel(this);
    open_ = new QPushButton(QStringLiteral("打开弹出窗口"), this);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setAccessibleName(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->addWidget(text_, 1);
    layout->addWidget(open_);
    layout->addWidget(close);
    connect(open_, &QPushButton::clicked, this, &PopupBar::OpenLast);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}

bool PopupBar::eventFilter(QObject* watched, QEvent* event) {
    if (text_ && watched == &view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        Place();
    }
    return QFrame::eventFilter(watched, event);
}

void PopupBar::Place() {
    const QRect area = ViewArea(view_);
    setGeometry(area.x(), area.y(), area.width(), sizeHint().height());
}

void PopupBar::Blocked(const QUrl& url) {
    if (!schemes::IsWebAddress(url)) {
        return;
    }
    last_ = url;
    if (!text_) {
        MakeParts();
    }
    // A page that keeps asking is counted up to a point: past it the number says nothing more.
    count_ = std::min(count_ + 1, 9999);
    text_->setText(count_ == 1 ? QStringLiteral("此网页想打开一个弹出窗口，已被阻止。")
                               : QStringLiteral("此网页想打开 %1 个弹出窗口，已被阻止。").arg(count_));
    Place();
    show();
    raise();
}

void PopupBar::OpenLast() {
    hide();
    if (EnginePage* page = engine_.OpenWindow()) {
        page->LoadDecided(last_);
    }
}

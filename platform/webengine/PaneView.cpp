#include "platform/webengine/PaneView.h"

#include "platform/basics/Schemes.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/Printing.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Dialogs.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>

namespace {
constexpr double kZoomStep = 0.1;
constexpr double kZoomMin = 0.3;
constexpr double kZoomMax = 3.0;
} // namespace

PaneView::PaneView(EngineContext& engine, bool browserControls, QWidget* parent)
    : QWebEngineView(parent), engine_(engine), browserControls_(browserControls) {
    if (browserControls_) {
        AddShortcuts();
    }
    AddRefresh();
}

void PaneView::AddRefresh() {
    // Every pane reloads in place, browser controls or not, as the system's browser control did: a login made
    // in one pane reaches the others' pages only once they load again.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &PaneView::Refresh);
}

void PaneView::Refresh() {
    page()->triggerAction(QWebEnginePage::Reload);
}

void PaneView::childEvent(QChildEvent* event) {
    QWebEngineView::childEvent(event);
    // The engine's drawing widget makes its window once it is built, after it was added here.
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
        QTimer::singleShot(0, this, [] { accessibility::NameDrawingWindows(); });
    }
}

void PaneView::AddShortcuts() {
    const auto add = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { page()->triggerAction(QWebEnginePage::Back); });
    add(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { page()->triggerAction(QWebEnginePage::Forward); });
    add(QKeySequence(Qt::Key_Escape), [this] {
        if (findBar_ && findBar_->isVisible()) {
            findBar_->hide();
            page()->findText(QString());
            setFocus();
        } else {
            page()->triggerAction(QWebEnginePage::Stop);
        }
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomIn(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomOut(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomReset(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFindBar(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintPage(); });
}

void PaneView::ZoomIn() {
    setZoomFactor(std::min(kZoomMax, zoomFactor() + kZoomStep));
}
void PaneView::ZoomOut() {
    setZoomFactor(std::max(kZoomMin, zoomFactor() - kZoomStep));
}
void PaneView::ZoomReset() {
    setZoomFactor(1.0);
}
void PaneView::PrintPage() {
    if (auto* pagePrinting = qobject_cast<EnginePage*>(page())) {
        pagePrinting->Print(*this, false);
    }
}

void PaneView::OpenInNewWindow(const QUrl& url) {
    if (schemes::IsWebAddress(url)) {
        if (EnginePage* page = engine_.OpenWindow()) {
            page->load(url);
        }
    }
}

void PaneView::ShowFindBar() {
    if (!findBar_) {
        findBar_ = new QLineEdit(this);
        findBar_->setObjectName(QStringLiteral("FindBar"));
        findBar_->setPlaceholderText(QStringLiteral("查找（回车：下一个）"));
        findBar_->setClearButtonEnabled(true);
        connect(findBar_, &QLineEdit::returnPressed, this, [this] { page()->findText(findBar_->text()); });
        connect(findBar_, &QLineEdit::textChanged, this,
                [this](const QString& text) { page()->findText(text); });
    }
    PlaceFindBar();
    findBar_->show();
    findBar_->raise();
    findBar_->setFocus();
    findBar_->selectAll();
}

void PaneView::PlaceFindBar() {
    if (findBar_) {
        const int w = std::min(260, width() - 16);
        findBar_->setGeometry(width() - w - 8, 8, w, findBar_->sizeHint().height());
    }
}

void PaneView::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    PlaceFindBar();
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    FillContextMenu(menu, request ? request->linkUrl() : QUrl());
    menu.exec(event->globalPos());
}

void PaneView::FillContextMenu(QMenu& menu, const QUrl& link) {
    const auto addAction = [&](const QString& text, auto handler, bool enabled = true) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    if (browserControls_) {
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

#include "platform/webengine/FindBar.h"

#include "platform/webengine/PaneOverlays.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace {

QToolButton* Button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FindBar::FindBar(QWebEngineView& view)
    : QFrame(&OverlayParent(view)), view_(view), text_(new QLineEdit(this)), count_(new QLabel(this)) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("查找"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text_->setObjectName(QStringLiteral("FindText"));
    text_->setAccessibleName(QStringLiteral("查找内容"));
    text_->setPlaceholderText(QStringLiteral("查找"));
    text_->setClearButtonEnabled(true);
    text_->installEventFilter(this);
    count_->setObjectName(QStringLiteral("FindCount"));
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(QStringLiteral("第 888 项，共 888 项")));
    auto* previous = Button(QStringLiteral("▲"), QStringLiteral("上一个"), this);
    auto* next = Button(QStringLiteral("▼"), QStringLiteral("下一个"), this);
    auto* close = Button(QStringLiteral("✕"), QStringLiteral("关闭查找"), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(text_, 1);
    row->addWidget(count_);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(close);
    connect(previous, &QToolButton::clicked, this, [this] { Search(false); });
    connect(next, &QToolButton::clicked, this, [this] { Search(true); });
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    connect(text_, &QLineEdit::textChanged, this, [this] { Search(true); });
    connect(view_.page(), &QWebEnginePage::findTextFinished, this, &FindBar::ShowResult);
    hide();
}

void FindBar::Open() {
    Place();
    show();
    raise();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
    if (!text_->text().isEmpty()) {
        Search(true);
    }
}

void FindBar::Close() {
    hide();
    view_.page()->findText(QString());
    count_->clear();
    view_.setFocus(Qt::OtherFocusReason);
}

void FindBar::Step(bool forward) {
    if (isHidden() || text_->text().isEmpty()) {
        Open();
        return;
    }
    Search(forward);
}

void FindBar::Place() {
    const QRect area = ViewArea(view_);
    const int width = std::min(std::max(sizeHint().width(), 340), area.width() - 16);
    setGeometry(area.right() + 1 - width - 8, area.y() + 8, width, sizeHint().height());
}

void FindBar::Search(bool forward) {
    const QString text = text_->text();
    if (text.isEmpty()) {
        view_.page()->findText(QString());
        count_->clear();
        return;
    }
    view_.page()->findText(text, forward ? QWebEnginePage::FindFlags() : QWebEnginePage::FindBackward);
}

void FindBar::ShowResult(const QWebEngineFindTextResult& result) {
    if (isHidden() || text_->text().isEmpty()) {
        return;
    }
    // The engine counts the matches; the bar says where the current one stands among them.
    count_->setText(
        result.numberOfMatches() == 0
            ? QStringLiteral("找不到")
            : QStringLiteral("第 %1 项，共 %2 项").arg(result.activeMatch()).arg(result.numberOfMatches()));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            Search(!back);
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

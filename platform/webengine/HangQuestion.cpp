#include "platform/webengine/HangQuestion.h"

#include "platform/webengine/EngineLog.h"
#include "platform/webengine/HangWatch.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

HangQuestion::HangQuestion(QWebEnginePage& page, HangWatch& watch)
    : QObject(&page), page_(page), watch_(watch) {
    connect(&watch_, &HangWatch::Unanswered, this, &HangQuestion::Ask);
    connect(&watch_, &HangWatch::Answered, this, &HangQuestion::Close);
}

HangQuestion::~HangQuestion() {
    Close();
}

QString HangQuestion::Caption() {
    return QStringLiteral("页面无响应");
}

void HangQuestion::Ask() {
    QWidget* view = QWebEngineView::forPage(&page_);
    if (!view || !view->isVisible()) {
        // Nobody sees the page, so nobody is held up by it: it is given another while.
        qCInfo(lcEngine) << "a page nobody sees has not answered for a while:" << page_.url();
        watch_.KeepWaiting();
        return;
    }
    qCWarning(lcEngine) << "a page has not answered for a while; the user is asked:" << page_.url();
    Close();
    const QString name = page_.title().isEmpty() ? page_.url().host() : page_.title();
    auto* box = new QMessageBox(view->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(Caption());
    box->setIcon(QMessageBox::Warning);
    box->setText(
        QStringLiteral(
            "页面“%1”无响应。\n\n您可以等待它恢复响应，也可以停止该页面（页面上尚未提交的内容将会丢失）。")
            .arg(name.left(80)));
    QPushButton* wait = box->addButton(QStringLiteral("等待"), QMessageBox::RejectRole);
    QPushButton* stop = box->addButton(QStringLiteral("停止页面"), QMessageBox::DestructiveRole);
    // Waiting loses nothing: it is what Enter and Esc do.
    box->setDefaultButton(wait);
    box->setEscapeButton(wait);
    connect(box, &QMessageBox::finished, this, [this, box, stop] {
        if (box->clickedButton() == stop) {
            qCWarning(lcEngine) << "the user stopped a page that did not answer:" << page_.url();
            watch_.StopPage();
        } else {
            watch_.KeepWaiting();
        }
    });
    box_ = box;
    box->open();
}

void HangQuestion::Close() {
    if (box_) {
        QMessageBox* box = box_;
        box_.clear();
        box->disconnect(this);
        box->close();
    }
}

#include "info/U_About.h"

#include "info/ui_U_About.h"

#include "core/U_DBM.h"
#include "info/Maker.h"
#include "info/Pictures.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/SystemCalls.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

TAbout::TAbout(Services& services, Windows& windows)
    : Form(services), ui_(std::make_unique<Ui::TAbout>()), windows_(windows) {
    // The frame first: a change of the window's kind restyles every part it already holds.
    SetSystemMenuOnly();
    SetStayOnTop();
    ui_->setupUi(this);
    SetPosition(Position::MainFormCentre);
    SetDesignSize({493, 321}, true);
    ui_->Label2->setText(maker::Name() + QStringLiteral("出品，专注司法考试训练。"));
    ui_->Label8->setText(QStringLiteral("客服热线：010-5555-0199（工作日 9:00-17:00）"));
    ui_->Label7->installEventFilter(this);
    // The web-site line is a link for the keyboard and screen readers too: Tab reaches it, Enter or Space
    // opens it as a click does.
    accessibility::MarkLink(*ui_->Label7);
    QWidget::setTabOrder(ui_->Label7, ui_->Button1);
    Bind(ui_->Button1, &QPushButton::clicked, &TAbout::Button1Click);
    SetDefaultButton(ui_->Button1);
}

TAbout::~TAbout() = default;

void TAbout::PrepareFirstShow() {
    pictures::SetSidePictures(*ui_->Image1, *ui_->Image2);
}

void TAbout::FormShow() {
    const TDBM& dbm = *windows_.DBM;
    ui_->Label4->setText(QStringLiteral("授 权 商：") + ansi::ToWide(dbm.ReadDealerInfo("jxs")));
    ui_->Label5->setText(QStringLiteral("联系方式：") + ansi::ToWide(dbm.ReadDealerInfo("lxfs")));
    ui_->Label7->setText(QStringLiteral("网    站：") + ansi::ToWide(dbm.ReadDealerInfo("wz")));
    if (dbm.ReadConfig("wz") == maker::kHomePage) {
        ui_->Label8->setVisible(true);
    }
    FitLabelsToText();
}

void TAbout::FitLabelsToText() {
    // Each line is as wide as its text: the cream background ends with it, and the web-site line is a link
    // over its text only.
    for (QLabel* label :
         {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label7, ui_->Label8}) {
        label->adjustSize();
    }
}

bool TAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Label7) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            Guarded([this] { Label7MouseMove(); });
            break;
        case QEvent::Leave:
            Guarded([this] { Label7MouseLeave(); });
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                linkPressed_ = true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                Guarded([this] { Label7Click(); });
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // A click is a press and a release over the line: dragging off it first cancels, as with a
            // button.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && std::exchange(linkPressed_, false) &&
                ui_->Label7->rect().contains(mouse->position().toPoint())) {
                Guarded([this] { Label7Click(); });
            }
            break;
        }
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

void TAbout::Label7MouseMove() {
    ui_->Label7->setStyleSheet(QStringLiteral("color: #FF0000; text-decoration: underline;"));
    // The hand applies to the whole application, not only to the label.
    if (!handCursor_) {
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        handCursor_ = true;
    }
}

void TAbout::Label7MouseLeave() {
    ui_->Label7->setStyleSheet(QStringLiteral("color: #000080; text-decoration: none;"));
    if (handCursor_) {
        QGuiApplication::restoreOverrideCursor();
        handCursor_ = false;
    }
}

void TAbout::Label7Click() {
    services().sys.ShellOpen(windows_.DBM->ReadDealerInfo("xxjs"));
}

void TAbout::Button1Click() {
    Close();
}

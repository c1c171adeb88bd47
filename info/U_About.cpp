#include "info/U_About.h"

#include "core/U_DBM.h"
#include "info/Maker.h"
#include "info/Pictures.h"
#include "platform/SystemCalls.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <utility>

TAbout::TAbout(Services& services, Windows& windows) : Form(services), windows_(windows) {
    ui.setupUi(this);
    SetSystemMenuOnly();
    SetStayOnTop();
    SetPosition(Position::MainFormCentre);
    SetDesignSize({493, 321}, true);
    pictures::SetSidePictures(*ui.Image1, *ui.Image2);
    ui.Label2->setText(maker::Name() + QStringLiteral("出品，专注司法考试训练。"));
    ui.Label8->setText(QStringLiteral("客服热线：010-5555-0199（工作日 9:00-17:00）"));
    ui.Label7->installEventFilter(this);
    Bind(ui.Button1, &QPushButton::clicked, &TAbout::Button1Click);
}

void TAbout::FormShow() {
    const TDBM& dbm = *windows_.DBM;
    ui.Label4->setText(QStringLiteral("授 权 商：") + ansi::ToWide(dbm.ReadDealerInfo("jxs")));
    ui.Label5->setText(QStringLiteral("联系方式：") + ansi::ToWide(dbm.ReadDealerInfo("lxfs")));
    ui.Label7->setText(QStringLiteral("网    站：") + ansi::ToWide(dbm.ReadDealerInfo("wz")));
    if (dbm.ReadConfig("wz") == maker::kHomePage) {
        ui.Label8->setVisible(true);
    }
}

bool TAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Label7) {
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
        case QEvent::MouseButtonRelease: {
            // A click is a press and a release over the line: dragging off it first cancels, as with a
            // button.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && std::exchange(linkPressed_, false) &&
                ui.Label7->rect().contains(mouse->position().toPoint())) {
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
    ui.Label7->setStyleSheet(QStringLiteral("color: #FF0000; text-decoration: underline;"));
    // The hand applies to the whole application, not only to the label.
    if (!handCursor_) {
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        handCursor_ = true;
    }
}

void TAbout::Label7MouseLeave() {
    ui.Label7->setStyleSheet(QStringLiteral("color: #000080; text-decoration: none;"));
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

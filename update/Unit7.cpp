#include "update/Unit7.h"

#include "update/ui_Unit7.h"

#include "core/U_DBM.h"
#include "platform/widgets/Dialogs.h"
#include "upgrade/Upgrade.h"

#include <QCoreApplication>
#include <QPalette>

TForm7::TForm7(Services& services, Windows& windows)
    : Form(services), ui_(std::make_unique<Ui::TForm7>()), windows_(windows),
      IdHTTP1_(services.makeHttpClient()) {
    // The frame first: a change of the window's kind restyles every part it already holds.
    SetSystemMenuOnly();
    SetStayOnTop();
    ui_->setupUi(this);
    SetPosition(Position::MainFormCentre);
    SetDesignSize({570, 86}, true);
    ui_->Panel1->setBackgroundRole(QPalette::Light);

    Bind(ui_->Button1, &QPushButton::clicked, &TForm7::Button1Click);
    SetDefaultButton(ui_->Button1);
    IdHTTP1_->OnWorkBegin = [this](std::int64_t total) { Guarded([&] { IdHTTP1WorkBegin(total); }); };
    IdHTTP1_->OnWork = [this](std::int64_t count) { Guarded([&] { IdHTTP1Work(count); }); };
}

TForm7::~TForm7() = default;

void TForm7::PrepareFirstShow() {
    // Sized to its text in its own font, whatever the system draws 宋体 with.
    ui_->Label6->adjustSize();
}

void TForm7::FormShow() {
    ui_->Button1->setEnabled(true);
    ui_->Label1->setText(QStringLiteral("当前版本: ") + ansi::ToWide(windows_.DBM->InstalledVersion()));
}

void TForm7::Button1Click() {
    // Shown again while its check still waits, the window lets the button be pressed; that check goes on
    // and answers for both.
    const RequestUnderWay checking(checking_);
    if (!checking.Started()) {
        return;
    }
    ui_->Button1->setEnabled(false);
    ui_->Button1->setText(QStringLiteral("正在升级"));
    QCoreApplication::processEvents();
    switch (upgrade::CheckAndHandOver(*IdHTTP1_, windows_, services())) {
    case upgrade::Outcome::HandedOver:
        return;
    case upgrade::Outcome::Current:
        services().dialogs.ShowMessage(QStringLiteral("已经是新版本了！"));
        break;
    case upgrade::Outcome::UpgraderNotStarted:
        break;
    }
    Close();
}

void TForm7::IdHTTP1WorkBegin(std::int64_t expectedTotal) {
    ui_->ProgressBar1->setMaximum(static_cast<int>(std::min<std::int64_t>(expectedTotal, INT32_MAX)));
    ui_->ProgressBar1->setMinimum(0);
    ui_->ProgressBar1->setValue(0);
}

void TForm7::IdHTTP1Work(std::int64_t count) {
    ui_->ProgressBar1->setValue(static_cast<int>(std::min<std::int64_t>(count, INT32_MAX)));
}

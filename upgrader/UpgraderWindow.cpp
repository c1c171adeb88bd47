/*
 * Shows an UpgradeRun in a window. Its Report callbacks write the progress bar and status line,
 * and after a failure the window shows the message along with the retry and continue buttons.
 * Success, Continue and closing after a failure all go through Finish, which starts the installed
 * program and quits the application. Closing is refused while the run is going.
 */
#include "upgrader/UpgraderWindow.h"

#include "platform/widgets/Errors.h"
#include "ui_UpgraderWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace upgrader {

namespace {

constexpr char kPackageName[] = "zarnik";

} // namespace

// run_ may read installation_ because installation_ is declared, and so constructed, before it.
// The failure and success callbacks run guarded, so an exception in them reaches the error box.
UpgraderWindow::UpgraderWindow(PackageService& service, Installation installation, UpgradeRun::Bounds bounds,
                               std::function<bool(bool)> startProgram)
    : ui_(std::make_unique<Ui::UpgraderWindow>()), installation_(std::move(installation)),
      startProgram_(std::move(startProgram)),
      run_(service, QString::fromLatin1(kPackageName), installation_.repositoryUri, bounds,
           UpgradeRun::Report{
               [this](int percent) { ui_->Progress->setValue(percent); },
               [this](const QString& text) { ui_->Status->setText(text); },
               [this](const Failure& failure) { RunGuarded(dialogs_, [&] { Failed(failure); }); },
               [this] { RunGuarded(dialogs_, [&] { Installed(); }); },
           }) {
    ui_->setupUi(this);
    connect(ui_->Retry, &QPushButton::clicked, this, [this] { RunGuarded(dialogs_, [&] { RetryClick(); }); });
    connect(ui_->Continue, &QPushButton::clicked, this,
            [this] { RunGuarded(dialogs_, [&] { ContinueClick(); }); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    ShowChoice(false);
}

UpgraderWindow::~UpgraderWindow() = default;

void UpgraderWindow::Start() {
    failed_ = false;
    ShowChoice(false);
    run_.Start();
}

void UpgraderWindow::ShowChoice(bool shown) {
    ui_->Retry->setVisible(shown);
    ui_->Continue->setVisible(shown);
    if (shown) {
        ui_->Retry->setFocus(Qt::OtherFocusReason);
    }
}

void UpgraderWindow::Failed(const Failure& failure) {
    failed_ = true;
    ui_->Progress->setValue(0);
    ui_->Status->setText(Message(failure, installation_.site));
    ShowChoice(true);
    adjustSize();
}

void UpgraderWindow::Installed() {
    Finish(false);
}

void UpgraderWindow::RetryClick() {
    if (!run_.Running()) {
        Start();
    }
}

void UpgraderWindow::ContinueClick() {
    Finish(true);
}

void UpgraderWindow::Finish(bool withoutCheck) {
    // Finish acts only once, even if both a close and a button reach it.
    if (finishing_) {
        return;
    }
    if (!startProgram_(withoutCheck)) {
        ui_->Status->setText(
            QStringLiteral("无法启动程序 %1/zarnik。请从开始菜单启动它。").arg(installation_.folder));
        // When the program cannot be started, the choices are taken away and finishing_ is set, so
        // closing the window only quits.
        failed_ = true;
        ShowChoice(false);
        finishing_ = true;
        return;
    }
    finishing_ = true;
    QCoreApplication::quit();
}

void UpgraderWindow::closeEvent(QCloseEvent* event) {
    // While the package manager works the window stays: stopping it half-way is not the user's gain.
    if (run_.Running()) {
        event->ignore();
        return;
    }
    event->accept();
    // Finish quits on its own when the program starts, and the quit below follows in either case.
    if (failed_ && !finishing_) {
        // Closed over a failure: the user goes on with the installed version.
        RunGuarded(dialogs_, [&] { Finish(true); });
    }
    QCoreApplication::quit();
}

} // namespace upgrader

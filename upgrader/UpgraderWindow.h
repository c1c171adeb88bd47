#pragma once

#include "platform/widgets/Dialogs.h"
#include "upgrader/Installation.h"
#include "upgrader/UpgradeRun.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class UpgraderWindow;
}

namespace upgrader {

// The upgrader's window (升级更新): the progress of the upgrade and its status line; after a failure, what
// happened and the two ways on, 重试 and 继续使用当前版本. Closed after a failure it goes on with the
// installed version; while the upgrade runs it stays.
class UpgraderWindow final : public QWidget {
    Q_OBJECT

public:
    // `startProgram(withoutCheck)` starts the program and says whether it started.
    UpgraderWindow(PackageService& service, Installation installation, UpgradeRun::Bounds bounds,
                   std::function<bool(bool withoutCheck)> startProgram);
    ~UpgraderWindow() override;

    void Start();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RetryClick();
    void ContinueClick();
    void Failed(const Failure& failure);
    void Installed();
    void ShowChoice(bool shown);
    void Finish(bool withoutCheck);

    std::unique_ptr<Ui::UpgraderWindow> ui_;
    // An exception that leaves a handler is shown in the error box, as in the program.
    QtDialogs dialogs_;
    Installation installation_;
    std::function<bool(bool)> startProgram_;
    UpgradeRun run_;
    bool failed_ = false;
    bool finishing_ = false;
};

} // namespace upgrader

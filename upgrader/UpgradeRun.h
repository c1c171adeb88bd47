#pragma once

#include "upgrader/Failure.h"
#include "upgrader/PackageService.h"

#include <QTimer>
#include <chrono>
#include <functional>

namespace upgrader {

// The upgrade itself: refresh the repositories, find the newer package, update it; each step a transaction of
// the package manager, its progress folded into one bar. Ends with `installed` or with `failed`; Start()
// again tries once more from the beginning.
class UpgradeRun {
public:
    struct Report {
        std::function<void(int percent)> progress;
        std::function<void(const QString& text)> status;
        std::function<void(const Failure& failure)> failed;
        std::function<void()> installed;
    };

    struct Bounds {
        // How long the upgrade waits for another package manager to let go of the lock.
        std::chrono::milliseconds lockWait{std::chrono::minutes(5)};
        // How long a transaction may go without a word before it counts as hung (not while the
        // administrator's password is being asked for: that wait is the user's).
        std::chrono::milliseconds silence{std::chrono::minutes(10)};
    };

    UpgradeRun(PackageService& service, QString packageName, QString repositoryUri, Bounds bounds,
               Report report);

    void Start();
    bool Running() const { return running_; }

private:
    struct Step {
        int from;
        int to;
        QString text;
    };
    PackageService::Events Track(const Step& step, std::function<void()> next);
    void Refresh();
    void FindUpdate();
    void Update(const QString& packageId);
    void Fail(const Failure& failure);

    PackageService& service_;
    const QString packageName_;
    const QString repositoryUri_;
    Report report_;
    QTimer lockTimer_;
    QTimer silenceTimer_;
    // Counts the transactions: the words of one given up on are not heard any more.
    unsigned transaction_ = 0;
    bool running_ = false;
    bool lockTimedOut_ = false;
    unsigned lastCode_ = 0;
    QString lastDetails_;
    bool sawError_ = false;
};

} // namespace upgrader

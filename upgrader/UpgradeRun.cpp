/*
 * Runs the upgrade as a chain of three transactions: refresh, search and update, each started by
 * the success callback of the one before. Track builds one step's events: it numbers the
 * transaction, scales its progress into the step's part of the bar and records its errors. Two
 * timers bound each step, one for the wait on another program's lock and one for silence. Every
 * step ends in next() or in Fail.
 */
#include "upgrader/UpgradeRun.h"

#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcUpgrader, "zarnik.upgrader")

namespace upgrader {

UpgradeRun::UpgradeRun(PackageService& service, QString packageName, QString repositoryUri, Bounds bounds,
                       Report report)
    : service_(service), packageName_(std::move(packageName)), repositoryUri_(std::move(repositoryUri)),
      report_(std::move(report)) {
    lockTimer_.setSingleShot(true);
    lockTimer_.setInterval(bounds.lockWait);
    // This timer only cancels. The run ends when the cancelled transaction finishes, and that
    // callback reports Locked because lockTimedOut_ is set.
    QObject::connect(&lockTimer_, &QTimer::timeout, &lockTimer_, [this] {
        lockTimedOut_ = true;
        service_.Cancel();
    });
    silenceTimer_.setSingleShot(true);
    silenceTimer_.setInterval(bounds.silence);
    QObject::connect(&silenceTimer_, &QTimer::timeout, &silenceTimer_, [this] {
        // A package manager that stopped answering may not answer a cancel either: the run ends here.
        ++transaction_;
        lockTimer_.stop();
        service_.Cancel();
        // After the lock wait ran out, the silence is the lock's: the user is told that another program holds
        // it.
        Fail({lockTimedOut_ ? Kind::Locked : Kind::Other,
              lockTimedOut_ ? lastDetails_ : QStringLiteral("软件包管理服务长时间没有响应")});
    });
}

void UpgradeRun::Start() {
    if (running_) {
        return;
    }
    running_ = true;
    report_.progress(0);
    Refresh();
}

PackageService::Events UpgradeRun::Track(const Step& step, std::function<void()> next) {
    const unsigned transaction = ++transaction_;
    // Whether a word belongs to the transaction under way; each one restarts the silence bound.
    const auto heard = [this, transaction] {
        if (transaction != transaction_) {
            return false;
        }
        silenceTimer_.start();
        return true;
    };
    silenceTimer_.start();
    // The record starts empty, so an error from the previous step cannot colour this one's
    // outcome.
    lockTimedOut_ = false;
    sawError_ = false;
    lastCode_ = 0;
    lastDetails_.clear();
    report_.status(step.text);
    PackageService::Events events;
    events.progress = [this, step, heard](int percent) {
        if (heard() && percent >= 0 && percent <= 100) {
            // Scales into the step's range. In the update step, 50 to 100, a value of 40 percent
            // shows as 50 + 50 * 40 / 100 = 70.
            report_.progress(step.from + (step.to - step.from) * percent / 100);
        }
    };
    events.status = [this, step, heard](unsigned status) {
        if (!heard()) {
            return;
        }
        if (status == PackageService::kStatusWaitingForAuth) {
            // heard() has just restarted the silence bound; it is stopped again so that a long
            // password prompt never counts as a hang.
            silenceTimer_.stop();
        }
        if (status == PackageService::kStatusWaitingForLock) {
            report_.status(QStringLiteral("另一个软件包管理程序正在运行，正在等它结束……"));
            // Started only once, so repeated waiting statuses do not extend the bound.
            if (!lockTimer_.isActive()) {
                lockTimer_.start();
            }
            return;
        }
        lockTimer_.stop();
        report_.status(status == PackageService::kStatusWaitingForAuth
                           ? QStringLiteral("正在等待管理员授权……")
                           : step.text);
    };
    events.error = [this, heard](unsigned code, const QString& details) {
        if (!heard()) {
            return;
        }
        qCWarning(lcUpgrader, "package manager error %u: %s", code, qUtf8Printable(details));
        sawError_ = true;
        lastCode_ = code;
        lastDetails_ = details;
    };
    events.finished = [this, heard, next = std::move(next)](unsigned exit) {
        if (!heard()) {
            return;
        }
        silenceTimer_.stop();
        lockTimer_.stop();
        // A cancel caused by the lock bound ends as Locked, whatever exit value the daemon gives.
        if (lockTimedOut_) {
            Fail({Kind::Locked, lastDetails_});
        } else if (exit == PackageService::kExitSuccess) {
            next();
        } else {
            Fail({sawError_ ? Classify(lastCode_, lastDetails_) : Kind::Other, lastDetails_});
        }
    };
    return events;
}

void UpgradeRun::Refresh() {
    auto events = Track({0, 40, QStringLiteral("正在读取软件更新源……")}, [this] { FindUpdate(); });
    // A refresh that failed for one of the system's other sources alone does not stop the maker's update.
    events.finished = [this, done = events.finished](unsigned exit) {
        if (exit != PackageService::kExitSuccess && !lockTimedOut_ && sawError_ &&
            ConcernsOtherRepository(lastDetails_, repositoryUri_) &&
            Classify(lastCode_, lastDetails_) != Kind::NotAuthorized) {
            qCWarning(lcUpgrader, "another repository could not be refreshed; going on");
            done(PackageService::kExitSuccess);
            return;
        }
        done(exit);
    };
    service_.RefreshCache(std::move(events));
}

void UpgradeRun::FindUpdate() {
    // Shared so that the package callback and the success callback see the same string after the
    // events are copied. The last matching package wins.
    auto found = std::make_shared<QString>();
    auto events = Track({40, 50, QStringLiteral("正在查找新版本……")}, [this, found] {
        if (found->isEmpty()) {
            Fail({Kind::NoNewer, {}});
        } else {
            Update(*found);
        }
    });
    events.package = [this, found, transaction = transaction_](unsigned, const QString& packageId) {
        // transaction is the number Track just assigned. A package id's first ';'-separated field
        // must equal the package name exactly.
        if (transaction == transaction_ && packageId.section(QLatin1Char(';'), 0, 0) == packageName_) {
            *found = packageId;
        }
    };
    service_.GetUpdates(std::move(events));
}

void UpgradeRun::Update(const QString& packageId) {
    // The second ';'-separated field of the package id, shown in the status text.
    const QString version = packageId.section(QLatin1Char(';'), 1, 1);
    auto events = Track({50, 100, QStringLiteral("正在安装新版本 %1……").arg(version)}, [this] {
        running_ = false;
        report_.progress(100);
        report_.status(QStringLiteral("新版本已安装，正在启动……"));
        report_.installed();
    });
    service_.UpdatePackages({packageId}, std::move(events));
}

void UpgradeRun::Fail(const Failure& failure) {
    running_ = false;
    silenceTimer_.stop();
    qCWarning(lcUpgrader, "upgrade failed: %s: %s", KindName(failure.kind), qUtf8Printable(failure.details));
    report_.failed(failure);
}

} // namespace upgrader

#include "tests/support/CaseNames.h"
#include "upgrader/Failure.h"
#include "upgrader/Installation.h"
#include "upgrader/UpgradeRun.h"
#include "upgrader/UpgraderWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace {

using upgrader::Failure;
using upgrader::Kind;
using upgrader::PackageService;

constexpr char kRepository[] = "http://127.0.0.1:8580/apt";
const upgrader::UpgradeRun::Bounds kBounds{std::chrono::seconds(1), std::chrono::seconds(5)};

// A package manager that plays a script: each transaction, in the order asked, reports what the test set.
class ScriptedPackages final : public PackageService {
public:
    struct Transaction {
        std::vector<std::pair<unsigned, QString>> packages; // info, package id
        unsigned errorCode = 0;
        QString errorDetails;
        bool waitsForLock = false; // reports the lock and ends only when cancelled
        bool silent = false;       // says nothing and never ends
    };
    std::deque<Transaction> script;
    QStringList asked;
    QStringList updated;
    bool cancelled = false;

    void RefreshCache(Events events) override { Play(QStringLiteral("refresh"), std::move(events)); }
    void GetUpdates(Events events) override { Play(QStringLiteral("updates"), std::move(events)); }
    void UpdatePackages(const QStringList& ids, Events events) override {
        updated = ids;
        Play(QStringLiteral("update"), std::move(events));
    }
    void Cancel() override {
        cancelled = true;
        if (pending_.finished) {
            auto events = std::move(pending_);
            pending_ = {};
            events.error(17, QStringLiteral("cancelled"));
            events.finished(3);
        }
    }

private:
    void Play(const QString& name, Events events) {
        asked << name;
        Transaction t = script.empty() ? Transaction{} : script.front();
        if (!script.empty()) {
            script.pop_front();
        }
        if (t.silent) {
            pending_ = std::move(events);
            return;
        }
        events.progress(50);
        if (t.waitsForLock) {
            events.status(kStatusWaitingForLock);
            pending_ = std::move(events);
            return;
        }
        for (const auto& [info, id] : t.packages) {
            events.package(info, id);
        }
        if (t.errorCode != 0) {
            events.error(t.errorCode, t.errorDetails);
        }
        events.progress(100);
        events.finished(t.errorCode != 0 ? kExitFailed : kExitSuccess);
    }
    Events pending_;
};

ScriptedPackages::Transaction Offering(std::vector<std::pair<unsigned, QString>> packages) {
    ScriptedPackages::Transaction t;
    t.packages = std::move(packages);
    return t;
}

const ScriptedPackages::Transaction kNewer =
    Offering({{5, QStringLiteral("libother;2;amd64;Debian")},
              {5, QStringLiteral("zarnik;1.1.0;amd64;Zarnik:stable")}});

struct Outcome {
    std::vector<int> progress;
    QStringList status;
    std::optional<Failure> failure;
    int failures = 0;
    bool installed = false;
};

class Upgrade : public ::testing::Test {
protected:
    upgrader::UpgradeRun::Report Recorder() {
        return {[this](int p) { outcome.progress.push_back(p); },
                [this](const QString& s) { outcome.status << s; },
                [this](const Failure& f) {
                    outcome.failure = f;
                    ++outcome.failures;
                },
                [this] { outcome.installed = true; }};
    }
    void RunUntilDone(upgrader::UpgradeRun& run) {
        run.Start();
        QElapsedTimer clock;
        clock.start();
        while (run.Running() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }
    ScriptedPackages packages;
    Outcome outcome;
};

TEST_F(Upgrade, RefreshesFindsTheNewerPackageAndUpdatesItAlone) {
    packages.script = {{}, kNewer, {}};
    upgrader::UpgradeRun run(packages, QStringLiteral("zarnik"), QString::fromLatin1(kRepository), kBounds,
                             Recorder());
    RunUntilDone(run);
    EXPECT_EQ(packages.asked,
              QStringList({QStringLiteral("refresh"), QStringLiteral("updates"), QStringLiteral("update")}));
    EXPECT_EQ(packages.updated, QStringList(QStringLiteral("zarnik;1.1.0;amd64;Zarnik:stable")));
    EXPECT_TRUE(outcome.installed);
    EXPECT_FALSE(outcome.failure);
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
    EXPECT_EQ(outcome.progress.back(), 100);
    EXPECT_TRUE(outcome.status.contains(QStringLiteral("正在安装新版本 1.1.0……")));
}

struct FailureCase {
    const char* name;
    std::deque<ScriptedPackages::Transaction> script;
    Kind kind;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class UpgradeFailure : public Upgrade, public ::testing::WithParamInterface<FailureCase> {};

ScriptedPackages::Transaction Error(unsigned code, const char* details) {
    ScriptedPackages::Transaction t;
    t.errorCode = code;
    t.errorDetails = QString::fromUtf8(details);
    return t;
}

TEST_P(UpgradeFailure, IsNamedAndNothingIsInstalled) {
    packages.script = GetParam().script;
    upgrader::UpgradeRun run(packages, QStringLiteral("zarnik"), QString::fromLatin1(kRepository), kBounds,
                             Recorder());
    RunUntilDone(run);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, GetParam().kind);
    EXPECT_FALSE(outcome.installed);
    EXPECT_FALSE(run.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeFailure,
    ::testing::Values(
        FailureCase{"no package manager",
                    {Error(upgrader::kNoPackageManagerCode, "The name is not activatable")},
                    Kind::NoPackageManager},
        FailureCase{"repository unreachable",
                    {Error(64, "Failed to fetch http://127.0.0.1:8580/apt/dists/stable/InRelease  Could not "
                               "connect to 127.0.0.1:8580")},
                    Kind::Unreachable},
        FailureCase{
            "signature wrong",
            {Error(64, "GPG error: http://127.0.0.1:8580/apt stable InRelease: The following signatures "
                       "were invalid: BADSIG 7D0C81BD00EF1279")},
            Kind::Signature},
        FailureCase{"key missing",
                    {Error(5, "http://127.0.0.1:8580/apt stable InRelease: NO_PUBKEY 7D0C81BD00EF1279")},
                    Kind::Signature},
        FailureCase{
            "no newer package", {{}, Offering({{5, QStringLiteral("zarnik-data;2;all;x")}})}, Kind::NoNewer},
        FailureCase{"authorisation refused", {{}, kNewer, Error(48, "Not authorized")}, Kind::NotAuthorized},
        FailureCase{"lock held",
                    {{}, kNewer, Error(26, "Unable to lock the administration directory")},
                    Kind::Locked},
        FailureCase{
            "disk full",
            {{}, kNewer, Error(16, "E: You don't have enough free space in /var/cache/apt/archives/.")},
            Kind::DiskFull},
        FailureCase{"disk full while unpacking",
                    {{}, kNewer, Error(58, "dpkg: error processing archive: No space left on device")},
                    Kind::DiskFull},
        FailureCase{
            "unforeseen", {{}, kNewer, Error(56, "post-installation script returned 1")}, Kind::Other}),
    CaseName{});

TEST_F(Upgrade, ARefreshThatFailedOnlyForAnotherSourceGoesOn) {
    packages.script = {
        Error(64, "Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease"), kNewer, {}};
    upgrader::UpgradeRun run(packages, QStringLiteral("zarnik"), QStringLiteral("http://127.0.0.1:8580/apt/"),
                             kBounds, Recorder());
    RunUntilDone(run);
    EXPECT_TRUE(outcome.installed);
}

TEST_F(Upgrade, WaitsForAnotherPackageManagerUpToItsBoundSayingSo) {
    ScriptedPackages::Transaction locked;
    locked.waitsForLock = true;
    packages.script = {{}, kNewer, locked};
    upgrader::UpgradeRun run(packages, QStringLiteral("zarnik"), QString::fromLatin1(kRepository),
                             {std::chrono::milliseconds(50), std::chrono::seconds(5)}, Recorder());
    RunUntilDone(run);
    EXPECT_TRUE(packages.cancelled);
    EXPECT_TRUE(outcome.status.contains(QStringLiteral("另一个软件包管理程序正在运行，正在等它结束……")));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, Kind::Locked);
}

TEST_F(Upgrade, APackageManagerThatFallsSilentIsGivenUpOnAndNotHeardAfterwards) {
    ScriptedPackages::Transaction silent;
    silent.silent = true;
    packages.script = {silent};
    upgrader::UpgradeRun run(packages, QStringLiteral("zarnik"), QString::fromLatin1(kRepository),
                             {std::chrono::seconds(1), std::chrono::milliseconds(50)}, Recorder());
    RunUntilDone(run);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->details, QStringLiteral("软件包管理服务长时间没有响应"));
    EXPECT_TRUE(packages.cancelled); // the cancel reached it: its late end is not heard as another outcome
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(packages.asked, QStringList(QStringLiteral("refresh")));
    EXPECT_FALSE(outcome.installed);
}

TEST(UpgradeMessage, SaysWhatToDoWithTheSiteAndThatTheVersionIsIntact) {
    EXPECT_EQ(upgrader::Message({Kind::Unreachable, {}}, QStringLiteral(" http://www.zarnik.test/ ")),
              QStringLiteral("无法连接软件的更新源。请检查网络连接后重试。也可以到 http://www.zarnik.test/ "
                             "下载新版本。当前版本没有改变，可以继续使用。"));
    EXPECT_EQ(upgrader::Message({Kind::Other, QStringLiteral("dpkg 出错")}, {}),
              QStringLiteral("升级没有完成：dpkg 出错。请重试。当前版本没有改变，可以继续使用。"));
}

TEST(UpgradeSource, TheFirstAddressOfTheSourceFile) {
    EXPECT_EQ(
        upgrader::FirstUri(QStringLiteral("Types: deb\nURIs:  http://a/apt http://b/apt\nSuites: stable\n")),
        QStringLiteral("http://a/apt"));
    EXPECT_EQ(upgrader::FirstUri(QStringLiteral("Types: deb\n")), QString());
}

class UpgraderWindowTest : public Upgrade {
protected:
    upgrader::Installation installation{QStringLiteral("/opt/zarnik"),
                                        QStringLiteral("http://www.zarnik.test/"),
                                        QString::fromLatin1(kRepository)};
    std::vector<bool> started; // withoutCheck of each start
    upgrader::UpgraderWindow window{packages, installation, kBounds, [this](bool off) {
                                        started.push_back(off);
                                        return true;
                                    }};
    QLabel& Status() { return *window.findChild<QLabel*>(QStringLiteral("Status")); }
    QPushButton& Button(const char* name) {
        return *window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(UpgraderWindowTest, AFailureOffersRetryAndTheInstalledVersionWithoutTheCheck) {
    packages.script = {Error(upgrader::kNoPackageManagerCode, "no daemon")};
    window.show();
    window.Start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("升级更新"));
    EXPECT_TRUE(Status().text().startsWith(QStringLiteral("这台电脑上没有软件包管理服务")));
    EXPECT_TRUE(Status().text().contains(QStringLiteral("http://www.zarnik.test/")));
    ASSERT_TRUE(Button("Retry").isVisible());
    ASSERT_TRUE(Button("Continue").isVisible());

    packages.script = {{}, {}};
    Button("Retry").click();
    EXPECT_TRUE(Status().text().startsWith(QStringLiteral("软件更新源中还没有比当前版本更新的软件包")));
    EXPECT_TRUE(started.empty());
    Button("Continue").click();
    EXPECT_EQ(started, std::vector<bool>{true});
}

TEST_F(UpgraderWindowTest, OnceInstalledStartsTheNewProgramWithItsCheck) {
    packages.script = {{}, kNewer, {}};
    window.show();
    window.Start();
    EXPECT_EQ(started, std::vector<bool>{false});
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("Progress"))->value(), 100);
}

TEST_F(UpgraderWindowTest, ClosedOverAFailureGoesOnWithTheInstalledVersionAndStaysWhileRunning) {
    ScriptedPackages::Transaction locked;
    locked.waitsForLock = true;
    packages.script = {locked};
    window.show();
    window.Start();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(started.empty());
    packages.Cancel();
    ASSERT_TRUE(Button("Continue").isVisible());
    window.close();
    EXPECT_EQ(started, std::vector<bool>{true});
}

} // namespace

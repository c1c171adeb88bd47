#include "resources/Skin.h"
#include "tests/support/TestApp.h"
#include "tests/support/Widgets.h"
#include "upgrade/Upgrade.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ZARNIK_TIKU_HOST", "tiku.test");
        qputenv("ZARNIK_VERSION_HOST", "version.test");
        app.WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\npro=2.0\r\n"));
        app.MainHttp().answers.push_back({true, "2.0"});
        form().Show();
        app.log.entries.clear();
    }
    TForm10& form() { return *app.form10; }
    void TickAt(int ms) {
        app.sys.now = form().CountdownStart.addMSecs(ms);
        form().Timer1Timer();
    }
    QStringList Gets() const { return app.log.entries.filter(QStringLiteral("GET ")); }

    TestApp app;
};

TEST_F(VersionCheck, CountdownChecksOnceWhenTwentySecondsRemain) {
    for (int ms : {1000, 5000, 8900}) {
        TickAt(ms);
    }
    EXPECT_EQ(Child<QLineEdit>(form(), "Edit4")->text(), QStringLiteral("0:00:21")); // 21.1 s left
    EXPECT_TRUE(Gets().isEmpty());
    app.MainHttp().answers.push_back({true, "2.0"});
    TickAt(9'100); // 20.9 s left: the shown text reads twenty
    EXPECT_EQ(Child<QLineEdit>(form(), "Edit4")->text(), QStringLiteral("0:00:20"));
    EXPECT_EQ(Gets(), QStringList(QStringLiteral("GET http://version.test/sikao/down/pro/zarnik.asp")));
    EXPECT_FALSE(form().Timer1.isActive());
    EXPECT_FALSE(Child<QLineEdit>(form(), "Edit4")->isVisibleTo(&form()));
}

TEST_F(VersionCheck, ASkippedTwentyIsMetOnTheWayUp) {
    TickAt(8'500);  // 0:00:21
    TickAt(11'200); // 0:00:18
    TickAt(40'000); // 0:00:10 past zero
    EXPECT_EQ(Child<QLineEdit>(form(), "Edit4")->text(), QStringLiteral("0:00:10"));
    EXPECT_TRUE(Gets().isEmpty());
    app.MainHttp().answers.push_back({true, "2.0"});
    TickAt(50'300); // 20.3 s past zero
    EXPECT_EQ(Child<QLineEdit>(form(), "Edit4")->text(), QStringLiteral("0:00:20"));
    EXPECT_EQ(Gets().size(), 1);
}

TEST_F(VersionCheck, NewerVersionAtTheTenSecondMarkHandsOverAndCloses) {
    app.MainHttp().answers.push_back({true, "2.0\r\n"}); // anything but the exact text is newer
    EXPECT_THROW(TickAt(10'000), ProcessEnded);
    EXPECT_EQ(
        app.log.entries,
        QStringList({QStringLiteral("GET http://version.test/sikao/down/pro/zarnik.asp"),
                     QStringLiteral("message 有新版本，请升级！"), QStringLiteral("start Upgrading.exe"),
                     QStringLiteral("animate TForm10 900"), QStringLiteral("exit 0")}));
}

TEST_F(VersionCheck, AutomaticFailuresAreSilent) {
    for (const char* failure :
         {"Socket Error # 10061\r\nConnection refused.", "HTTP/1.1 302 Found", "Connect timed out."}) {
        app.MainHttp().answers.push_back({false, failure});
        form().CheckForUpdate();
    }
    EXPECT_EQ(app.log.entries.filter(QStringLiteral("GET ")).size(), 3);
    EXPECT_EQ(app.log.entries.size(), 3);
}

TEST_F(VersionCheck, TheTenSecondCheckWhileTheShowingsCheckWaitsIsSkippedQuietly) {
    form().Hide();
    app.log.entries.clear();
    app.MainHttp().answers.push_back({true, "2.0"});
    // The showing's check waits for its answer while the countdown reaches the ten-second mark.
    app.MainHttp().duringRequest = [this] {
        app.MainHttp().duringRequest = nullptr;
        TickAt(10'000);
    };
    form().Show();
    EXPECT_EQ(Gets().size(), 1);
    EXPECT_TRUE(app.log.entries.filter(QStringLiteral("error")).isEmpty());
    EXPECT_FALSE(form().Timer1.isActive());
}

TEST_F(VersionCheck, ChoosingUpdateSwitchesTheAutomaticCheckOffForGood) {
    Child<QAction>(form(), "N4")->trigger();
    EXPECT_EQ(app.Shared().ManualUpdateChosen, "1");
    EXPECT_TRUE(app.form7->isVisible());
    EXPECT_EQ(Child<QLabel>(app.form7, "Label1")->text(), QStringLiteral("当前版本: 2.0"));
    const auto* label6 = Child<QLabel>(app.form7, "Label6");
    EXPECT_EQ(label6->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(label6->font().pixelSize(), 13);
    EXPECT_EQ(label6->size(), label6->sizeHint());
    EXPECT_EQ(label6->pos(), QPoint(8, 13));
    form().Hide();
    form().Show();
    TickAt(10'000);
    TickAt(50'000);
    EXPECT_TRUE(Gets().isEmpty());
}

TEST_F(VersionCheck, UpdateWindowSaysWhenTheVersionIsCurrentAndHides) {
    app.form7->Show();
    app.UpdateHttp().answers.push_back({true, "2.0"});
    Child<QPushButton>(app.form7, "Button1")->click();
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("message 已经是新版本了！"));
    EXPECT_FALSE(app.form7->isVisible());
    EXPECT_EQ(Child<QPushButton>(app.form7, "Button1")->text(), QStringLiteral("正在升级"));
}

TEST_F(VersionCheck, UpdateWindowFailureShowsTheErrorAndKeepsTheButtonDisabledUntilShownAgain) {
    app.form7->Show();
    app.UpdateHttp().answers.push_back({false, "HTTP/1.1 404 Not Found"});
    Child<QPushButton>(app.form7, "Button1")->click();
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("error HTTP/1.1 404 Not Found."));
    EXPECT_FALSE(Child<QPushButton>(app.form7, "Button1")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(app.form7, "Button1")->text(), QStringLiteral("正在升级"));
    app.form7->Close();
    app.form7->Show();
    EXPECT_TRUE(Child<QPushButton>(app.form7, "Button1")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(app.form7, "Button1")->text(), QStringLiteral("正在升级"));
}

TEST_F(VersionCheck, UpdateButtonPressedAgainWhileItsCheckWaitsDoesNothing) {
    app.form7->Show();
    auto* button = Child<QPushButton>(app.form7, "Button1");
    app.UpdateHttp().answers.push_back({true, "2.0"});
    // Closed and shown again while the check waits: showing enables the button, and it is pressed.
    app.UpdateHttp().duringRequest = [&] {
        app.UpdateHttp().duringRequest = nullptr;
        app.form7->Close();
        app.form7->Show();
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(button->isEnabled());
    };
    button->click();
    EXPECT_EQ(app.log.entries,
              QStringList({QStringLiteral("GET http://version.test/sikao/down/pro/zarnik.asp"),
                           QStringLiteral("message 已经是新版本了！")}));
}

TEST_F(VersionCheck, UpdateWindowWithANewerVersionHandsOver) {
    Child<QAction>(form(), "N4")->trigger();
    app.UpdateHttp().answers.push_back({true, "3.0"});
    Child<QPushButton>(app.form7, "Button1")->click();
    EXPECT_EQ(
        app.log.entries.mid(1),
        QStringList({QStringLiteral("message 有新版本，请升级！"), QStringLiteral("start Upgrading.exe"),
                     QStringLiteral("animate TForm10 900"), QStringLiteral("exit 0")}));
}

// An upgrader that cannot be started leaves the user where the new version is, and the program running.
TEST_F(VersionCheck, AnUpgraderThatCannotStartIsSaidWithTheSiteAndTheProgramGoesOn) {
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\npro=2.0\r\nwz=http://www.zarnik.test/\r\n"));
    app.sys.programsStart = false;
    const QString notStarted = QStringLiteral(
        "message 无法启动升级程序。请到 http://www.zarnik.test/ 下载新版本并安装；现在继续使用当前版本。");
    form().Hide();
    app.log.entries.clear();
    app.MainHttp().answers.push_back({true, "3.0"});
    form().Show();
    EXPECT_EQ(app.log.entries.mid(3),
              QStringList({QStringLiteral("GET http://version.test/sikao/down/pro/zarnik.asp"),
                           QStringLiteral("message 有新版本，请升级！"),
                           QStringLiteral("start Upgrading.exe failed"), notStarted}));
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(form().Timer1.isActive()); // told once: the ten-second check does not say it again

    // The update window: no "已经是新版本了！" after it.
    Child<QAction>(form(), "N4")->trigger();
    app.log.entries.clear();
    app.UpdateHttp().answers.push_back({true, "3.0"});
    Child<QPushButton>(app.form7, "Button1")->click();
    EXPECT_EQ(app.log.entries.mid(1),
              QStringList({QStringLiteral("message 有新版本，请升级！"),
                           QStringLiteral("start Upgrading.exe failed"), notStarted}));
    EXPECT_FALSE(app.form7->isVisible());
    EXPECT_TRUE(form().isVisible());
}

TEST_F(VersionCheck, TheMainWindowClosedWhileTheNewVersionIsAnnouncedStillStartsTheUpgrader) {
    form().Hide();
    app.log.entries.clear();
    app.MainHttp().answers.push_back({true, "3.0"});
    app.dialogs.whileOpen = [this] {
        app.dialogs.whileOpen = nullptr;
        form().Close(); // as the close box does; the process ends in it
    };
    form().Show();
    EXPECT_EQ(app.log.entries.mid(4),
              QStringList({QStringLiteral("message 有新版本，请升级！"),
                           QStringLiteral("start Upgrading.exe"), QStringLiteral("exit 0")}));
}

TEST(CheckSwitch, OnlyOffSwitchesTheCheckOffAndTheSwitchIsNotPassedOn) {
    for (const auto& [value, off] : {std::pair{"off", true}, {"0", false}, {"", false}}) {
        qputenv(upgrade::kCheckSwitch, value);
        EXPECT_EQ(upgrade::TakeCheckSwitchedOff(), off) << value;
        EXPECT_FALSE(qEnvironmentVariableIsSet(upgrade::kCheckSwitch));
    }
    EXPECT_FALSE(upgrade::TakeCheckSwitchedOff());
}

TEST_F(VersionCheck, UpdatePanelKeepsTheButtonHighlightColourUnderTheSkin) {
    // The skin colours the main window's panels; the update window's panel keeps its designed colour.
    skin::Apply(*qApp);
    app.form7->Show();
    auto* panel = Child<QFrame>(app.form7, "Panel1");
    const QImage picture = panel->grab().toImage();
    qApp->setStyleSheet(QString());
    EXPECT_EQ(picture.pixelColor(1, panel->height() - 2), panel->palette().color(QPalette::Light));
}

TEST_F(VersionCheck, ProgressBarFollowsTheClientsWorkEvents) {
    auto& bar = *Child<QProgressBar>(app.form7, "ProgressBar1");
    app.form7->IdHTTP1().OnWorkBegin(70'000);
    app.form7->IdHTTP1().OnWork(32'768);
    EXPECT_EQ(bar.maximum(), 70'000);
    EXPECT_EQ(bar.value(), 32'768);
    app.form7->IdHTTP1().OnWorkBegin(10);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.maximum(), 10);

    // A body of unknown length sets the maximum to 0: the bar shows empty, not Qt's "busy" animation.
    const auto look = [&] { return bar.grab().toImage(); };
    bar.setRange(0, 1);
    bar.setValue(0);
    const QImage empty = look();
    bar.setValue(1);
    const QImage full = look();
    app.form7->IdHTTP1().OnWorkBegin(0);
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(look(), empty);
    app.form7->IdHTTP1().OnWork(5'000);
    EXPECT_EQ(look(), empty);
    EXPECT_NE(empty, full);
}

} // namespace

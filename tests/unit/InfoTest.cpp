#include "info/Maker.h"
#include "tests/support/TestApp.h"
#include "tests/support/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class InfoWindows : public ::testing::Test {
protected:
    QStringList AboutLines() {
        app.about->Close();
        app.about->Show();
        const auto* window = app.about;
        return {Child<QLabel>(window, "Label4")->text(), Child<QLabel>(window, "Label5")->text(),
                Child<QLabel>(window, "Label7")->text()};
    }
    TestApp app;
};

TEST_F(InfoWindows, AboutShowsTheResellerLinesWithTheirExactPrefixes) {
    app.WriteDealerInfo(
        QStringLiteral("[OLEDB5]\r\njxs=北方书店\r\nlxfs=010-5555-0123\r\nwz=http://dealer.example/\r\n"));
    EXPECT_EQ(AboutLines(),
              QStringList({QStringLiteral("授 权 商：北方书店"), QStringLiteral("联系方式：010-5555-0123"),
                           QStringLiteral("网    站：http://dealer.example/")}));
    app.WriteDealerInfo(QString());
    const QStringList empty{QStringLiteral("授 权 商："), QStringLiteral("联系方式："),
                            QStringLiteral("网    站：")};
    EXPECT_EQ(AboutLines(), empty);
    QFile::remove(app.Path(QStringLiteral("data/brevant.INI")));
    EXPECT_EQ(AboutLines(), empty);
}

TEST_F(InfoWindows, ServiceLineAppearsForTheMakersHomePageAndStays) {
    app.WriteConfig(
        QStringLiteral("[OLEDB5]\r\nwz=http://www.zarnik.example\r\n")); // no final slash: not equal
    AboutLines();
    EXPECT_FALSE(Child<QLabel>(app.about, "Label8")->isVisibleTo(app.about));
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\nwz=") + QLatin1String(maker::kHomePage));
    AboutLines();
    EXPECT_TRUE(Child<QLabel>(app.about, "Label8")->isVisibleTo(app.about));
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\nwz=http://other.example/"));
    AboutLines();
    EXPECT_TRUE(Child<QLabel>(app.about, "Label8")->isVisibleTo(app.about));
}

TEST_F(InfoWindows, WebSiteLineOpensXxjsAndBehavesLikeALink) {
    app.WriteDealerInfo(
        QStringLiteral("[OLEDB5]\r\nwz=http://shown.example/\r\nxxjs=http://opened.example/x\r\n"));
    AboutLines();
    app.about->Label7Click();
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("open http://opened.example/x"));
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\nwz=http://shown.example/\r\n"));
    app.about->Label7Click();
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("open "));

    app.about->Label7MouseMove();
    app.about->Label7MouseMove();
    EXPECT_TRUE(Child<QLabel>(app.about, "Label7")->styleSheet().contains(QStringLiteral("#FF0000")));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    app.about->Label7MouseLeave();
    EXPECT_TRUE(Child<QLabel>(app.about, "Label7")->styleSheet().contains(QStringLiteral("#000080")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(InfoWindows, PartnerWindowsCarryTheirTextsAndCloseWithTheButton) {
    EXPECT_EQ(app.dailishang->windowTitle(), QStringLiteral("代理商加盟"));
    EXPECT_EQ(Child<QLabel>(app.dailishang, "Label1")->text(), QStringLiteral("诚招全国代理商加入分销网络"));
    EXPECT_EQ(Child<QLabel>(app.jiameng, "Label1")->text(), QStringLiteral("诚招全国老师、专业人士合作"));
    EXPECT_EQ(Child<QLabel>(app.jiameng, "Label3")->text(),
              QStringLiteral("种考试软件，欢迎老师加盟，我们为您提供专业平台。"));
    EXPECT_TRUE(app.jiameng->windowTitle().contains(maker::ProductName()));
    app.jiameng->Show();
    EXPECT_FALSE(Child<QLabel>(app.jiameng, "Label8")->isVisible());
    Child<QPushButton>(app.jiameng, "Button1")->click();
    EXPECT_FALSE(app.jiameng->Visible());
}

TEST_F(InfoWindows, WebSiteLineOpensOnlyOnAClickReleasedOverIt) {
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\nxxjs=http://opened.example/x\r\n"));
    AboutLines();
    QLabel& line = *Child<QLabel>(app.about, "Label7");
    const auto click = [&](QPointF releaseAt) {
        const QPointF at(4, line.height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, line.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, releaseAt, line.mapToGlobal(releaseAt),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&line, &press);
        QApplication::sendEvent(&line, &release);
    };
    app.log.entries.clear();
    click(QPointF(line.width() + 20, line.height() / 2.0)); // dragged off the line before letting go
    click(QPointF(4, -10));
    EXPECT_TRUE(app.log.entries.filter(QStringLiteral("open")).isEmpty());
    click(QPointF(line.width() - 2, 2));
    EXPECT_EQ(app.log.entries, QStringList(QStringLiteral("open http://opened.example/x")));
    // A release that was never pressed on the line (a press elsewhere, dragged onto it) is no click either.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), line.mapToGlobal(QPointF(4, 4)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&line, &release);
    EXPECT_EQ(app.log.entries.size(), 1);
}

} // namespace

namespace {

void Press(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(widget, &press);
}

TEST_F(InfoWindows, TheWebSiteLineIsAKeyboardLinkAndEnterElsewherePressesOk) {
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\nxxjs=http://dealer.example/about\r\n"));
    app.about->Show();
    auto* link = Child<QLabel>(app.about, "Label7");
    EXPECT_EQ(link->focusPolicy(), Qt::StrongFocus);
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(link);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->role(), QAccessible::Link);
    EXPECT_EQ(described->text(QAccessible::Name), link->text());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        app.log.entries.clear();
        Press(link, key);
        EXPECT_EQ(app.log.entries, QStringList{QStringLiteral("open http://dealer.example/about")});
    }
    // A screen reader's press goes the same way.
    app.log.entries.clear();
    described->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(app.log.entries, QStringList{QStringLiteral("open http://dealer.example/about")});

    // 确定 is the window's default: Enter anywhere else in the window presses it.
    EXPECT_TRUE(Child<QPushButton>(app.about, "Button1")->isDefault());
    Press(app.about, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(app.about->Visible());
}

TEST_F(InfoWindows, APartnerSentenceBrokenOverTwoLinesIsReadOnce) {
    app.jiameng->Show();
    auto* first = Child<QLabel>(app.jiameng, "Label2");
    auto* second = Child<QLabel>(app.jiameng, "Label3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name),
              first->text() + second->text());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(second)->state().invisible);
    // What a person sees stays as it was.
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->text().endsWith(second->text()));
}

} // namespace

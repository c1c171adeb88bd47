#include "info/Maker.h"
#include "resources/Skin.h"
#include "tests/support/TestApp.h"
#include "tests/support/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

// As at the program's start, before any window resolves a font (Qt keeps what it resolved once).
class SongFace : public ::testing::Environment {
public:
    void SetUp() override { skin::UseSongFace(); }
};
const auto* const kSongFace = ::testing::AddGlobalTestEnvironment(new SongFace);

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

TEST_F(InfoWindows, TextsInTheSongFaceStayOnTheirLinesWithinThePanel) {
    const QString song = QStringLiteral("AR PL UMing CN");
    if (!QFontDatabase::families().contains(song) &&
        !QFontDatabase::families().contains(QStringLiteral("SimSun"))) {
        GTEST_SKIP() << "no Song face installed (Debian: fonts-arphic-uming)";
    }
    AboutLines();
    for (QWidget* window : {static_cast<QWidget*>(app.about), static_cast<QWidget*>(app.jiameng),
                            static_cast<QWidget*>(app.dailishang)}) {
        window->show();
        const auto* panel = Child<QWidget>(window, "Panel1");
        for (const char* name : {"Label1", "Label2", "Label3"}) {
            auto* label = Child<QLabel>(window, name);
            label->ensurePolished();
            // The face the label's Chinese is drawn in.
            const QString face =
                QRawFont::fromFont(label->font(), QFontDatabase::SimplifiedChinese).familyName();
            EXPECT_TRUE(face == song || face == QStringLiteral("SimSun")) << face.toStdString();
            // One line each whose ink ends inside the panel: the design's breaks between the labels hold.
            const int right =
                label->x() + QFontMetrics(label->font()).tightBoundingRect(label->text()).right();
            EXPECT_LT(right, panel->width()) << window->windowTitle().toStdString() << " " << name;
        }
        window->hide();
    }
}

TEST_F(InfoWindows, AboutShowsMarkupFromTheResellerFileAsWritten) {
    // A reseller file is text from outside: a table, a link or a picture in it is shown as the characters
    // written, and a screen reader reads the same.
    const QString jxs = QStringLiteral("<table><tr><td><a href=\"file:///etc\">书店</a></td></tr></table>");
    const QString lxfs = QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\"><b>x</b>");
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\njxs=") + jxs + QStringLiteral("\r\nlxfs=") + lxfs +
                        QStringLiteral("\r\nwz=<i>w</i>\r\n"));
    AboutLines();
    for (const auto& [name, shown] : {std::pair{"Label4", QStringLiteral("授 权 商：") + jxs},
                                      std::pair{"Label5", QStringLiteral("联系方式：") + lxfs}}) {
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Child<QLabel>(app.about, name));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(QAccessible::Name), shown) << name;
    }
    // The web-site line is read as a link, under its text as it stands; it is drawn as plain text too.
    EXPECT_EQ(Child<QLabel>(app.about, "Label7")->textFormat(), Qt::PlainText);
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

// A person reads each invitation whole: its five lines filled in, one below the other on the white panel,
// no stroke of a line's text cut off by the panel's edge (as designed, the agents' third line runs a few
// pixels past it, over blank space only), and nothing covering a line: where it lies on the panel the window
// shows the line as the line draws itself. The product and the telephone line are the maker's own.
TEST_F(InfoWindows, PartnerWindowsShowTheirLinesWholeAndCloseWithTheButton) {
    EXPECT_EQ(app.dailishang->windowTitle(), QStringLiteral("代理商加盟"));
    EXPECT_TRUE(app.jiameng->windowTitle().contains(maker::ProductName()));
    for (PartnerWindow* window : std::initializer_list<PartnerWindow*>{app.jiameng, app.dailishang}) {
        window->Show();
        const std::string which = window->windowTitle().toStdString();
        const QWidget* panel = Child<QFrame>(window, "Panel1");
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int above = 0;
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            auto* line = Child<QLabel>(window, name);
            EXPECT_FALSE(line->text().isEmpty()) << which << " " << name;
            EXPECT_NE(line->text(), QString::fromLatin1(name)) << which;
            const QPoint onPanel = line->mapTo(panel, QPoint(0, 0));
            EXPECT_GE(onPanel.y(), above) << which << " " << name;
            above = onPanel.y() + line->height();

            const QImage drawn = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect visible =
                QRect(onPanel, line->size()).intersected(panel->rect()).translated(-onPanel);
            ASSERT_FALSE(visible.isEmpty()) << which << " " << name;
            const QRgb background = drawn.pixel(0, 0);
            int inkCut = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    inkCut += !visible.contains(x, y) && drawn.pixel(x, y) != background;
                }
            }
            EXPECT_EQ(inkCut, 0) << which << " " << name << " is cut by the panel's edge";
            const QImage there = shown.copy(visible.translated(line->mapTo(window, QPoint(0, 0))));
            EXPECT_TRUE(there == drawn.copy(visible)) << which << " " << name << " is covered";
        }
        EXPECT_TRUE(Child<QLabel>(window, "Label2")->text().contains(maker::ProductName())) << which;
        EXPECT_EQ(Child<QLabel>(window, "Label5")->text(), maker::ContactLine()) << which;
    }
    app.jiameng->Show();
    EXPECT_FALSE(Child<QLabel>(app.jiameng, "Label8")->isVisible());
    Child<QPushButton>(app.jiameng, "Button1")->click();
    EXPECT_FALSE(app.jiameng->isVisible());
}

// Each line is as wide as its text, so its cream background ends where the text does and the web-site line
// is a link only over its text; a longer text widens it.
TEST_F(InfoWindows, TextLinesAreAsWideAsTheirTexts) {
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\njxs=书店\r\nwz=http://d.example/\r\n"));
    AboutLines();
    app.jiameng->Show();
    app.dailishang->Show();
    // A label's size hint is its text's extent.
    const auto fits = [](const QLabel* label) { return label->size() == label->sizeHint(); };
    for (const QWidget* window :
         std::initializer_list<const QWidget*>{app.about, app.jiameng, app.dailishang}) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->property("cream").toBool()) {
                EXPECT_TRUE(fits(label))
                    << window->objectName().toStdString() << " " << label->objectName().toStdString();
            }
        }
    }
    const QLabel& site = *Child<QLabel>(app.about, "Label7");
    const int shortWidth = site.width();
    EXPECT_LT(shortWidth, 200);
    app.WriteDealerInfo(QStringLiteral("[OLEDB5]\r\nwz=http://a-much-longer-dealer-address.example/\r\n"));
    AboutLines();
    EXPECT_GT(site.width(), shortWidth);
    EXPECT_TRUE(fits(&site));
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
    EXPECT_FALSE(app.about->isVisible());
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

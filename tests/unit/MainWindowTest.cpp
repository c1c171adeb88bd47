/*
 * Drives the main window TForm10 and its companion windows through TestApp, whose fakes record
 * browser loads, dialogs, HTTP requests, animations and exits as text entries in app.log; most
 * tests compare that log. Before each test, the MainWindow fixture points the content and version
 * hosts at test names through environment variables and writes a config with exam values. Showing
 * the window loads the left, content and header panes in that order and then requests the version.
 * Separate groups check start-up without a database, the designed outer bounds of the windows, and
 * covering the primary work area on several screen layouts. Others check accessibility of covered
 * controls and the delayed decoding of the background.
 */
#include "tests/support/CaseNames.h"
#include "tests/support/TestApp.h"
#include "tests/support/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

// Every expected page address is built from this host; SetUp exports it so Page() and the window
// agree.
const QString kHost = QStringLiteral("tiku.test");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is read when the window is shown, not when it is built, so a test can replace
        // it before Show, as the rejected-navigate test does.
        qputenv("ZARNIK_TIKU_HOST", kHost.toUtf8());
        qputenv("ZARNIK_VERSION_HOST", "version.test:8080");
        // The config is written with CRLF line ends and pro=1.0, which matches the "1.0" the fake
        // server is given, so no upgrade starts.
        app.WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\nksbh=7\r\nHZSID=3\r\npro=1.0\r\n"));
    }
    // Expected address of a page; by default its query carries the config values in a fixed order:
    // kaoshi, ksbh, HZSID.
    QString Page(const QString& page, const QString& query = QStringLiteral("?kaoshi=民法&ksbh=7&HZSID=3")) {
        return QStringLiteral("http://") + kHost + QStringLiteral("/tiku/") + page + query;
    }
    QStringList Entries() const { return app.log.entries; }
    TForm10& form() { return *app.form10; }

    TestApp app;
    // The request that the version check makes after the three panes have loaded.
    const QString versionGet = QStringLiteral("GET http://version.test:8080/sikao/down/pro/zarnik.asp");
};

TEST_F(MainWindow, IsSizedToTheDesktopAndKeepsItsDesignedLayout) {
    // The whole window, frame included, covers the desktop.
    form().Show();
    // The frame, not the client area, must match the desktop that TestApp reports, while the
    // window stays unmaximised.
    EXPECT_EQ(form().frameGeometry(), QRect(0, 0, 1920, 1080));
    EXPECT_FALSE(form().isMaximized());

    // Button2 is there with its place and action, but the header pane lies above it.
    const auto* window = &form();
    // In Qt the order of sibling widgets is their stacking order, later ones drawn above earlier
    // ones, so Button2 and Label1 coming before WebBrowser2 means the header pane covers them.
    const auto children = Child<QFrame>(window, "Panel1")->children();
    EXPECT_LT(children.indexOf(Child<QPushButton>(window, "Button2")),
              children.indexOf(Child<WebBrowser>(window, "WebBrowser2")));
    EXPECT_LT(children.indexOf(Child<QLabel>(window, "Label1")),
              children.indexOf(Child<WebBrowser>(window, "WebBrowser2")));
    // isVisibleTo judges Edit4 against the window's own visibility rather than the screen.
    EXPECT_FALSE(Child<QLineEdit>(window, "Edit4")->isVisibleTo(&form()));
    // The splitter holds the left menu pane first and the content pane second.
    EXPECT_EQ(Child<QSplitter>(window, "Splitter2")->widget(0), Child<WebBrowser>(window, "WebBrowser1"));
    EXPECT_EQ(Child<QSplitter>(window, "Splitter2")->widget(1), Child<WebBrowser>(window, "WebBrowser7"));
}

TEST_F(MainWindow, HeaderAreaCommandsHideAndShowItAndTheOthersDoNothing) {
    form().Show();
    const auto* window = &form();
    // Each action starts from the opposite state, so an action that did nothing would fail the
    // check.
    for (QAction* hide : {Child<QAction>(window, "N11"), Child<QAction>(window, "N3")}) {
        Child<QFrame>(window, "Panel1")->show();
        hide->trigger();
        EXPECT_FALSE(Child<QFrame>(window, "Panel1")->isVisible());
    }
    for (QAction* show : {Child<QAction>(window, "N12"), Child<QAction>(window, "N7")}) {
        Child<QFrame>(window, "Panel1")->hide();
        show->trigger();
        EXPECT_TRUE(Child<QFrame>(window, "Panel1")->isVisible());
    }
    // Snapshot of the log, so the four inert actions can be shown to record nothing and to leave
    // the header shown.
    const QStringList before = Entries();
    for (QAction* nothing : {Child<QAction>(window, "N5"), Child<QAction>(window, "N6"),
                             Child<QAction>(window, "N9"), Child<QAction>(window, "N10")}) {
        nothing->trigger();
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(Child<QFrame>(window, "Panel1")->isVisible());
}

TEST_F(MainWindow, MenuOpensTheInformationWindowsAndButton2TheLoginWindow) {
    // Triggered without Show: the windows open even while the main window is not visible.
    Child<QAction>(form(), "N15")->trigger();
    Child<QAction>(form(), "N16")->trigger();
    Child<QAction>(form(), "N17")->trigger();
    Child<QPushButton>(form(), "Button2")->click();
    EXPECT_TRUE(app.about->isVisible());
    EXPECT_TRUE(app.jiameng->isVisible());
    EXPECT_TRUE(app.dailishang->isVisible());
    EXPECT_TRUE(app.form1->isVisible());
}

TEST_F(MainWindow, SplitterHintIsShownAfterTheFirstRealMoveOnly) {
    QSplitter& splitter = *Child<QSplitter>(form(), "Splitter2");
    splitter.resize(1000, 600);
    QSplitterHandle& handle = *splitter.handle(1);
    // Sends synthetic press, move and release events straight to the handle; when dx is 0 the move
    // is left out, so the splitter sees a click without motion.
    const auto drag = [&](int dx) {
        const QPointF at(handle.width() / 2.0, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, handle.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, at + QPointF(dx, 0), handle.mapToGlobal(at + QPointF(dx, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at + QPointF(dx, 0),
                            handle.mapToGlobal(at + QPointF(dx, 0)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&handle, &press);
        if (dx != 0) {
            QApplication::sendEvent(&handle, &move);
        }
        QApplication::sendEvent(&handle, &release);
    };
    drag(0); // a click on the handle moves nothing
    EXPECT_TRUE(Entries().isEmpty());
    // Only the first drag that really moves the handle shows the hint; the 40-pixel drag after it
    // adds no second message, and SplitterHintShown records that the hint was shown.
    drag(60);
    drag(40);
    EXPECT_EQ(Entries(), QStringList(QStringLiteral("message 按住鼠标拖动，可以拓宽做题空间")));
    EXPECT_EQ(form().SplitterHintShown, "是");
}

TEST_F(MainWindow, ShowingLoadsThePanesInOrderThenChecksTheVersion) {
    // Queues the fake server's answer to the version request; it equals pro, so no upgrade
    // follows.
    app.MainHttp().answers.push_back({true, "1.0"});
    form().Show();
    EXPECT_EQ(
        Entries(),
        QStringList({QStringLiteral("TForm10.WebBrowser1 load ") + Page(QStringLiteral("soft_left.asp")),
                     QStringLiteral("TForm10.WebBrowser7 load ") + Page(QStringLiteral("soft_MyUser.asp")),
                     QStringLiteral("TForm10.WebBrowser2 load ") + Page(QStringLiteral("soft_up.asp")),
                     versionGet}));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("民法"));
    // Once showing ends, both redirects are on, so clicks in the left and header panes load in the
    // content pane.
    EXPECT_TRUE(app.Shared().LeftPaneRedirect);
    EXPECT_TRUE(app.Shared().TopPaneRedirect);
    // With the config filled in, the exam window stays hidden.
    EXPECT_FALSE(app.xzks->isVisible());
    // The countdown starts at showing: Timer1 runs and CountdownStart holds the fake clock's time.
    EXPECT_TRUE(form().Timer1.isActive());
    EXPECT_EQ(form().CountdownStart, app.sys.now);
}

TEST_F(MainWindow, EmptyValuesGiveEmptyParametersAndOpenTheExamWindowLast) {
    // Replaces the fixture's config so that only pro remains; absent keys still appear in the
    // query, with empty values.
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\npro=1.0\r\n"));
    app.MainHttp().answers.push_back({true, "1.0"});
    form().Show();
    const QString empty = QStringLiteral("?kaoshi=&ksbh=&HZSID=");
    EXPECT_EQ(
        Entries(),
        QStringList(
            {QStringLiteral("TForm10.WebBrowser1 load ") + Page(QStringLiteral("soft_left.asp"), empty),
             QStringLiteral("TForm10.WebBrowser7 load ") + Page(QStringLiteral("soft_MyUser.asp"), empty),
             QStringLiteral("TForm10.WebBrowser2 load ") + Page(QStringLiteral("soft_up.asp"), empty),
             versionGet,
             QStringLiteral("Txzks.WebBrowser1 load ") + Page(QStringLiteral("soft_scrj.asp"), {})}));
    EXPECT_EQ(form().windowTitle(), QString());
    EXPECT_TRUE(app.xzks->isVisible());
}

TEST_F(MainWindow, CategoryAndHeaderClicksOpenInTheContentPane) {
    form().Show();
    const QString link = QStringLiteral("http://tiku.test/tiku/soft_list.asp?km=1&t=民法");
    // Click returns whether the clicked browser goes on with the navigation itself: false in the
    // left and header panes, whose clicks are redirected, and true in the content pane.
    EXPECT_FALSE(FakeOf(*Child<WebBrowser>(form(), "WebBrowser1")).Click(link));
    EXPECT_FALSE(FakeOf(*Child<WebBrowser>(form(), "WebBrowser2")).Click(link + QStringLiteral("&top")));
    EXPECT_TRUE(FakeOf(*Child<WebBrowser>(form(), "WebBrowser7")).Click(link + QStringLiteral("&content")));
    // mid(4) skips the three pane loads and the version request made during Show.
    EXPECT_EQ(Entries().mid(4),
              QStringList({QStringLiteral("TForm10.WebBrowser7 load ") + link,
                           QStringLiteral("TForm10.WebBrowser7 load ") + link + QStringLiteral("&top"),
                           QStringLiteral("TForm10.WebBrowser7 load ") + link + QStringLiteral("&content")}));
    // The menus stay on their own pages.
    EXPECT_EQ(FakeOf(*Child<WebBrowser>(form(), "WebBrowser1")).loads.size(), 1u);
    EXPECT_EQ(FakeOf(*Child<WebBrowser>(form(), "WebBrowser2")).loads.size(), 1u);
}

TEST_F(MainWindow, HeaderNavigationsDuringTheShowingCheckAreNotRedirected) {
    // Runs while the version request is in flight. The top redirect is not on yet, so a header
    // click loads in its own pane, while the left redirect already sends its click to the content
    // pane.
    app.MainHttp().duringRequest = [this] {
        EXPECT_TRUE(FakeOf(*Child<WebBrowser>(form(), "WebBrowser2"))
                        .Click(QStringLiteral("http://tiku.test/early")));
        EXPECT_FALSE(
            FakeOf(*Child<WebBrowser>(form(), "WebBrowser1")).Click(QStringLiteral("http://tiku.test/left")));
    };
    app.MainHttp().answers.push_back({true, "1.0"});
    form().Show();
    EXPECT_TRUE(Entries().contains(QStringLiteral("TForm10.WebBrowser2 load http://tiku.test/early")));
    EXPECT_TRUE(Entries().contains(QStringLiteral("TForm10.WebBrowser7 load http://tiku.test/left")));
}

TEST_F(MainWindow, ARejectedNavigateStopsTheShowingWhereItFailed) {
    // A host containing a space gets the first navigate rejected. Showing stops there with one
    // error entry, no redirects and the designed title, yet the window stays shown.
    qputenv("ZARNIK_TIKU_HOST", "bad host");
    form().Show();
    EXPECT_EQ(Entries().size(), 1);
    EXPECT_TRUE(Entries().value(0).startsWith(QStringLiteral("error The address is not valid")));
    EXPECT_FALSE(app.Shared().LeftPaneRedirect);
    EXPECT_FALSE(app.Shared().TopPaneRedirect);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("司法考试专用训练题库"));
    EXPECT_TRUE(form().isVisible());
}

TEST_F(MainWindow, MenuPanesLoseTheirScrollBarsWhenTheirDocumentsComplete) {
    form().Show();
    const int before = static_cast<int>(Entries().size());
    // Finishing the loads removes the scroll bars of the left and header panes while the content
    // pane keeps its own; a finish with false logs nothing.
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser1")).Finish();
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser2")).Finish();
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser7")).Finish();
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser1")).Finish(false); // a refused load completes nothing
    EXPECT_EQ(Entries().mid(before), QStringList({QStringLiteral("TForm10.WebBrowser1 scroll no"),
                                                  QStringLiteral("TForm10.WebBrowser2 scroll no")}));
    // Without a body the scroll-bar change cannot be made, and the error is logged instead.
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser2")).hasBody = false;
    FakeOf(*Child<WebBrowser>(form(), "WebBrowser2")).Finish();
    EXPECT_EQ(Entries().last(), QStringLiteral("error The document has no body object."));
}

TEST_F(MainWindow, ClosingClosesTheLoginWindowAnimatesAndEndsTheProcess) {
    app.MainHttp().answers.push_back({true, "1.0"});
    form().Show();
    app.form1->Show();
    // Clearing the log isolates what closing does.
    app.log.entries.clear();
    // Closing hides the login window, then records an animation with 900 and an exit with 0.
    form().close();
    EXPECT_FALSE(app.form1->isVisible());
    EXPECT_EQ(Entries(), QStringList({QStringLiteral("animate TForm10 900"), QStringLiteral("exit 0")}));
}

TEST_F(MainWindow, ClosingWhileAFileIsDownloadingAsksFirstAndOnce) {
    // Reports a download in progress, which makes closing ask first.
    app.services.downloading = [] { return true; };
    app.MainHttp().answers.push_back({true, "1.0"});
    form().Show();
    app.log.entries.clear();
    // The user tries to close again while the question is open: no second question.
    app.dialogs.whileOpen = [&] { form().close(); };
    // Answering no keeps the window open and logs only the question.
    app.dialogs.yesNoAnswer = false;
    form().close();
    EXPECT_EQ(Entries(), QStringList(QStringLiteral("question 正在下载文件，确实要退出吗？")));
    EXPECT_TRUE(form().isVisible());

    app.dialogs.whileOpen = nullptr;
    app.dialogs.yesNoAnswer = true;
    form().close();
    // mid(1) skips the first round's question; the second close asks once, then animates and
    // exits.
    EXPECT_EQ(Entries().mid(1),
              QStringList({QStringLiteral("question 正在下载文件，确实要退出吗？"),
                           QStringLiteral("animate TForm10 900"), QStringLiteral("exit 0")}));
}

TEST_F(MainWindow, NewerVersionAtShowingTimeEndsTheProgramBeforeItIsSeenEvenDuringADownload) {
    // Without kaoshi the exam window would open after the check, so this also shows that the
    // upgrade stops the showing before that point.
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\npro=1.0\r\n"));
    // No question about the file being saved: the upgrader already runs and needs the program gone.
    app.services.downloading = [] { return true; };
    // 1.1 is newer than pro=1.0, so the upgrade path runs.
    app.MainHttp().answers.push_back({true, "1.1"});
    form().Show();
    // mid(3) skips the three pane loads; after the check come the message, the upgrader's start
    // and the exit, with no download question even though downloading returns true.
    EXPECT_EQ(Entries().mid(3),
              QStringList({versionGet, QStringLiteral("message 有新版本，请升级！"),
                           QStringLiteral("start Upgrading.exe"), QStringLiteral("exit 0")}));
    EXPECT_FALSE(app.Shared().TopPaneRedirect);
    EXPECT_FALSE(app.xzks->isVisible());
    EXPECT_FALSE(form().isVisible());
}

} // namespace

namespace {

TEST(StartUp, CreatesTheWindowsHiddenAndGoesOnWithoutADatabase) {
    // With no database file, start-up logs the not-found message followed by a period, then
    // carries on with the connection closed and every window hidden.
    TestApp app(TestApp::Engine::Fake, TestApp::Database::Missing);
    EXPECT_EQ(app.log.entries, QStringList(QStringLiteral("error 找不到文件 '") + app.dir.path() +
                                           QStringLiteral("/data/$2800100$.mdb'。.")));
    EXPECT_FALSE(app.dbm->ADOConnection1.Connected());
    for (QWidget* window : std::initializer_list<QWidget*>{
             app.form10, app.form1, app.xzks, app.form7, app.about, app.jiameng, app.dailishang, app.sjzt}) {
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
    // The main form is registered as the application's main form even though nothing is shown yet.
    EXPECT_EQ(app.services.mainForm, app.form10);
}

// Designed sizes are outer sizes, frame and title bar included; the login and exam windows go to their
// designed places, the others are centred on the main window at every showing.
TEST(StartUp, WindowsTakeTheirDesignedOuterBounds) {
    TestApp app;
    app.form10->Show();
    // Centre of the main window's frame; windows without a designed place must share it to within
    // one pixel.
    const QPoint mainCentre = app.form10->frameGeometry().center();
    struct Case {
        Form* window;
        QSize size;
        std::optional<QPoint> designed; // else centred on the main window
    };
    const Case cases[] = {{app.form1, {333, 355}, QPoint(299, 138)},
                          {app.xzks, {403, 273}, QPoint(427, 136)},
                          {app.form7, {570, 86}, {}},
                          {app.about, {493, 321}, {}},
                          {app.jiameng, {520, 345}, {}},
                          {app.dailishang, {507, 335}, {}},
                          {app.sjzt, {727, 592}, {}}};
    for (const auto& [window, size, designed] : cases) {
        window->Show();
        const QRect outer = window->frameGeometry();
        // Guards the test itself: without frames, the outer and inner bounds would coincide and
        // the size checks would prove nothing.
        EXPECT_NE(outer, window->geometry()) << "the test platform frames windows";
        EXPECT_EQ(outer.size(), size) << window->objectName().toStdString();
        if (designed) {
            EXPECT_EQ(outer.topLeft(), *designed) << window->objectName().toStdString();
        } else {
            // A Manhattan distance of at most 1 allows for rounding when an odd difference is
            // halved.
            EXPECT_LE((outer.center() - mainCentre).manhattanLength(), 1)
                << window->objectName().toStdString();
        }
    }
    // A user's move of a designed window survives its next showing; a centred one is centred again.
    app.form1->move(10, 10);
    app.form1->Hide();
    app.form1->Show();
    EXPECT_EQ(app.form1->frameGeometry().topLeft(), QPoint(10, 10));
    app.about->move(10, 10);
    app.about->Hide();
    app.about->Show();
    EXPECT_LE((app.about->frameGeometry().center() - mainCentre).manhattanLength(), 1);
}

} // namespace

namespace {

// The primary screen's work area as the system reports it, and what the main window must then cover.
struct ScreenCase {
    const char* name;
    QRect desktop;
};

class MainWindowOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MainWindowOnScreen, CoversThePrimaryWorkAreaExactlyAndAsksForNoMore) {
    TestApp app;
    app.WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\n"));
    // Must be set before the window below is made.
    app.sys.desktop = GetParam().desktop;
    // A main window made on this screen: the sizing is its creation's.
    TForm10 window(app.services, app.set->windows);
    window.Show();
    EXPECT_EQ(window.frameGeometry(), GetParam().desktop);
    // The minimum sizes must fit the work area, or the window could not shrink to a case such as
    // the scaled 960x540.
    EXPECT_LE(window.minimumWidth(), GetParam().desktop.width());
    EXPECT_LE(window.minimumHeight(), GetParam().desktop.height());
}

// Covers a primary screen placed right of or below another, a top panel that shrinks the work
// area, and 200% scaling that turns 1920x1080 into 960x540 logical pixels.
INSTANTIATE_TEST_SUITE_P(Screens, MainWindowOnScreen,
                         ::testing::Values(ScreenCase{"OneScreen", QRect(0, 0, 1920, 1080)},
                                           ScreenCase{"PrimaryRightOfAnother", QRect(1280, 0, 1920, 1080)},
                                           ScreenCase{"PrimaryBelowAnother", QRect(0, 1024, 1280, 800)},
                                           ScreenCase{"PanelAlongTheTop", QRect(0, 32, 1920, 1048)},
                                           ScreenCase{"ScaledTo200Percent", QRect(0, 0, 960, 540)}),
                         CaseName());

} // namespace

namespace {

TEST_F(MainWindow, CoveredControlsAreNamedButNotShowingAndTheKeyboardStartsInTheContentPane) {
    form().Show();
    // These three controls lie under the header pane; accessibility must report them invisible yet
    // still give each a name.
    for (const char* covered : {"Button2", "Label1", "Label2"}) {
        QAccessibleInterface* described =
            QAccessible::queryAccessibleInterface(Child<QWidget>(form(), covered));
        ASSERT_TRUE(described) << covered;
        EXPECT_TRUE(described->state().invisible) << covered;
        EXPECT_FALSE(described->text(QAccessible::Name).isEmpty()) << covered;
    }
    EXPECT_EQ(Child<QWidget>(form(), "Button2")->accessibleName(), QStringLiteral("打开考生登陆窗口"));
    auto* content = Child<WebBrowser>(form(), "WebBrowser7");
    // Keyboard focus starts in the content pane itself or in a widget inside it.
    EXPECT_TRUE(content == form().focusWidget() || content->isAncestorOf(form().focusWidget()));
}

TEST_F(MainWindow, TheBackgroundIsDecodedOnlyOnceSomethingUncoversIt) {
    form().Show();
    const auto* background = Child<QLabel>(form(), "Image2");
    (void)form().grab();
    EXPECT_TRUE(background->pixmap().isNull()) << "decoded although the panes cover it";

    // Hiding TiKu_Pan uncovers the background, so the next grab must decode and draw it, and the
    // pixel under the label's centre must differ from the window colour.
    Child<QWidget>(form(), "TiKu_Pan")->hide();
    const QImage drawn = form().grab().toImage();
    ASSERT_FALSE(background->pixmap().isNull());
    const QPoint middle = background->mapTo(&form(), background->rect().center());
    EXPECT_NE(drawn.pixelColor(middle), form().palette().color(QPalette::Window));
}

} // namespace

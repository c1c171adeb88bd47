#include "tests/support/CaseNames.h"
#include "tests/support/TestApp.h"
#include "tests/support/Widgets.h"

#include <gtest/gtest.h>

namespace {

class CandidateWindows : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ZARNIK_TIKU_HOST", "tiku.test");
        app.WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\nksbh=7\r\nHZSID=3\r\npro=1.0\r\n"));
        app.MainHttp().answers = {{true, "1.0"}, {true, "1.0"}, {true, "1.0"}};
        app.form10->Show();
    }
    TestApp app;
};

struct LoginCase {
    const char* name;
    const char* address;
    bool loginAccepted;
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.address;
}

class LoginMarkers : public CandidateWindows, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginMarkers, OnlyTheExactMarkerReloadsTheMainWindow) {
    app.form1->Show();
    app.log.entries.clear();
    const bool loaded =
        FakeOf(*Child<WebBrowser>(app.form1, "WebBrowser1")).Click(QString::fromUtf8(GetParam().address));
    EXPECT_EQ(loaded, !GetParam().loginAccepted);
    const auto reloads = app.log.entries.filter(QStringLiteral("TForm10.")).size();
    EXPECT_EQ(reloads, GetParam().loginAccepted ? 3 : 0);
    EXPECT_TRUE(app.form10->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginMarkers,
    ::testing::Values(
        LoginCase{"login_marker", "http://tiku.test/tiku/x.asp?wel登录come&sj=1", true},
        LoginCase{"login_marker_escaped_in_gbk", "http://tiku.test/tiku/x.asp?wel%B5%C7%C2%BCcome&sj=1",
                  true},
        LoginCase{"other_word_between_the_markers", "http://tiku.test/tiku/x.asp?wel欢迎come", false},
        LoginCase{"nothing_between_the_markers", "http://tiku.test/tiku/x.asp?welcome", false},
        LoginCase{"login_marker_with_a_space", "http://tiku.test/tiku/x.asp?wel登录 come", false},
        LoginCase{"no_markers", "http://tiku.test/tiku/soft_Login.asp", false}),
    CaseName());

TEST_F(CandidateWindows, LoginPageIsLoadedOnEveryShowingWithTheCategoryRoutingOff) {
    bool redirectDuringLoad = true;
    QObject::connect(Child<WebBrowser>(app.form1, "WebBrowser1"), &WebBrowser::BeforeNavigate2, app.form1,
                     [&] { redirectDuringLoad = app.Shared().LeftPaneRedirect; });
    app.Shared().LeftPaneRedirect = false; // a showing that stopped early
    app.form1->Show();
    EXPECT_FALSE(redirectDuringLoad);
    EXPECT_TRUE(app.Shared().LeftPaneRedirect);
    app.form1->Close();
    app.form1->Show();
    EXPECT_EQ(FakeOf(*Child<WebBrowser>(app.form1, "WebBrowser1")).loads.size(), 2u);
    EXPECT_EQ(FakeOf(*Child<WebBrowser>(app.form1, "WebBrowser1")).loads.back().toString(),
              QStringLiteral("http://tiku.test/tiku/soft_Login.asp"));
}

TEST_F(CandidateWindows, ChoosingAnExamShowsTheNumberThenTheNameAndKeepsThePage) {
    app.xzks->Show();
    QString labelWhileBoxOpen;
    app.dialogs.whileOpen = [&] { labelWhileBoxOpen = Child<QLabel>(app.xzks, "Label2")->text(); };
    auto& pane = FakeOf(*Child<WebBrowser>(app.xzks, "WebBrowser1"));
    EXPECT_FALSE(pane.Click(QStringLiteral("http://tiku.test/tiku/go.asp?ksbh=12&kaoshi=民法&end")));
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("message 12"));
    EXPECT_EQ(labelWhileBoxOpen, QStringLiteral("Label2"));
    EXPECT_EQ(Child<QLabel>(app.xzks, "Label2")->text(), QStringLiteral("民法"));
    EXPECT_EQ(pane.loads.size(), 1u);

    // "ksbh" without "ksbh=": the start marker is absent, so the text runs from position 5 to the end marker.
    EXPECT_FALSE(pane.Click(QStringLiteral("http://h/ksbh&kaoshi=x&end")));
    EXPECT_EQ(app.log.entries.last(), QStringLiteral("message ://h/ksbh"));
    EXPECT_TRUE(pane.Click(QStringLiteral("http://tiku.test/tiku/soft_scrj.asp?page=2")));

    // Nothing is stored; showing again reloads the page and the label keeps its name.
    app.xzks->Close();
    app.xzks->Show();
    EXPECT_EQ(Child<QLabel>(app.xzks, "Label2")->text(), QStringLiteral("x"));
    EXPECT_EQ(app.dbm->ReadConfig("kaoshi"), ansi::FromWide(QStringLiteral("民法")));
    EXPECT_EQ(pane.loads.back().toString(), QStringLiteral("http://tiku.test/tiku/soft_scrj.asp"));
}

TEST_F(CandidateWindows, ExamWindowTextIsInItsOwnFont) {
    app.xzks->Show();
    const auto* window = app.xzks;
    for (QWidget* w : {static_cast<QWidget*>(Child<QLabel>(window, "Label2")),
                       static_cast<QWidget*>(Child<QPushButton>(window, "Button1"))}) {
        w->ensurePolished();
    }
    EXPECT_EQ(Child<QLabel>(window, "Label2")->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(Child<QLabel>(window, "Label2")->font().pixelSize(), 16);
    EXPECT_EQ(Child<QPushButton>(window, "Button1")->font().pixelSize(), 13); // the button's own font
}

TEST_F(CandidateWindows, PracticeWindowLoadsItsLabelAndBlanksWhenHidden) {
    app.sjzt->Show();
    app.sjzt->Close();
    auto& pane = FakeOf(*Child<WebBrowser>(app.sjzt, "WebBrowser1"));
    ASSERT_EQ(pane.loads.size(), 2u);
    EXPECT_EQ(pane.loads[0].toString(), QStringLiteral("Label1"));
    EXPECT_EQ(pane.loads[1].toString(), QStringLiteral("about:blank"));
}

} // namespace

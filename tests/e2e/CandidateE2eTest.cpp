#include "tests/e2e/E2e.h"
#include "tests/support/Widgets.h"

namespace {

using namespace e2e;

class Candidate : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;

    // Shows the main window, opens the login window by its button and signs in on the server's login page;
    // returns once the main window's category pane has loaded again.
    void LogIn(Completions& left, Completions& login) {
        Main().Show();
        ASSERT_TRUE(WaitFor([&] { return left.urls.size() == 1; }));
        Child<QPushButton>(Main(), "Button2")->click();
        ASSERT_TRUE(WaitFor([&] { return login.urls.size() == 1; }));
        RunJs(*Child<WebBrowser>(app->form1, "WebBrowser1"),
              QStringLiteral(
                  "document.getElementById('password').value='demo'; document.getElementById('go').click()"));
        ASSERT_TRUE(WaitFor([&] { return left.urls.size() == 2; }));
    }

    // With no exam set, the exam window opens; choosing 民法 reports its number and shows its name.
    void ChooseAnExam();
};

TEST_F(Candidate, WithoutAnExamTheExamWindowOpensAndChoosingOneReportsIt) {
    ChooseAnExam();
}

void Candidate::ChooseAnExam() {
    app->WriteConfig(QStringLiteral("[OLEDB5]\r\nkaoshi=\r\nksbh=\r\nHZSID=\r\npro=" ZARNIK_VERSION "\r\n"));
    Completions exams(*Child<WebBrowser>(app->xzks, "WebBrowser1"));
    Main().Show();
    EXPECT_TRUE(app->xzks->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !exams.urls.isEmpty(); }));
    EXPECT_EQ(Main().windowTitle(), QString());

    QString labelWhileBoxOpen;
    app->dialogs.whileOpen = [&] { labelWhileBoxOpen = Child<QLabel>(app->xzks, "Label2")->text(); };
    RunJs(*Child<WebBrowser>(app->xzks, "WebBrowser1"),
          QStringLiteral("document.getElementById('exam12').click()"));
    ASSERT_TRUE(WaitFor([&] { return app->log.entries.contains(QStringLiteral("message 12")); }));
    EXPECT_EQ(labelWhileBoxOpen, QStringLiteral("Label2"));
    EXPECT_EQ(Child<QLabel>(app->xzks, "Label2")->text(), QStringLiteral("民法"));
    Settle(300);
    EXPECT_EQ(server.Count(QStringLiteral("go.asp")), 0);
    EXPECT_EQ(exams.urls.size(), 1);
}

TEST_F(Candidate, ALoginReloadsTheMainPanesAndTheLoginWindowKeepsItsPage) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        login(*Child<WebBrowser>(app->form1, "WebBrowser1"));
    LogIn(left, login);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_left.asp")), 2);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_MyUser.asp")), 2);
    ASSERT_TRUE(WaitFor([&] { return server.Count(QStringLiteral("GET /tiku/soft_up.asp")) == 2; }));
    EXPECT_EQ(server.Count(QStringLiteral("soft_ok.asp")), 0);
    EXPECT_TRUE(login.urls.last().endsWith(QStringLiteral("/tiku/soft_Login.asp")));

    // The login reached the main window's panes through the shared profile.
    Completions content(*Child<WebBrowser>(Main(), "WebBrowser7"));
    ASSERT_TRUE(WaitFor([&] {
        return RunJs(*Child<WebBrowser>(Main(), "WebBrowser7"),
                     QStringLiteral("document.getElementById('login') && "
                                    "document.getElementById('login').textContent"))
                   .toString() == QStringLiteral("已登录：考生");
    }));
}

// Pages in UTF-8: their links' queries are written in it, and the handlers get the characters all the same.
class Utf8Pages : public Candidate {
protected:
    Utf8Pages() : Candidate({QStringLiteral("--charset"), QStringLiteral("utf-8")}) {}
};

TEST_F(Utf8Pages, TheExamNameArrivesAsCharacters) {
    ChooseAnExam();
}

TEST_F(Utf8Pages, TheLoginMarkerIsSeen) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        login(*Child<WebBrowser>(app->form1, "WebBrowser1"));
    LogIn(left, login);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_MyUser.asp")), 2);
}

class LoginMarkerAtOnce : public Candidate {
protected:
    LoginMarkerAtOnce() : Candidate({QStringLiteral("--login-marker"), QStringLiteral("replace")}) {}
};

TEST_F(LoginMarkerAtOnce, AMarkerSentByReplaceWhileLoadingNeverReachesTheServer) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        login(*Child<WebBrowser>(app->form1, "WebBrowser1"));
    LogIn(left, login);
    ASSERT_TRUE(WaitFor([&] { return server.Count(QStringLiteral("GET /tiku/soft_up.asp")) == 2; }));
    Settle(300);
    EXPECT_EQ(server.Count(QStringLiteral("soft_ok.asp")), 0);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_MyUser.asp")), 2);
}

} // namespace

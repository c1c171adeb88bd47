#include "tests/e2e/E2e.h"

namespace {

using namespace e2e;

class Shell : public ProgramTest {};

TEST_F(Shell, FirstShowingRequestsTheThreePagesWithTheQueryInGbk) {
    Completions left(*Main().ui.WebBrowser1), content(*Main().ui.WebBrowser7), top(*Main().ui.WebBrowser2);
    Main().Show();
    ASSERT_TRUE(
        WaitFor([&] { return !left.urls.isEmpty() && !content.urls.isEmpty() && !top.urls.isEmpty(); }));
    const QString query = QStringLiteral("?kaoshi=%C3%F1%B7%A8&ksbh=7&HZSID=3 HTTP/1.1");
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_left.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_MyUser.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_up.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /sikao/down/pro/zarnik.asp")), 1);
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("民法"));
    EXPECT_EQ(RunJs(*Main().ui.WebBrowser7, QStringLiteral("document.getElementById('title').textContent"))
                  .toString(),
              QStringLiteral("欢迎使用 民法 训练题库"));
    EXPECT_TRUE(app->log.entries.isEmpty()) << app->log.entries.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Shell, MenuPanesOpenTheirLinksInTheContentPaneAndShowNoScrollBars) {
    Completions left(*Main().ui.WebBrowser1), content(*Main().ui.WebBrowser7), top(*Main().ui.WebBrowser2);
    Main().Show();
    ASSERT_TRUE(
        WaitFor([&] { return !left.urls.isEmpty() && !content.urls.isEmpty() && !top.urls.isEmpty(); }));

    // The category page is taller than its pane, yet shows no scroll bar; so does the header.
    for (WebBrowser* pane : {Main().ui.WebBrowser1, Main().ui.WebBrowser2}) {
        ASSERT_TRUE(WaitFor([&] {
            return RunJs(*pane, QStringLiteral("getComputedStyle(document.documentElement).overflow"))
                       .toString() == QStringLiteral("hidden");
        }));
        EXPECT_TRUE(
            RunJs(*pane, QStringLiteral("document.documentElement.scrollHeight > innerHeight")).toBool());
        EXPECT_EQ(RunJs(*pane, QStringLiteral("innerWidth - document.documentElement.clientWidth")).toInt(),
                  0);
    }

    RunJs(*Main().ui.WebBrowser1, QStringLiteral("document.getElementById('km3').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 2; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_list.asp?km=3")));
    EXPECT_EQ(RunJs(*Main().ui.WebBrowser7, QStringLiteral("document.getElementById('subject').textContent"))
                  .toString(),
              QStringLiteral("刑事诉讼法"));

    RunJs(*Main().ui.WebBrowser2, QStringLiteral("document.getElementById('daily').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 3; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_question.asp?id=1")));

    RunJs(*Main().ui.WebBrowser7, QStringLiteral("document.getElementById('next').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 4; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_question.asp?id=2")));

    // The menus stayed on their pages.
    EXPECT_EQ(left.urls.size(), 1);
    EXPECT_EQ(top.urls.size(), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_left.asp")), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_up.asp")), 1);
}

} // namespace

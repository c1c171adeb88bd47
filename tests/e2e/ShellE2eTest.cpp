#include "tests/e2e/E2e.h"
#include "tests/support/Widgets.h"

namespace {

using namespace e2e;

class Shell : public ProgramTest {};

TEST_F(Shell, FirstShowingRequestsTheThreePagesWithTheQueryInGbk) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7")), top(*Child<WebBrowser>(Main(), "WebBrowser2"));
    Main().Show();
    ASSERT_TRUE(
        WaitFor([&] { return !left.urls.isEmpty() && !content.urls.isEmpty() && !top.urls.isEmpty(); }));
    const QString query = QStringLiteral("?kaoshi=%C3%F1%B7%A8&ksbh=7&HZSID=3 HTTP/1.1");
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_left.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_MyUser.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_up.asp") + query), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /sikao/down/pro/zarnik.asp")), 1);
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("民法"));
    EXPECT_EQ(RunJs(*Child<WebBrowser>(Main(), "WebBrowser7"),
                    QStringLiteral("document.getElementById('title').textContent"))
                  .toString(),
              QStringLiteral("欢迎使用 民法 训练题库"));
    EXPECT_TRUE(app->log.entries.isEmpty()) << app->log.entries.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Shell, MenuPanesOpenTheirLinksInTheContentPaneAndShowNoScrollBars) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7")), top(*Child<WebBrowser>(Main(), "WebBrowser2"));
    Main().Show();
    ASSERT_TRUE(
        WaitFor([&] { return !left.urls.isEmpty() && !content.urls.isEmpty() && !top.urls.isEmpty(); }));

    // The category page is taller than its pane, yet shows no scroll bar; so does the header.
    for (WebBrowser* pane :
         {Child<WebBrowser>(Main(), "WebBrowser1"), Child<WebBrowser>(Main(), "WebBrowser2")}) {
        ASSERT_TRUE(WaitFor([&] {
            return RunJs(*pane, QStringLiteral("getComputedStyle(document.documentElement).overflow"))
                       .toString() == QStringLiteral("hidden");
        }));
        EXPECT_TRUE(
            RunJs(*pane, QStringLiteral("document.documentElement.scrollHeight > innerHeight")).toBool());
        EXPECT_EQ(RunJs(*pane, QStringLiteral("innerWidth - document.documentElement.clientWidth")).toInt(),
                  0);
    }

    RunJs(*Child<WebBrowser>(Main(), "WebBrowser1"),
          QStringLiteral("document.getElementById('km3').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 2; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_list.asp?km=3")));
    EXPECT_EQ(RunJs(*Child<WebBrowser>(Main(), "WebBrowser7"),
                    QStringLiteral("document.getElementById('subject').textContent"))
                  .toString(),
              QStringLiteral("刑事诉讼法"));

    RunJs(*Child<WebBrowser>(Main(), "WebBrowser2"),
          QStringLiteral("document.getElementById('daily').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 3; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_question.asp?id=1")));

    RunJs(*Child<WebBrowser>(Main(), "WebBrowser7"),
          QStringLiteral("document.getElementById('next').click()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 4; }));
    EXPECT_TRUE(content.urls.last().endsWith(QStringLiteral("/tiku/soft_question.asp?id=2")));

    // The menus stayed on their pages.
    EXPECT_EQ(left.urls.size(), 1);
    EXPECT_EQ(top.urls.size(), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_left.asp")), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_up.asp")), 1);
}

// The category page as a real server may write it, chosen by the demo server's --category.
class CategoryPage : public ProgramTest {
protected:
    explicit CategoryPage(const char* kind)
        : ProgramTest({QStringLiteral("--category"), QLatin1String(kind)}) {}

    // Shows the main window and waits until the content pane has completed a document ending in `ending`.
    void ShowAndWaitForContent(Completions& content, const char* ending) {
        Main().Show();
        ASSERT_TRUE(WaitFor([&] {
            return !content.urls.isEmpty() && content.urls.last().endsWith(QString::fromUtf8(ending));
        })) << content.urls.join(QLatin1Char(' ')).toStdString();
    }
    QString LeftLocation() {
        return RunJs(*Child<WebBrowser>(Main(), "WebBrowser1"), QStringLiteral("location.href")).toString();
    }
};

class CategoryMovingByScript : public CategoryPage {
protected:
    CategoryMovingByScript() : CategoryPage("script") {}
};
class CategoryMovingByRefresh : public CategoryPage {
protected:
    CategoryMovingByRefresh() : CategoryPage("refresh") {}
};
class CategoryWithByteLinks : public CategoryPage {
protected:
    CategoryWithByteLinks() : CategoryPage("bytes") {}
};

TEST_F(CategoryMovingByScript, AReplaceWhileLoadingOpensInTheContentPaneAndTheCategoryStays) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7"));
    ShowAndWaitForContent(content, "/tiku/soft_list.asp?km=4");
    ASSERT_TRUE(WaitFor([&] { return !left.urls.isEmpty(); }));
    EXPECT_TRUE(LeftLocation().contains(QStringLiteral("/tiku/soft_left.asp?")));
    EXPECT_EQ(left.urls.size(), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_list.asp?km=4 ")), 1);
    // The refused navigation cost the page nothing: it was parsed to its end and its last script ran.
    EXPECT_TRUE(
        WaitFor([&] { return server.Count(QStringLiteral("GET /tiku/soft_left_parsed.asp ")) == 1; }));
    EXPECT_EQ(
        RunJs(*Child<WebBrowser>(Main(), "WebBrowser1"), QStringLiteral("document.links.length")).toInt(),
        10);
}

class HeaderRefreshingItself : public ProgramTest {
protected:
    HeaderRefreshingItself() : ProgramTest({QStringLiteral("--header"), QStringLiteral("reload")}) {}
};

TEST_F(HeaderRefreshingItself, TheRefreshStaysInTheHeaderPane) {
    Completions top(*Child<WebBrowser>(Main(), "WebBrowser2")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7"));
    int asked = 0;
    QObject::connect(Child<WebBrowser>(Main(), "WebBrowser2"), &WebBrowser::BeforeNavigate2,
                     [&](const QString&, bool*) { ++asked; });
    Main().Show();
    ASSERT_TRUE(WaitFor([&] { return top.urls.size() == 2; }))
        << top.urls.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(top.urls.last().contains(QStringLiteral("/tiku/soft_up.asp?")));
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_up.asp")), 2);
    // Raised for the program's own load at the showing only, not for the refresh.
    EXPECT_EQ(asked, 1);
    for (const QString& url : content.urls) {
        EXPECT_FALSE(url.contains(QStringLiteral("soft_up.asp"))) << url.toStdString();
    }
}

TEST_F(CategoryMovingByRefresh, AMetaRefreshOpensInTheContentPaneAndTheCategoryStays) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7"));
    ShowAndWaitForContent(content, "/tiku/soft_list.asp?km=5");
    Settle(300);
    EXPECT_TRUE(LeftLocation().contains(QStringLiteral("/tiku/soft_left.asp?")));
    EXPECT_EQ(left.urls.size(), 1);
    EXPECT_EQ(server.Count(QStringLiteral("GET /tiku/soft_list.asp?km=5 ")), 1);
}

TEST_F(CategoryWithByteLinks, RoutedAddressesReachTheServerWithThePagesOwnBytes) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7"));
    ShowAndWaitForContent(content, "/tiku/soft_MyUser.asp?kaoshi=民法&ksbh=7&HZSID=3");
    ASSERT_TRUE(WaitFor([&] { return !left.urls.isEmpty(); }));
    struct Case {
        const char* id;
        const char* requestLine; // exactly as the page produced it
        const char* seen;        // what the handlers read
    };
    const Case cases[] = {
        {"gbk_utf8", "GET /tiku/soft_list.asp?km=%C4%BF%C2%BC HTTP/1.1", "/tiku/soft_list.asp?km=目录"},
        {"utf8_path", "GET /tiku/%E7%9B%AE.asp HTTP/1.1", "/tiku/目.asp"},
        {"ascii_trail", "GET /tiku/soft_list.asp?km=%81@%81%80 HTTP/1.1", "/tiku/soft_list.asp?km=丂亐"},
        {"escaped", "GET /tiku/soft_list.asp?q=a%26b%25c%23d HTTP/1.1",
         "/tiku/soft_list.asp?q=a%26b%25c%23d"},
        {"both", "GET /tiku/%E7%9B%AE.asp?km=%C4%BF%C2%BC HTTP/1.1", "/tiku/目.asp?km=目录"},
    };
    for (const Case& c : cases) {
        const auto before = content.urls.size();
        RunJs(*Child<WebBrowser>(Main(), "WebBrowser1"),
              QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(c.id)));
        ASSERT_TRUE(WaitFor([&] { return content.urls.size() > before; })) << c.id;
        EXPECT_EQ(server.Count(QLatin1String(c.requestLine)), 1) << c.id;
        EXPECT_TRUE(content.urls.last().endsWith(QString::fromUtf8(c.seen)))
            << c.id << " " << content.urls.last().toStdString();
    }
    EXPECT_EQ(left.urls.size(), 1);
    EXPECT_TRUE(LeftLocation().contains(QStringLiteral("/tiku/soft_left.asp?")));
}

class SlowVersionServer : public ProgramTest {
protected:
    SlowVersionServer() : ProgramTest({QStringLiteral("--version-delay"), QStringLiteral("3")}) {}
};

TEST_F(SlowVersionServer, ThePanesLoadWhileTheShowingTimeCheckWaits) {
    Completions left(*Child<WebBrowser>(Main(), "WebBrowser1")),
        content(*Child<WebBrowser>(Main(), "WebBrowser7")), top(*Child<WebBrowser>(Main(), "WebBrowser2"));
    QElapsedTimer showing;
    showing.start();
    Main().Show(); // the check inside waits for the delayed answer
    EXPECT_GE(showing.elapsed(), 2900);
    EXPECT_FALSE(left.urls.isEmpty());
    EXPECT_FALSE(content.urls.isEmpty());
    EXPECT_FALSE(top.urls.isEmpty());
    EXPECT_TRUE(app->log.entries.isEmpty()) << app->log.entries.join(QLatin1Char('\n')).toStdString();
}

} // namespace

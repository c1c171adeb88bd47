#include "platform/webengine/EnginePage.h"
#include "platform/webengine/PaneView.h"
#include "platform/webengine/PopupWindow.h"
#include "tests/e2e/E2e.h"
#include "tests/support/Widgets.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

using namespace e2e;

// The content pane on the demo server's tools page, as a person reaches it from the header.
class Browser : public ProgramTest {
protected:
    void SetUp() override {
        Main().Show();
        ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 1; }));
        ASSERT_TRUE(WaitFor([&] { return top.urls.size() == 1; }));
        RunJs(*Child<WebBrowser>(Main(), "WebBrowser2"),
              QStringLiteral("document.getElementById('tools').click()"));
        ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 2; }));
        app->log.entries.clear();
    }
    void Click(const char* id) {
        RunJs(Pane(), QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }
    // Clicks the element as a person does, with the mouse: a page opens windows on the user's action alone.
    void ClickByHand(const char* id) {
        const QVariantList box =
            RunJs(Pane(),
                  QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                 "return [r.left+r.width/2, r.top+r.height/2];})()")
                      .arg(QLatin1String(id)))
                .toList();
        ASSERT_EQ(box.size(), 2);
        QWidget* target = View().focusProxy() ? View().focusProxy() : &View();
        const QPoint at(static_cast<int>(box[0].toDouble()), static_cast<int>(box[1].toDouble()));
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
    WebBrowser& Pane() { return *Child<WebBrowser>(Main(), "WebBrowser7"); }
    PaneView& View() { return *static_cast<PaneView*>(Pane().Backend().View()); }
    static QList<PopupWindow*> Popups() {
        QList<PopupWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* popup = qobject_cast<PopupWindow*>(w); popup && popup->isVisible()) {
                found << popup;
            }
        }
        return found;
    }
    // Opens a window, by the user's click, on a page that offers a file at once (`query` to the file's
    // address); returns the window.
    PopupWindow* OpenOffering(const QString& query) {
        RunJs(Pane(),
              QStringLiteral("var o=document.getElementById('offer');if(o)o.remove();"
                             "var b=document.createElement('button');b.id='offer';b.textContent='讲义';"
                             "b.style='position:fixed;left:0;top:0;width:120px;height:40px';"
                             "b.onclick=function(){window.open('offerfile.asp%1')};"
                             "document.body.appendChild(b)")
                  .arg(query));
        const QList<PopupWindow*> before = Popups();
        ClickByHand("offer");
        PopupWindow* opened = nullptr;
        WaitFor([&] {
            for (PopupWindow* popup : Popups()) {
                if (!before.contains(popup)) {
                    opened = popup;
                }
            }
            return opened != nullptr;
        });
        return opened;
    }
    QString Title(WebBrowser& pane) { return RunJs(pane, QStringLiteral("document.title")).toString(); }
    bool Logged(const QString& entry) { return app->log.entries.contains(entry); }

    Completions content{*Child<WebBrowser>(Main(), "WebBrowser7")};
    Completions top{*Child<WebBrowser>(Main(), "WebBrowser2")};
    QTemporaryDir files;
};

TEST_F(Browser, PagesOpenNewWindowsThatNavigatePlainlyAndCloseThemselves) {
    Click("blank"); // by script, not by the user: no window
    Click("open");
    QTest::qWait(1000);
    EXPECT_TRUE(Popups().isEmpty());
    ClickByHand("blank");
    ASSERT_TRUE(WaitFor(
        [&] { return Popups().size() == 1 && Popups()[0]->windowTitle() == QStringLiteral("第2题"); }));
    ClickByHand("open");
    ASSERT_TRUE(WaitFor([&] { return Popups().size() == 2; }));
    EXPECT_EQ(content.urls.size(), 2); // the pane stayed on its page

    // The window of question 2 has its page; the one window.open made may still be loading it.
    PopupWindow* popup = nullptr;
    for (PopupWindow* p : Popups()) {
        if (p->windowTitle() == QStringLiteral("第2题")) {
            popup = p;
        }
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ClickWhenParsed(*popup->Page(), QStringLiteral("next")));
    // The title of the next question's own document, not of the one it replaces.
    ASSERT_TRUE(WaitFor([&] { return popup->windowTitle() == QStringLiteral("第3题"); }));
    QPointer<PopupWindow> closing(popup);
    ASSERT_TRUE(ClickWhenParsed(*popup->Page(), QStringLiteral("close")));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_EQ(Popups().size(), 1);
    for (PopupWindow* p : Popups()) {
        p->close();
    }
}

TEST_F(Browser, AttachmentsAreSavedWhereTheUserSaysWithProgressAndAReport) {
    const QString target = files.filePath(QStringLiteral("讲义.txt"));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    app->dialogs.saveFileName = target; // the user picked an existing file and confirmed replacing it
    Click("attach");
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("message 下载完成：") + target); }));
    EXPECT_TRUE(app->log.entries.first().startsWith(QStringLiteral("save[TForm10] ")));
    EXPECT_TRUE(app->log.entries.first().endsWith(QStringLiteral("/jiangyi.txt")));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromStdString(ansi::ToWide(saved.readAll().toStdString()).toStdString()).left(6),
              QStringLiteral("司法考试讲义"));

    // The same document's second file: the page is asked for once, then the user cancels; nothing is written.
    app->log.entries.clear();
    app->dialogs.saveFileName.clear();
    Click("attach");
    ASSERT_TRUE(WaitFor([&] { return app->log.entries.size() >= 2; }));
    Settle(300);
    ASSERT_EQ(app->log.entries.size(), 2);
    EXPECT_TRUE(app->log.entries[0].startsWith(QStringLiteral("confirm[TForm10] 此网页想要下载多个文件")));
    EXPECT_TRUE(app->log.entries[1].startsWith(QStringLiteral("save[TForm10] ")));

    // Another document in the page starts its files afresh: the first is asked for at once, and the second
    // asks again whether the page may download several.
    app->log.entries.clear();
    app->dialogs.confirmAnswer = false;
    const qsizetype loaded = content.urls.size();
    RunJs(Pane(), QStringLiteral("location.reload()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() > loaded; }));
    Click("attach");
    ASSERT_TRUE(WaitFor([&] { return !app->log.entries.isEmpty(); }));
    Click("attach");
    ASSERT_TRUE(WaitFor([&] { return app->log.entries.size() >= 2; }));
    Settle(300);
    ASSERT_EQ(app->log.entries.size(), 2);
    EXPECT_TRUE(app->log.entries[0].startsWith(QStringLiteral("save[TForm10] ")));
    EXPECT_TRUE(app->log.entries[1].startsWith(QStringLiteral("confirm[TForm10] 此网页想要下载多个文件")));
}

TEST_F(Browser, ThirtyFilesAScriptOffersRaiseOneSaveDialogAndOneQuestion) {
    app->dialogs.saveFileName = files.filePath(QStringLiteral("one.txt"));
    app->dialogs.confirmAnswer = false; // the page may not download several files
    RunJs(Pane(), QStringLiteral("for(var i=0;i<30;i++){var a=document.createElement('a');"
                                 "a.href='download.asp?n='+i;a.download='f'+i+'.txt';a.click()}"));
    const auto count = [&](const char* box) {
        return app->log.entries.filter(QRegularExpression(QStringLiteral("^%1\\[").arg(QLatin1String(box))))
            .size();
    };
    ASSERT_TRUE(
        WaitFor([&] { return Logged(QStringLiteral("message 下载完成：") + app->dialogs.saveFileName); }));
    ASSERT_TRUE(WaitFor([&] { return count("confirm") > 0; }));
    Settle(1000); // the other files' requests, all refused by now
    EXPECT_EQ(count("save"), 1);
    EXPECT_EQ(count("confirm"), 1);
}

TEST_F(Browser, AFileOfAWindowThatClosedIsSavedOrDroppedButNeverTakesTheProgramDown) {
    app->dialogs.saveFileName = files.filePath(QStringLiteral("kept.txt"));

    // Closed while the user is in the save dialog (the page's own window.close()): the file is still saved.
    QPointer<QWidget> closing;
    app->dialogs.whileOpen = [&] {
        if (closing) {
            closing->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    closing = OpenOffering(QString());
    ASSERT_TRUE(
        WaitFor([&] { return Logged(QStringLiteral("message 下载完成：") + app->dialogs.saveFileName); }));
    EXPECT_TRUE(closing.isNull());
    EXPECT_TRUE(QFile::exists(app->dialogs.saveFileName));
    app->dialogs.whileOpen = nullptr;

    // Closed before the server answered: the engine drops a file whose frame has gone, and nobody is asked;
    // should an engine offer it all the same, it is saved like any other.
    app->log.entries.clear();
    app->dialogs.saveFileName = files.filePath(QStringLiteral("late.txt"));
    closing = OpenOffering(QStringLiteral("?held=1"));
    ASSERT_FALSE(closing.isNull());
    ASSERT_TRUE(
        WaitFor([&] { return server.RequestLines().join(u'\n').contains(QStringLiteral("held=1")); }));
    closing->close();
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    RunJs(Pane(), QStringLiteral("fetch('release.asp')"));
    Settle(2000);
    EXPECT_TRUE(app->log.entries.isEmpty() || WaitFor([&] {
                    return Logged(QStringLiteral("message 下载完成：") + app->dialogs.saveFileName);
                }))
        << app->log.entries.join(u'\n').toStdString();
}

TEST_F(Browser, PrintingWithoutAPrinterWritesAPdf) {
    const QString pdf = files.filePath(QStringLiteral("page.pdf"));
    app->dialogs.saveFileName = pdf;
    bool finished = false;
    QObject::connect(&PageOf(Pane()), &QWebEnginePage::pdfPrintingFinished, &PageOf(Pane()),
                     [&](const QString& file, bool ok) { finished = ok && file == pdf; });
    Click("print");
    ASSERT_TRUE(WaitFor([&] { return finished; }, 20'000));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("%PDF"));
    EXPECT_TRUE(app->log.entries.first().endsWith(QStringLiteral("/学习工具.pdf")));
}

TEST_F(Browser, SignInIsAskedForAndCancelShowsTheServersRefusal) {
    Click("auth"); // no answer: the user cancels; the server's refusal is a document like any other
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 3; }));
    EXPECT_EQ(Title(Pane()), QStringLiteral("需要登录"));
    ASSERT_EQ(app->log.entries.size(), 1);
    EXPECT_TRUE(app->log.entries[0].startsWith(QStringLiteral("credentials[TForm10] ")));
    EXPECT_TRUE(app->log.entries[0].contains(QStringLiteral("zarnik members")));

    app->dialogs.credentials = Dialogs::Credentials{QStringLiteral("demo"), QStringLiteral("demo")};
    RunJs(Pane(), QStringLiteral("history.back()"));
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 4; }));
    Click("auth");
    ASSERT_TRUE(WaitFor([&] { return content.urls.size() == 5; }));
    EXPECT_EQ(Title(Pane()), QStringLiteral("会员专区"));
}

TEST_F(Browser, ScriptDialogsAreAskedOverTheOwningWindow) {
    Click("alert");
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("alert[TForm10] 请先登录")); }));
    app->dialogs.confirmAnswer = false;
    Click("confirm");
    ASSERT_TRUE(WaitFor([&] { return Title(Pane()) == QStringLiteral("继续"); }));
    app->dialogs.promptAnswer = QStringLiteral("张三");
    Click("prompt");
    ASSERT_TRUE(WaitFor([&] { return Title(Pane()) == QStringLiteral("张三"); }));
    // Within a second of the last box it offers to stop the page's boxes ("+"); slower, it does not.
    EXPECT_TRUE(Logged(QStringLiteral("prompt[TForm10] 请输入姓名 (考生)")) ||
                Logged(QStringLiteral("prompt[TForm10]+ 请输入姓名 (考生)")));
}

TEST_F(Browser, BoxesInARowOfferToStopThePageAndStopItWhenTicked) {
    Click("alert");
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("alert[TForm10] 请先登录")); }));
    app->dialogs.stopAnswer = true;
    Click("alert");
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("alert[TForm10]+ 请先登录")); }));
    app->log.entries.clear();
    app->dialogs.confirmAnswer = true;
    Click("confirm"); // answered "no" without a box
    ASSERT_TRUE(WaitFor([&] { return Title(Pane()) == QStringLiteral("继续"); }));
    Click("alert");
    QTest::qWait(300);
    EXPECT_TRUE(app->log.entries.isEmpty()) << app->log.entries.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Browser, AnUnreachableAddressGetsALocalPageWhoseRetryAsksAgain) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close(); // nobody listens there now
    const QString address = QStringLiteral("http://127.0.0.1:%1/tiku/x.asp").arg(port);
    Pane().Navigate(address);
    ASSERT_TRUE(WaitFor([&] {
        return RunJs(Pane(), QStringLiteral("document.getElementById('reason') ? "
                                            "document.getElementById('reason').textContent : ''"))
            .toString()
            .contains(QStringLiteral("连接被拒绝"));
    }));
    EXPECT_EQ(content.urls.size(), 2); // a failed load completes no document

    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, port));
    Click("retry");
    ASSERT_TRUE(WaitFor([&] { return probe.hasPendingConnections() || probe.waitForNewConnection(50); }));
}

TEST_F(Browser, ContentPaneHasABrowsersKeysAndMenu) {
    const int toolsLoads = server.Count(QStringLiteral("GET /tiku/soft_tools.asp"));
    // The keys as a person presses them, in the active window, into the page that has the focus.
    Main().activateWindow();
    View().setFocus();
    ASSERT_TRUE(
        WaitFor([&] { return QApplication::activeWindow() == &Main() && QApplication::focusWidget(); }));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor(), 1.1, 0.01);
    press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_NEAR(View().zoomFactor(), 1.0, 0.01);
    press(Qt::Key_F, Qt::ControlModifier);
    // The bar lies over the view, beside it in the pane, where a screen reader reaches it.
    auto* findBar = Pane().findChild<QWidget*>(QStringLiteral("FindBar"));
    ASSERT_NE(findBar, nullptr);
    EXPECT_TRUE(findBar->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(findBar->isVisible());

    Completions more(Pane());
    press(Qt::Key_F5);
    ASSERT_TRUE(
        WaitFor([&] { return server.Count(QStringLiteral("GET /tiku/soft_tools.asp")) == toolsLoads + 1; }));

    // The context menu offers the browser commands, copying, and a link's own window.
    const auto items = [&](const QUrl& link) {
        QMenu menu;
        View().FillContextMenu(menu, link);
        QStringList texts;
        for (QAction* a : menu.actions()) {
            if (!a->isSeparator()) {
                texts << a->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(items({}), QStringList({QStringLiteral("后退"), QStringLiteral("前进"), QStringLiteral("刷新"),
                                      QStringLiteral("停止"), QStringLiteral("复制"), QStringLiteral("放大"),
                                      QStringLiteral("缩小"), QStringLiteral("实际大小"),
                                      QStringLiteral("查找…"), QStringLiteral("打印…")}));
    EXPECT_TRUE(items(QUrl(QStringLiteral("http://h/x"))).contains(QStringLiteral("在新窗口中打开链接")));
    // The menu panes offer a refresh and copying only.
    auto& header = *static_cast<PaneView*>(Child<WebBrowser>(Main(), "WebBrowser2")->Backend().View());
    QMenu headerMenu;
    header.FillContextMenu(headerMenu, QUrl(QStringLiteral("http://h/x")));
    QStringList headerItems;
    for (QAction* a : headerMenu.actions()) {
        if (!a->isSeparator()) {
            headerItems << a->text();
        }
    }
    EXPECT_EQ(headerItems, QStringList({QStringLiteral("刷新"), QStringLiteral("复制")}));
}

} // namespace

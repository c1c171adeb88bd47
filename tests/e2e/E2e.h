#pragma once

#include "platform/webengine/EngineSetup.h"
#include "platform/widgets/WebBrowser.h"
#include "tests/e2e/DemoServer.h"
#include "tests/e2e/EngineForTests.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace e2e {

// Runs the event loop until `done` holds or `ms` pass; returns whether it holds.
template <typename Predicate> bool WaitFor(Predicate done, int ms = 15'000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for `ms`, so that whatever the engine still had on its way has arrived before a test
// says that something did not happen.
inline void Settle(int ms) {
    WaitFor([] { return false; }, ms);
}

inline QWebEnginePage& PageOf(WebBrowser& pane) {
    return *static_cast<QWebEngineView*>(pane.Backend().View())->page();
}

// Runs script in the page and waits for its result.
inline QVariant RunJs(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool finished = false;
    page.runJavaScript(script, [&](const QVariant& r) {
        result = r;
        finished = true;
    });
    WaitFor([&] { return finished; });
    return result;
}

inline QVariant RunJs(WebBrowser& pane, const QString& script) {
    return RunJs(PageOf(pane), script);
}

// Clicks the element with the id once the page has parsed it (a new page's title arrives before its body);
// returns whether it was there to click.
inline bool ClickWhenParsed(QWebEnginePage& page, const QString& id) {
    const QString element = QStringLiteral("document.getElementById('%1')").arg(id);
    if (!WaitFor([&] { return RunJs(page, element + QStringLiteral(" !== null")).toBool(); })) {
        return false;
    }
    page.runJavaScript(element + QStringLiteral(".click()"));
    return true;
}

// Counts the DocumentComplete events of a pane.
struct Completions {
    explicit Completions(WebBrowser& pane) {
        QObject::connect(&pane, &WebBrowser::DocumentComplete, &pane,
                         [this](const QString& url) { urls << url; });
    }
    QStringList urls;
};

// The whole program on the real engine and real HTTP, in an installation folder of its own, pointed at a
// demo server.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(const QStringList& serverArguments = {}) : server(serverArguments) {
        qputenv("ZARNIK_TIKU_HOST", server.Host().toUtf8());
        qputenv("ZARNIK_VERSION_HOST", server.Host().toUtf8());
        app = std::make_unique<TestApp>(TestApp::Engine::Real);
        PageDialogs().test = &app->dialogs;
        UseBrowserEngine(Engine()); // panes are created on their first load, after this
        app->WriteConfig(
            QStringLiteral("[OLEDB5]\r\nkaoshi=民法\r\nksbh=7\r\nHZSID=3\r\npro=" ZARNIK_VERSION "\r\n"));
    }
    TForm10& Main() { return *app->form10; }

    DemoServer server;
    std::unique_ptr<TestApp> app;
};

} // namespace e2e

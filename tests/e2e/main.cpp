#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EngineSetup.h"
#include "tests/e2e/EngineForTests.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
e2e::DialogsOfTheTest* pageDialogs = nullptr;
EngineContext* engine = nullptr;
} // namespace

e2e::DialogsOfTheTest& e2e::PageDialogs() {
    return *pageDialogs;
}
EngineContext& e2e::Engine() {
    return *engine;
}

int main(int argc, char* argv[]) {
    // The engine keeps its profile under the user's data folder: the tests get folders of their own, so they
    // neither touch the developer's profile nor depend on what an earlier run left there.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    const auto app = StartBrowserEngine(argc, argv);
    e2e::DialogsOfTheTest dialogs;
    EngineContext context(dialogs);
    pageDialogs = &dialogs;
    engine = &context;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Pages a failed test left open go before the profile, as at the program's own end.
    context.Close();
    return result;
}

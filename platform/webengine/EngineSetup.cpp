#include "platform/webengine/EngineSetup.h"

#include "platform/webengine/WebEngineBackend.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

void PrepareBrowserEngine() {
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    struct stat st {};
    if (::stat("/dev/dri", &st) != 0 && !flags.contains("--disable-gpu")) {
        flags += " --disable-gpu";
    }
    // The program talks to the question-bank server and nothing else.
    for (const char* flag : {"--disable-background-networking", "--disable-component-update"}) {
        if (!flags.contains(flag)) {
            flags += QByteArray(" ") + flag;
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // The engine reports its start-up parameters on the terminal unless told not to.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void UseBrowserEngine() {
    WebBrowser::SetBackendFactory([](WebBrowser& pane) { return std::make_unique<WebEngineBackend>(pane); });
}

#include "platform/webengine/EngineSetup.h"

#include "platform/webengine/Cancelled.h"
#include "platform/webengine/WebEngineBackend.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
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
    const char* wanted[] = {
        // The program talks to the question-bank server and nothing else.
        "--disable-background-networking",
        "--disable-component-update",
        // The three panes show pages of one site: one renderer serves them all, which saves a process per
        // pane.
        "--process-per-site",
        // Panes load while their window is still hidden (the show handler runs before the window appears);
        // the engine would otherwise treat them as background tabs and load them at low priority.
        "--disable-renderer-backgrounding",
        "--disable-background-timer-throttling",
        "--disable-backgrounding-occluded-windows",
    };
    for (const char* flag : wanted) {
        if (!flags.contains(flag)) {
            flags += QByteArray(" ") + flag;
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    // Each pane is drawn by a scene graph of its own. Without a GPU the engine already hands over finished
    // pictures, and drawing them through an emulated OpenGL costs more than the pages themselves: creating
    // the three emulated contexts when the main window first shows holds up the engine's UI thread by
    // ~300 ms, so the pages would wait for it. Painting the pictures in software skips all of that.
    if (flags.contains("--disable-gpu") && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // The engine shows screen readers the pages only when told so. Told, it still waits for Qt to find
    // assistive technology active (the desktop's setting, the AT-SPI bus), so a desktop without any pays
    // nothing for it. A value the user set stays.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) {
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    }
    RegisterCancelledScheme();
    // The engine reports its start-up parameters on the terminal unless told not to.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void UseBrowserEngine(EngineContext& engine) {
    WebBrowser::SetBackendFactory(
        [&engine](WebBrowser& pane) { return std::make_unique<WebEngineBackend>(pane, engine); });
}

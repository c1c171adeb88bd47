#include "platform/webengine/EngineSetup.h"

#include "platform/webengine/Cancelled.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/PopupWindow.h"
#include "platform/webengine/WebEngineBackend.h"
#include "platform/widgets/Translations.h"

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without a runtime folder (a root shell, a container) Qt falls back to /tmp/runtime-<user> and warns about
// it on the terminal, which reads like a fault. The same folder, made the way Qt makes it and named in the
// environment, spares the warning; a folder there that is not the user's own is left to Qt's warning.
void ProvideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QByteArray user = qgetenv("USER").isEmpty() ? QByteArray::number(::getuid()) : qgetenv("USER");
    const QByteArray folder = "/tmp/runtime-" + user;
    ::mkdir(folder.constData(), 0700);
    struct stat st {};
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 0777) == 0700) {
        qputenv("XDG_RUNTIME_DIR", folder);
    }
}

} // namespace

void PrepareBrowserEngine() {
    ProvideRuntimeFolder();
    // The engine notes a switched-off sandbox on the terminal as if the user had asked for it; when the
    // program switched it off itself (as root, where the engine cannot run with it) nothing is amiss.
    bool quietSandbox = false;
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        quietSandbox = true;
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
    // The engine reports its start-up parameters on the terminal unless told not to; its sandbox note is an
    // information message of its own (the program writes none of that kind).
    QLoggingCategory::setFilterRules(
        quietSandbox ? QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false")
                     : QStringLiteral("qt.webenginecontext.info=false"));
}

std::unique_ptr<QApplication> StartBrowserEngine(int& argc, char** argv) {
    PrepareBrowserEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto app = std::make_unique<QApplication>(argc, argv);
    UseChineseForQtTexts(*app);
    return app;
}

void UseBrowserEngine(EngineContext& engine) {
    // A window a page opens goes away when it is closed.
    engine.SetWindowOpener([&engine] {
        auto* window = new PopupWindow(engine);
        window->show();
        return window->Page();
    });
    WebBrowser::SetBackendFactory(
        [&engine](WebBrowserHost& pane) { return std::make_unique<WebEngineBackend>(pane, engine); });
}

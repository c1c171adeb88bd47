// The program's entry: application title, the fixed set of windows, the message loop.

#include "app/WindowSet.h"
#include "platform/basics/SocketHttpClient.h"
#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EngineSetup.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/EndingSignals.h"
#include "platform/widgets/SystemCalls.h"
#include "platform/widgets/WindowSystem.h"
#include "resources/Skin.h"
#include "upgrade/Upgrade.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const auto app = StartBrowserEngine(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarnik"));
    window_system::NameDesktopEntry(QStringLiteral(ZARNIK_DESKTOP_ID));
    skin::Apply(*app);

    QtDialogs dialogs;
    EngineContext engine(dialogs);
    UseBrowserEngine(engine);
    PosixSystemCalls sys;
    sys.beforeExit = [&engine] { engine.Close(); };
    // A logout, a shutdown or Ctrl+C ends the process the way the main window's close does: profile written,
    // then exit.
    EndOnSignals([&sys] { sys.ExitProcess(0); });
    Services services{sys,
                      dialogs,
                      nullptr,
                      [] { return std::make_unique<SocketHttpClient>(); },
                      [&engine] { return engine.Downloading(); },
                      {}};
    // Never destroyed before the process ends: closing the main window ends the process at once.
    WindowSet set(services, sys);
    if (upgrade::TakeCheckSwitchedOff()) {
        // The user chose the installed version in the upgrader: no automatic check this run, as after 更新.
        set.shared.ManualUpdateChosen = "1";
    }

    window_system::CloseEvenWhenBlocked(*set.form10, [&set] { set.form10->Close(); });
    set.form10->Show();
    return QApplication::exec();
}

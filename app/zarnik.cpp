// The program's entry: application title, the fixed set of windows in their fixed order, the message loop.

#include "candidate/Unit1.h"
#include "candidate/new_sjzt.h"
#include "candidate/zxks.h"
#include "core/U_DBM.h"
#include "info/U_About.h"
#include "info/dalishang.h"
#include "info/jiameng.h"
#include "platform/Dialogs.h"
#include "platform/SocketHttpClient.h"
#include "platform/SystemCalls.h"
#include "platform/webengine/EngineSetup.h"
#include "resources/Skin.h"
#include "shell/Index.h"
#include "update/Unit7.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    PrepareBrowserEngine();
    // The web engine shares its GPU context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarnik"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zarnik.png")));
    skin::Apply(app);

    PosixSystemCalls sys;
    QtDialogs dialogs;
    UseBrowserEngine(dialogs);
    Services services{sys, dialogs, nullptr, [] { return std::make_unique<SocketHttpClient>(); }};
    Windows windows;

    // Created in this order; the first is the application's main window.
    TForm10 form10(services, windows);
    services.mainForm = &form10;
    windows.Form10 = &form10;
    TForm1 form1(services, windows);
    windows.Form1 = &form1;
    Txzks xzks(services, windows);
    windows.xzks = &xzks;
    TForm7 form7(services, windows);
    windows.Form7 = &form7;
    TDBM dbm(sys);
    windows.DBM = &dbm;
    RunGuarded(dialogs, [&] { dbm.DataModuleCreate(); });
    TAbout about(services, windows);
    windows.About = &about;
    TTjiameng jiameng(services);
    windows.Tjiameng = &jiameng;
    TTDailishang dailishang(services);
    windows.TDailishang = &dailishang;
    Tsjzt sjzt(services);
    windows.sjzt = &sjzt;

    form10.Show();
    return QApplication::exec();
}

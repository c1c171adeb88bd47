#include "app/WindowSet.h"

WindowSet::WindowSet(Services& services, SystemCalls& sys) {
    windows.Shared = &shared;
    form10 = std::make_unique<TForm10>(services, windows);
    services.mainForm = form10.get();
    windows.Form10 = form10.get();
    form1 = std::make_unique<TForm1>(services, windows);
    windows.Form1 = form1.get();
    xzks = std::make_unique<Txzks>(services);
    windows.xzks = xzks.get();
    form7 = std::make_unique<TForm7>(services, windows);
    windows.Form7 = form7.get();
    dbm = std::make_unique<TDBM>(sys);
    windows.DBM = dbm.get();
    RunGuarded(services.dialogs, [this] { dbm->DataModuleCreate(); });
    about = std::make_unique<TAbout>(services, windows);
    windows.About = about.get();
    jiameng = std::make_unique<TTjiameng>(services);
    windows.Tjiameng = jiameng.get();
    dailishang = std::make_unique<TTDailishang>(services);
    windows.TDailishang = dailishang.get();
    sjzt = std::make_unique<Tsjzt>(services);
    windows.sjzt = sjzt.get();
}

#pragma once

#include "candidate/Unit1.h"
#include "candidate/new_sjzt.h"
#include "candidate/zxks.h"
#include "core/SharedState.h"
#include "core/U_DBM.h"
#include "core/Windows.h"
#include "info/U_About.h"
#include "info/dalishang.h"
#include "info/jiameng.h"
#include "shell/Index.h"
#include "update/Unit7.h"

#include <memory>

// The program's fixed set of windows and its data module, created in their fixed order: the main window first
// (so it is the application's main window), the data module fifth, opening the database as it is created — a
// failure there is shown and start-up goes on.
class WindowSet {
public:
    WindowSet(Services& services, SystemCalls& sys);

    SharedState shared;
    Windows windows;
    std::unique_ptr<TForm10> form10;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<Txzks> xzks;
    std::unique_ptr<TForm7> form7;
    std::unique_ptr<TDBM> dbm;
    std::unique_ptr<TAbout> about;
    std::unique_ptr<TTjiameng> jiameng;
    std::unique_ptr<TTDailishang> dailishang;
    std::unique_ptr<Tsjzt> sjzt;
};

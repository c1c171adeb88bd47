#pragma once

#include "candidate/Unit1.h"
#include "candidate/new_sjzt.h"
#include "candidate/zxks.h"
#include "core/U_DBM.h"
#include "info/U_About.h"
#include "info/dalishang.h"
#include "info/jiameng.h"
#include "shell/Index.h"
#include "tests/support/Fakes.h"
#include "update/Unit7.h"

#include <QTemporaryDir>
#include <memory>

// The whole program as start-up builds it, on fakes: an installation folder of its own (the current
// directory the data module sees), recording system calls and dialogs, scripted HTTP clients and the fake
// browser backend.
class TestApp {
public:
    enum class Engine { Fake, Real };
    // Real: the panes keep the backend set up by the test program and the windows talk HTTP for real.
    explicit TestApp(Engine engine = Engine::Fake);

    // Writes <install>/Config.INI (or data/brevant.INI) as GBK text from UTF-8 `lines`.
    void WriteConfig(const QString& lines);
    void WriteDealerInfo(const QString& lines);
    void WriteFile(const QString& relativePath, const QByteArray& bytes);
    QString Path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // The HTTP clients in creation order: main window, login window, update window, practice window.
    FakeHttpClient& MainHttp() { return *http[0]; }
    FakeHttpClient& UpdateHttp() { return *http[1]; }

    QTemporaryDir dir;
    EventLog log;
    RecordingSystemCalls sys{log};
    RecordingDialogs dialogs{log};
    std::vector<FakeHttpClient*> http;
    Services services;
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

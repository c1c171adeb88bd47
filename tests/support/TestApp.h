#pragma once

#include "app/WindowSet.h"
#include "tests/support/Fakes.h"

#include <QTemporaryDir>
#include <memory>

// The whole program as start-up builds it, on fakes: an installation folder of its own (the current
// directory the data module sees), recording system calls and dialogs, scripted HTTP clients and the fake
// browser backend.
class TestApp {
public:
    enum class Engine { Fake, Real };
    enum class Database { Present, Missing };
    // Real: the panes keep the backend set up by the test program and the windows talk HTTP for real.
    // The installation folder gets the program's database unless it is to be missing.
    explicit TestApp(Engine engine = Engine::Fake, Database database = Database::Present);

    // Writes <install>/Config.INI (or data/brevant.INI) as GBK text from UTF-8 `lines`.
    void WriteConfig(const QString& lines);
    void WriteDealerInfo(const QString& lines);
    void WriteFile(const QString& relativePath, const QByteArray& bytes);
    QString Path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // The HTTP clients of the main and update windows (the fake ones).
    FakeHttpClient& MainHttp();
    FakeHttpClient& UpdateHttp();
    // The switches the windows share.
    SharedState& Shared() { return set->shared; }

    QTemporaryDir dir;
    EventLog log;
    RecordingSystemCalls sys{log};
    RecordingDialogs dialogs{log};
    Services services;
    std::unique_ptr<WindowSet> set;
    TForm10* form10;
    TForm1* form1;
    Txzks* xzks;
    TForm7* form7;
    TDBM* dbm;
    TAbout* about;
    TTjiameng* jiameng;
    TTDailishang* dailishang;
    Tsjzt* sjzt;
};

#include "tests/support/TestApp.h"

#include "platform/basics/JetHeader.h"
#include "platform/basics/SocketHttpClient.h"

#include <QDir>
#include <QFile>

TestApp::TestApp(Engine engine, Database database)
    : services{sys,
               dialogs,
               nullptr,
               [this, engine]() -> std::unique_ptr<HttpClient> {
                   if (engine == Engine::Real) {
                       return std::make_unique<SocketHttpClient>();
                   }
                   return std::make_unique<FakeHttpClient>(log);
               },
               {},
               {}} {
    sys.currentDirectory = dir.path().toStdString();
    if (engine == Engine::Fake) {
        UseFakeBrowser(log);
    }
    if (database == Database::Present) {
        const auto bytes = jet::MakeJet4File(u"moqire", 46000.0);
        WriteFile(
            QStringLiteral("data/$2800100$.mdb"),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    set = std::make_unique<WindowSet>(services, sys);
    form10 = set->form10.get();
    form1 = set->form1.get();
    xzks = set->xzks.get();
    form7 = set->form7.get();
    dbm = set->dbm.get();
    about = set->about.get();
    jiameng = set->jiameng.get();
    dailishang = set->dailishang.get();
    sjzt = set->sjzt.get();
}

void TestApp::WriteFile(const QString& relativePath, const QByteArray& bytes) {
    const QString path = Path(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void TestApp::WriteConfig(const QString& lines) {
    WriteFile(QStringLiteral("Config.INI"), QByteArray::fromStdString(ansi::FromWide(lines)));
}

void TestApp::WriteDealerInfo(const QString& lines) {
    WriteFile(QStringLiteral("data/brevant.INI"), QByteArray::fromStdString(ansi::FromWide(lines)));
}

FakeHttpClient& TestApp::MainHttp() {
    return dynamic_cast<FakeHttpClient&>(form10->IdHTTP1());
}

FakeHttpClient& TestApp::UpdateHttp() {
    return dynamic_cast<FakeHttpClient&>(form7->IdHTTP1());
}

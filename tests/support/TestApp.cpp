#include "tests/support/TestApp.h"

#include "platform/SocketHttpClient.h"

#include <QDir>
#include <QFile>

TestApp::TestApp(Engine engine)
    : services{sys, dialogs, nullptr, [this, engine]() -> std::unique_ptr<HttpClient> {
                   if (engine == Engine::Real) {
                       return std::make_unique<SocketHttpClient>();
                   }
                   auto client = std::make_unique<FakeHttpClient>(log);
                   http.push_back(client.get());
                   return client;
               }} {
    sys.currentDirectory = dir.path().toStdString();
    if (engine == Engine::Fake) {
        UseFakeBrowser(log);
    }
    form10 = std::make_unique<TForm10>(services, windows);
    services.mainForm = form10.get();
    windows.Form10 = form10.get();
    form1 = std::make_unique<TForm1>(services, windows);
    windows.Form1 = form1.get();
    xzks = std::make_unique<Txzks>(services, windows);
    windows.xzks = xzks.get();
    form7 = std::make_unique<TForm7>(services, windows);
    windows.Form7 = form7.get();
    dbm = std::make_unique<TDBM>(sys);
    windows.DBM = dbm.get();
    about = std::make_unique<TAbout>(services, windows);
    windows.About = about.get();
    jiameng = std::make_unique<TTjiameng>(services);
    windows.Tjiameng = jiameng.get();
    dailishang = std::make_unique<TTDailishang>(services);
    windows.TDailishang = dailishang.get();
    sjzt = std::make_unique<Tsjzt>(services);
    windows.sjzt = sjzt.get();
    // Main window, login window, update window, practice window: the login and practice windows' clients
    // are never used, so only main and update are kept, at [0] and [1].
    if (engine == Engine::Fake) {
        http = {http[0], http[2]};
    }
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

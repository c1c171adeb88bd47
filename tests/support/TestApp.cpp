#include "tests/support/TestApp.h"

#include <QDir>
#include <QFile>

TestApp::TestApp()
    : services{sys, dialogs, nullptr, [this]() -> std::unique_ptr<HttpClient> {
                   auto client = std::make_unique<FakeHttpClient>(log);
                   // The login and practice windows' clients are never used; only the two that matter are kept.
                   http.push_back(client.get());
                   return client;
               }} {
    sys.currentDirectory = dir.path().toStdString();
    UseFakeBrowser(log);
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
    // Main window, login window, update window, practice window: keep main and update at [0] and [1].
    http = {http[0], http[2]};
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

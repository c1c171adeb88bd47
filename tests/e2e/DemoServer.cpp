#include "tests/e2e/DemoServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <stdexcept>

DemoServer::DemoServer(const QStringList& extraArguments) {
    const QString portFile = dir_.filePath(QStringLiteral("port"));
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral(ZARNIK_DEMO_SERVER), QStringLiteral("--port"),
                               QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                               QStringLiteral("--log"), dir_.filePath(QStringLiteral("log")),
                               // The installed version the tests write, unless a test asks for another.
                               QStringLiteral("--version"), QStringLiteral(ZARNIK_VERSION)} +
                       extraArguments);
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(portFile)) {
        if (wait.elapsed() > 10'000 || process_.state() == QProcess::NotRunning) {
            throw std::runtime_error("the demo server did not start");
        }
        QThread::msleep(20);
    }
    QFile file(portFile);
    file.open(QIODevice::ReadOnly);
    port_ = file.readAll().toInt();
}

DemoServer::~DemoServer() {
    process_.kill();
    process_.waitForFinished(3000);
}

QStringList DemoServer::RequestLines() const {
    QFile log(QString(dir_.path()) + QStringLiteral("/log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

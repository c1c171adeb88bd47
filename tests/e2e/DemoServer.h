#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The demo question-bank server, started on a free loopback port for the length of a test.
class DemoServer {
public:
    explicit DemoServer(const QStringList& extraArguments = {});
    ~DemoServer();

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // Every request line the server received so far, as raw bytes (GBK escapes left as they came).
    QStringList RequestLines() const;
    int Count(const QString& fragment) const {
        return static_cast<int>(RequestLines().filter(fragment).size());
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

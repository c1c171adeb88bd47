/*
 * Reads what the upgrader needs from an installation: the maker's web site from the folder's
 * Config.INI and the first repository address from a deb822 source file. It also starts the
 * installed program detached, with the version-check switch set or removed.
 */
#include "upgrader/Installation.h"

#include "platform/basics/AnsiText.h"
#include "platform/basics/IniFile.h"
#include "upgrade/Upgrade.h"

#include <QFile>
#include <QProcess>

namespace upgrader {

QString FirstUri(const QString& sourcesText) {
    for (const QString& line : sourcesText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("URIs:"), Qt::CaseInsensitive)) {
            // Drops the five-character field name, collapses whitespace and keeps the first
            // address, so "URIs:  a  b" gives "a".
            return line.mid(5).simplified().section(QLatin1Char(' '), 0, 0);
        }
    }
    return {};
}

Installation Installation::Read(const QString& folder, const QString& sourcesFile) {
    Installation installation;
    installation.folder = folder;
    installation.site =
        ansi::ToWide(IniFile(QFile::encodeName(folder + QStringLiteral("/Config.INI")).toStdString())
                         .ReadString("OLEDB5", "wz", {}));
    QFile sources(sourcesFile);
    // A file of 64 KiB or more, or one that cannot be opened, leaves repositoryUri empty.
    if (sources.size() < qint64{64} * 1024 && sources.open(QIODevice::ReadOnly)) {
        installation.repositoryUri = FirstUri(QString::fromUtf8(sources.readAll()));
    }
    return installation;
}

bool StartProgram(const QString& folder, bool withoutCheck) {
    QProcess program;
    program.setProgram(folder + QStringLiteral("/zarnik"));
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first so that a value inherited from the upgrader's environment never reaches the
    // program.
    environment.remove(QLatin1String(upgrade::kCheckSwitch));
    if (withoutCheck) {
        environment.insert(QLatin1String(upgrade::kCheckSwitch), QStringLiteral("off"));
    }
    program.setProcessEnvironment(environment);
    program.setStandardInputFile(QProcess::nullDevice());
    return program.startDetached();
}

} // namespace upgrader

#pragma once

#include <QString>

namespace upgrader {

// What the upgrader knows of the installation it updates: the folder it was installed in beside the program,
// the maker's settings there and the maker's repository the package installed.
struct Installation {
    QString folder;        // the program's installation folder (the upgrader's own)
    QString site;          // `wz` of Config.INI in that folder
    QString repositoryUri; // the first address of the maker's APT source

    static Installation Read(const QString& folder, const QString& sourcesFile);
};

// The first address of a deb822 source file's `URIs:` field; empty when there is none.
QString FirstUri(const QString& sourcesText);

// Starts the program in `folder` as the menu entry does, detached; `withoutCheck` starts it without the
// automatic version check for that run. False when it could not be started.
bool StartProgram(const QString& folder, bool withoutCheck);

} // namespace upgrader

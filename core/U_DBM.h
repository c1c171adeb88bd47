#pragma once

#include "platform/basics/AdoConnection.h"
#include "platform/basics/AnsiText.h"

class SystemCalls;

// The data module: the program's only door to local data. It opens the local database when created and keeps
// the connection for the life of the process, and looks up keys in the two configuration files, reading the
// file again at every lookup.
class TDBM {
public:
    explicit TDBM(SystemCalls& sys) : sys_(sys) {}

    // Opens the database; throws with the provider's message when it cannot.
    void DataModuleCreate();

    // Section "OLEDB5" of <current directory>/Config.INI.
    AnsiString ReadConfig(const std::string& key) const;
    // Section "OLEDB5" of <current directory>/data/brevant.INI.
    AnsiString ReadDealerInfo(const std::string& key) const;
    // The installed version: `pro` of <current directory>/Version.INI, a file the package replaces at every
    // update, else `pro` of Config.INI. A dealer's edited Config.INI is kept across updates and with it the
    // version it was written for; the package's own file cannot be left behind.
    AnsiString InstalledVersion() const;

    AdoConnection ADOConnection1;

private:
    AnsiString Lookup(const char* relativePath, const std::string& key) const;

    SystemCalls& sys_;
};

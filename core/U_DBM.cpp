#include "core/U_DBM.h"

#include "platform/IniFile.h"
#include "platform/SystemCalls.h"

namespace {
constexpr char kSection[] = "OLEDB5";
}

void TDBM::DataModuleCreate() {
    ADOConnection1.SetConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + sys_.CurrentDirectory() +
        "/data/$2800100$.mdb;Persist Security Info=False;"
        "Jet OLEDB:Database Password=moqire");
    ADOConnection1.Open();
}

AnsiString TDBM::Lookup(const char* relativePath, const std::string& key) const {
    return IniFile(sys_.CurrentDirectory() + relativePath).ReadString(kSection, key, {});
}

AnsiString TDBM::ReadConfig(const std::string& key) const {
    return Lookup("/Config.INI", key);
}

AnsiString TDBM::ReadDealerInfo(const std::string& key) const {
    return Lookup("/data/brevant.INI", key);
}

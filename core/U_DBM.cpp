#include "core/U_DBM.h"

#include "platform/basics/IniFile.h"
#include "platform/widgets/SystemCalls.h"

#include <stdexcept>

namespace {
constexpr char kSection[] = "OLEDB5";
}

void TDBM::DataModuleCreate() {
    const AnsiString folder = sys_.CurrentDirectory();
    if (folder.empty()) {
        throw std::runtime_error("无法读取当前文件夹，找不到数据库");
    }
    ADOConnection1.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                       ConnectionString::Quote(folder + "/data/$2800100$.mdb") +
                                       ";Persist Security Info=False;"
                                       "Jet OLEDB:Database Password=moqire");
    ADOConnection1.Open();
}

AnsiString TDBM::Lookup(const char* relativePath, const std::string& key) const {
    const AnsiString folder = sys_.CurrentDirectory();
    // Without a folder the path would name the root's files instead.
    if (folder.empty()) {
        return {};
    }
    return IniFile(folder + relativePath).ReadString(kSection, key, {});
}

AnsiString TDBM::ReadConfig(const std::string& key) const {
    return Lookup("/Config.INI", key);
}

AnsiString TDBM::ReadDealerInfo(const std::string& key) const {
    return Lookup("/data/brevant.INI", key);
}

AnsiString TDBM::InstalledVersion() const {
    const AnsiString packaged = Lookup("/Version.INI", "pro");
    return packaged.empty() ? ReadConfig("pro") : packaged;
}

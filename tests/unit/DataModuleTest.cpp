#include "core/U_DBM.h"
#include "platform/basics/JetHeader.h"
#include "tests/support/Fakes.h"
#include "tests/support/OpenFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class DataModule : public ::testing::Test {
protected:
    void SetUp() override { sys.currentDirectory = dir.path().toStdString(); }
    void Write(const std::string& relative, const std::string& bytes) {
        const std::string path = dir.path().toStdString() + relative;
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteDatabase(const std::u16string& password) {
        const auto bytes = jet::MakeJet4File(password, 46000.0);
        Write("/data/$2800100$.mdb", std::string(bytes.begin(), bytes.end()));
    }
    std::string OpenMessage() {
        try {
            dbm.DataModuleCreate();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    QTemporaryDir dir;
    EventLog log;
    RecordingSystemCalls sys{log};
    TDBM dbm{sys};
};

TEST_F(DataModule, OpensTheDatabaseUnderTheCurrentDirectoryWithItsPassword) {
    const std::string path = dir.path().toStdString() + "/data/$2800100$.mdb";
    EXPECT_EQ(OpenMessage(), "找不到文件 '" + path + "'。");
    EXPECT_FALSE(dbm.ADOConnection1.Connected());
    WriteDatabase(u"wrong");
    EXPECT_EQ(OpenMessage(), "不是有效的密码。");
    WriteDatabase(u"moqire");
    EXPECT_EQ(OpenMessage(), "");
    EXPECT_TRUE(dbm.ADOConnection1.Connected());
    // The file the connection opened is the one under the current directory.
    EXPECT_TRUE(HoldsOpen(path));
}

TEST_F(DataModule, AnyFolderNameReachesTheDatabaseOpener) {
    for (const std::string folder : {"/a;b=c", "/say \"hi\"", "/it's \"both\"; x", "/民法 考试"}) {
        sys.currentDirectory = dir.path().toStdString() + folder;
        const auto bytes = jet::MakeJet4File(u"moqire", 46000.0);
        Write(folder + "/data/$2800100$.mdb", std::string(bytes.begin(), bytes.end()));
        TDBM fresh{sys};
        EXPECT_NO_THROW(fresh.DataModuleCreate()) << folder;
        EXPECT_TRUE(fresh.ADOConnection1.Connected()) << folder;
        EXPECT_TRUE(HoldsOpen(sys.currentDirectory + "/data/$2800100$.mdb")) << folder;
    }
}

TEST_F(DataModule, AFolderThatCannotBeNamedIsAClearErrorAndNoFileElsewhereIsRead) {
    sys.currentDirectory = "";
    EXPECT_EQ(OpenMessage(), "无法读取当前文件夹，找不到数据库");
    EXPECT_EQ(dbm.ReadConfig("kaoshi"), "");
    EXPECT_EQ(dbm.ReadDealerInfo("jxs"), "");
}

TEST_F(DataModule, LookupsReadTheirOwnFileAgainEachTime) {
    Write("/Config.INI", "[OLEDB5]\r\nwz=config\r\npro=1\r\nkaoshi=\r\n");
    Write("/data/brevant.INI", "[OLEDB5]\r\nwz=dealer\r\n");
    EXPECT_EQ(dbm.ReadConfig("wz"), "config");
    EXPECT_EQ(dbm.ReadDealerInfo("wz"), "dealer");
    EXPECT_EQ(dbm.ReadConfig("kaoshi"), dbm.ReadConfig("absent"));
    Write("/Config.INI", "[OLEDB5]\r\npro=2\r\n");
    EXPECT_EQ(dbm.ReadConfig("pro"), "2");
}

TEST_F(DataModule, TheInstalledVersionIsThePackagesOwnBeforeAnEditedConfiguration) {
    Write("/Config.INI", "[OLEDB5]\r\npro=1.0\r\n");
    EXPECT_EQ(dbm.InstalledVersion(), "1.0"); // an installation folder without the package's file
    Write("/Version.INI", "[OLEDB5]\r\npro=\r\n");
    EXPECT_EQ(dbm.InstalledVersion(), "1.0");
    Write("/Version.INI", "[OLEDB5]\r\npro=2.0\r\n");
    EXPECT_EQ(dbm.InstalledVersion(), "2.0");
    EXPECT_EQ(dbm.ReadConfig("pro"), "1.0");
}

TEST_F(DataModule, PathsAreTheCurrentDirectoryAsReportedPlusTheRelativePath) {
    // At the root the reported directory ends in the separator; the doubled separator is used as it is.
    sys.currentDirectory = "/";
    std::string message;
    try {
        dbm.DataModuleCreate();
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "找不到文件 '//data/$2800100$.mdb'。");
    // Another current directory than the program's: the files are looked for there.
    sys.currentDirectory = dir.path().toStdString() + "/elsewhere";
    Write("/elsewhere/Config.INI", "[OLEDB5]\r\npro=9\r\n");
    EXPECT_EQ(dbm.ReadConfig("pro"), "9");
}

} // namespace

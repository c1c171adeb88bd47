/*
 * Tests the database connection layer against Access files. It covers real Jet files opened with
 * the right, a wrong or no password, direct decoding of a stored Jet 4 password, and files
 * generated by jet::MakeJet4File. It also covers damaged, missing and locked files, and the
 * parsing of connection strings. Every open goes through OpenMessage, which turns the outcome into
 * one string, so each case compares the exact provider message, or "" for success. The real-file
 * tests skip themselves when the fixture directory is absent; the other tests write into a
 * temporary directory.
 */
#include "platform/basics/AdoConnection.h"
#include "platform/basics/JetHeader.h"
#include "tests/support/CaseNames.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// Directory of the real database files, fixed at build time; the trailing slash lets file names be
// appended directly.
const std::string kFixtures = ZARNIK_FIXTURES_DIR "/jet/";

// Builds a full Jet connection string in which only the path and the password vary between cases.
std::string Connection(const std::string& path, const std::string& password) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
           ";Persist Security Info=False;Jet OLEDB:Database Password=" + password;
}

// The provider's message, or "" when the connection opened.
std::string OpenMessage(const std::string& path, const std::string& password) {
    // A fresh connection for each call, so no state from an earlier open or failure carries into
    // the next check.
    AdoConnection connection;
    connection.SetConnectionString(Connection(path, password));
    try {
        connection.Open();
        // If Open returns without throwing but leaves the connection closed, this is reported with
        // its own text rather than counted as success.
        return connection.Connected() ? "" : "not connected";
    } catch (const std::exception& e) {
        // Open failures arrive as exceptions carrying the provider's message text, which the tests
        // compare exactly.
        return e.what();
    }
}

// One real file and a password: opens says whether the open must succeed, and an empty message
// stands for the unrecognised-format text, which is built from the full path.
struct FixtureCase {
    const char* name;
    const char* file;
    const char* password;
    bool opens;
    const char* message;
};

// Prints the file and the password so a failure shows which pair was tried.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.file << " / '" << c.password << "'";
}

class RealAccessFiles : public ::testing::TestWithParam<FixtureCase> {
protected:
    void SetUp() override {
        // Skips rather than fails when the real files are not present.
        if (!std::filesystem::exists(kFixtures)) {
            GTEST_SKIP() << "real Jet files not found in " << kFixtures;
        }
    }
};

TEST_P(RealAccessFiles, OpenOrRefuseLikeTheProvider) {
    const auto& c = GetParam();
    const std::string path = kFixtures + c.file;
    const std::string message = OpenMessage(path, c.password);
    if (c.opens) {
        EXPECT_EQ(message, "");
    } else {
        // The unrecognised-format message embeds the full path, so it cannot be stored in the
        // table and is built here; for the accdb row it contains kFixtures followed by that file's
        // name.
        EXPECT_EQ(message,
                  std::string(c.message).empty() ? "不可识别的数据库格式 '" + path + "'。" : c.message);
    }
}

// Passwords are matched with case: a file opens with "password" but refuses "Password". An
// unprotected file ignores any password it is given, and the .accdb file is not recognised at all.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RealAccessFiles,
    ::testing::Values(
        FixtureCase{"access2000_its_password", "mdbreader_V2000_with-password.mdb", "password", true, ""},
        FixtureCase{"access2003_its_password", "mdbreader_V2003_with-password.mdb", "password", true, ""},
        FixtureCase{"jet4_its_password", "ucanaccess_password.mdb", "ucanaccess", true, ""},
        FixtureCase{"access2000_password_in_other_case", "mdbreader_V2000_with-password.mdb", "Password",
                    false, "不是有效的密码。"},
        FixtureCase{"access2003_wrong_password", "mdbreader_V2003_with-password.mdb", "moqire", false,
                    "不是有效的密码。"},
        FixtureCase{"jet4_no_password_given", "ucanaccess_password.mdb", "", false, "不是有效的密码。"},
        // A database without a password opens whatever password the connection names.
        FixtureCase{"access2000_unprotected_any_password", "mdbreader_V2000_no-password.mdb", "moqire", true,
                    ""},
        FixtureCase{"access2003_unprotected_no_password", "mdbreader_V2003_no-password.mdb", "", true, ""},
        FixtureCase{"access97_unprotected_any_password", "mdbreader_V1997_no-password.mdb", "moqire", true,
                    ""},
        FixtureCase{"jet3_unprotected_any_password", "ucanaccess_size97.mdb", "moqire", true, ""},
        FixtureCase{"access2010_accdb_unrecognised", "mdbreader_V2010_no-password.accdb", "", false, ""}),
    CaseName());

TEST(JetHeader, DecodesThePasswordsAccessStored) {
    if (!std::filesystem::exists(kFixtures)) {
        GTEST_SKIP() << "real Jet files not found in " << kFixtures;
    }
    // Reads the first 4096 bytes as the page handed to jet::ParseHeader; the vector starts
    // zero-filled, so a short read leaves zeros at the end.
    std::ifstream in(kFixtures + "ucanaccess_password.mdb", std::ios::binary);
    std::vector<std::uint8_t> page(4096);
    in.read(reinterpret_cast<char*>(page.data()), 4096);
    const auto header = jet::ParseHeader(page);
    // ASSERT stops the test before the empty result could be dereferenced.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, jet::Format::Jet4);
    // Compared as UTF-16, the form the header holds; it matches the password the table opens this
    // file with.
    EXPECT_EQ(header->jet4Password, u"ucanaccess");
}

class JetFiles : public ::testing::Test {
protected:
    // Writes raw bytes; the temporary ofstream closes at the end of the statement, so the file is
    // complete before anything opens it.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(JetFiles, GeneratedFileCarriesItsPasswordBesideRealOnes) {
    // Named like the program's own database file, and protected with moqire.
    const std::string path = Write("$2800100$.mdb", jet::MakeJet4File(u"moqire", 46023.5));
    EXPECT_EQ(OpenMessage(path, "moqire"), "");
    // An upper-case password and an empty one are both refused with the invalid-password message,
    // just as for the real files.
    EXPECT_EQ(OpenMessage(path, "MOQIRE"), "不是有效的密码。");
    EXPECT_EQ(OpenMessage(path, ""), "不是有效的密码。");
    // Non-ASCII passwords: the connection string is GBK, the header UTF-16.
    const std::string chinese = Write("c.mdb", jet::MakeJet4File(u"密码", 40000.25));
    EXPECT_EQ(OpenMessage(chinese, "\xC3\xDC\xC2\xEB"), "");
}

TEST_F(JetFiles, DamagedFilesAreRefusedWithTheProviderMessage) {
    auto good = jet::MakeJet4File(u"moqire", 46023.5);
    // The first 1000 bytes of a good file, kept as the truncated case.
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 1000);
    auto zeroed = good;
    // Wipes the start of the header but keeps the full length, so the refusal cannot come from the
    // size alone.
    std::fill(zeroed.begin(), zeroed.begin() + 0x20, 0);
    std::vector<std::uint8_t> noise(16384);
    // Seeded so the 16 KiB of noise is the same on every run.
    std::mt19937 random(3);
    for (auto& b : noise) {
        b = static_cast<std::uint8_t>(random());
    }
    for (const auto& [name, bytes] :
         {std::pair{"truncated.mdb", truncated}, std::pair{"zeroed.mdb", zeroed},
          std::pair{"noise.mdb", noise}, std::pair{"empty.mdb", std::vector<std::uint8_t>{}}}) {
        const std::string path = Write(name, bytes);
        // The name labels which of the four inputs failed, since they share one loop.
        EXPECT_EQ(OpenMessage(path, "moqire"), "不可识别的数据库格式 '" + path + "'。") << name;
    }
}

TEST_F(JetFiles, MissingLockedAndMisnamedFiles) {
    // The data subdirectory is never created, so the file's parent directory is missing as well.
    const std::string missing = dir.path().toStdString() + "/data/$2800100$.mdb";
    EXPECT_EQ(OpenMessage(missing, "moqire"), "找不到文件 '" + missing + "'。");
    // Naming a directory as the data source gives the invalid-path message rather than the
    // not-found one.
    EXPECT_EQ(OpenMessage(dir.path().toStdString(), "moqire"),
              "'" + dir.path().toStdString() +
                  "'不是一个有效的路径。 请确认路径名称拼写是否正确，以及是否连接到文件所在的服务器。");

    const std::string path = Write("locked.mdb", jet::MakeJet4File(u"moqire", 46023.5));
    // A second descriptor takes an open-file-description write lock over the whole file (l_start
    // and l_len are zero). Such locks conflict even within the same process, which a plain F_SETLK
    // record lock would not.
    const int other = ::open(path.c_str(), O_RDWR);
    struct flock exclusive {};
    exclusive.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &exclusive), 0);
    EXPECT_EQ(OpenMessage(path, "moqire"), "Microsoft Jet 数据库引擎打不开文件'" + path +
                                               "'。 它已经被别的用户以独占方式打开，或没有查看数据的权限。");
    ::close(other);
    // Once the descriptor is closed the lock is gone and the same file opens, so the refusal came
    // from the lock alone.
    EXPECT_EQ(OpenMessage(path, "moqire"), "");
}

TEST(ConnectionString, ParsesKeysWithoutRegardToCaseAndQuotedValues) {
    // Key names match in any case and with spaces around '='; a double-quoted value may hold ';'
    // and a single-quoted one may hold '='.
    const ConnectionString cs("provider=Microsoft.Jet.OLEDB.4.0; Data Source = \"/a;b/c.mdb\" ;"
                              "Jet OLEDB:Database Password='x=y'");
    EXPECT_EQ(cs.Value("Provider"), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(cs.Value("DATA SOURCE"), "/a;b/c.mdb");
    EXPECT_EQ(cs.Value("Jet OLEDB:Database Password"), "x=y");
    // A key that is not in the string reads as empty.
    EXPECT_EQ(cs.Value("Persist Security Info"), "");

    AdoConnection other;
    // A SQLOLEDB provider is refused by Open with std::runtime_error.
    other.SetConnectionString("Provider=SQLOLEDB;Data Source=x");
    EXPECT_THROW(other.Open(), std::runtime_error);
}

} // namespace

/*
 * Checks the INI reader at two levels. A table of in-memory texts goes to IniFile::Lookup for the
 * OLEDB5 section. Disk tests write real files into a temporary directory and read them back
 * through IniFile::ReadString. The table fixes the parsing rules: names match in any case, spaces
 * are trimmed, one layer of matching quotes is removed, the first match wins and values are cut at
 * 2047 bytes. The disk tests cover byte order marks with conversion to GBK, paths that cannot be
 * read, the file-size limit, and reading the file afresh on every lookup.
 */
#include "platform/basics/IniFile.h"
#include "tests/support/CaseNames.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One row of the table: name labels the case in test output, content is the whole INI text, and
// expected is what a lookup of key in OLEDB5 must return when the default is empty.
struct IniCase {
    const char* name;
    std::string content;
    std::string key;
    std::string expected;
};

// Lets GoogleTest print a case by its name instead of dumping its content, which can run to
// thousands of bytes.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class IniShapes : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniShapes, AnswersLikeThePrivateProfileLookup) {
    const auto& c = GetParam();
    // With an empty default, a miss reads as "", so absent keys, missing sections and empty values
    // all expect the same empty string.
    EXPECT_EQ(IniFile::Lookup(c.content, "OLEDB5", c.key, ""), c.expected);
}

// 3000 bytes is longer than the 2047-byte cap, so the cut case shows that 953 bytes are dropped.
const std::string kLong(3000, 'x');

INSTANTIATE_TEST_SUITE_P(
    RealWorld, IniShapes,
    ::testing::Values(
        IniCase{"crlf", "[OLEDB5]\r\nkaoshi=abc\r\npro=1.0\r\n", "pro", "1.0"},
        IniCase{"lf", "[OLEDB5]\nkaoshi=abc\npro=1.0\n", "pro", "1.0"},
        IniCase{"no final newline", "[OLEDB5]\npro=1.0", "pro", "1.0"},
        IniCase{"section and key in other case", "[oledb5]\nPRO=2\n", "pro", "2"},
        IniCase{"spaces around the equals sign", "[OLEDB5]\n  pro   =   3.1  \n", "pro", "3.1"},
        IniCase{"spaces inside the brackets", "[ OLEDB5 ]\npro=4\n", "pro", "4"},
        IniCase{"double quotes removed once", "[OLEDB5]\nwz=\"http://a/\"\n", "wz", "http://a/"},
        IniCase{"single quotes removed once", "[OLEDB5]\nwz='x'\n", "wz", "x"},
        IniCase{"unbalanced quote kept", "[OLEDB5]\nwz=\"x\n", "wz", "\"x"},
        IniCase{"inner quotes kept", "[OLEDB5]\nwz=\"\"x\"\"\n", "wz", "\"x\""},
        IniCase{"semicolon in a value is text", "[OLEDB5]\nlxfs=a;b ; c\n", "lxfs", "a;b ; c"},
        IniCase{"comment line skipped", "[OLEDB5]\n;pro=9\npro=1\n", "pro", "1"},
        IniCase{"first of duplicate keys", "[OLEDB5]\npro=1\npro=2\n", "pro", "1"},
        IniCase{"first of duplicate sections", "[OLEDB5]\npro=1\n[OLEDB5]\npro=2\n", "pro", "1"},
        IniCase{"key of another section", "[OTHER]\npro=1\n[OLEDB5]\nkaoshi=x\n", "pro", ""},
        IniCase{"key before any section", "pro=1\n[OLEDB5]\n", "pro", ""},
        IniCase{"empty value", "[OLEDB5]\npro=\n", "pro", ""},
        IniCase{"absent key", "[OLEDB5]\nkaoshi=x\n", "pro", ""},
        IniCase{"missing section", "kaoshi=x\n", "kaoshi", ""},
        IniCase{"GBK bytes as they stand", "[OLEDB5]\nkaoshi=\xC3\xF1\xB7\xA8\n", "kaoshi",
                "\xC3\xF1\xB7\xA8"},
        IniCase{"value cut at 2047 bytes", "[OLEDB5]\nwz=" + kLong + "\n", "wz", std::string(2047, 'x')},
        IniCase{"line without equals ignored", "[OLEDB5]\npro\npro=5\n", "pro", "5"}),
    CaseName());

class IniFileOnDisk : public ::testing::Test {
protected:
    // Writes the bytes unchanged in binary mode so CR, NUL and mark bytes reach the file; the
    // temporary ofstream is flushed and closed at the end of the statement, before the path is
    // returned and read.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // directory.
    QTemporaryDir dir;
};

TEST_F(IniFileOnDisk, ByteOrderMarksAreHonouredAndValuesComeBackInGbk) {
    // 民法 in UTF-8, behind a UTF-8 mark, and in UTF-16 LE behind its mark.
    const std::string utf8 = Write("utf8.ini", "\xEF\xBB\xBF[OLEDB5]\r\nkaoshi=\xE6\xB0\x91\xE6\xB3\x95\r\n");
    // The UTF-8 mark is stripped and the value, stored as UTF-8, must come back as the same GBK
    // bytes the in-memory table uses.
    EXPECT_EQ(IniFile(utf8).ReadString("OLEDB5", "kaoshi", ""), "\xC3\xF1\xB7\xA8");

    std::u16string text = u"[OLEDB5]\r\nkaoshi=民法\r\n";
    std::string utf16 = "\xFF\xFE";
    // Builds UTF-16 LE by hand after the FF FE mark: the low byte of each code unit goes first,
    // then the high byte, so '[' (0x5B) becomes 5B 00.
    for (char16_t c : text) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    EXPECT_EQ(IniFile(Write("utf16.ini", utf16)).ReadString("OLEDB5", "kaoshi", ""), "\xC3\xF1\xB7\xA8");
}

TEST_F(IniFileOnDisk, AnythingUnreadableGivesTheDefault) {
    // A missing file, a directory named like the config and a file with no permissions all fall
    // back to the default; passing "d" here shows the default is really returned and not just an
    // empty string.
    EXPECT_EQ(IniFile(dir.path().toStdString() + "/missing.ini").ReadString("OLEDB5", "pro", "d"), "d");
    const std::string folder = dir.path().toStdString() + "/Config.INI";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(IniFile(folder).ReadString("OLEDB5", "pro", ""), "");
    if (::geteuid() != 0) { // root reads files whatever their mode
        const std::string locked = Write("locked.ini", "[OLEDB5]\npro=1\n");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(IniFile(locked).ReadString("OLEDB5", "pro", ""), "");
    }
}

TEST_F(IniFileOnDisk, BinaryNoiseIsSurvivedAndAFileBeyondOneMebibyteIsNotRead) {
    // A fixed seed gives the same noise on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const std::string tail = "\n[OLEDB5]\npro=7\n";
    // Sized so that noise plus tail is exactly kMaxFileBytes; a file at the limit is still read,
    // and the key is found after random bytes that may hold NULs, newlines and brackets.
    std::string noise(IniFile::kMaxFileBytes - tail.size(), '\0');
    for (auto& c : noise) {
        c = static_cast<char>(random());
    }
    const std::string path = Write("noise.ini", noise + tail);
    EXPECT_EQ(IniFile(path).ReadString("OLEDB5", "pro", ""), "7");
    // One extra byte puts the same path one byte past the limit, so nothing is read and the
    // default comes back even though the tail is unchanged.
    Write("noise.ini", noise + "x" + tail);
    EXPECT_EQ(IniFile(path).ReadString("OLEDB5", "pro", "d"), "d");
}

TEST_F(IniFileOnDisk, EveryLookupReadsTheFileAgain) {
    // Rewriting the file between two lookups shows that the second IniFile sees the new content
    // rather than a cached copy.
    const std::string path = Write("c.ini", "[OLEDB5]\npro=1\n");
    EXPECT_EQ(IniFile(path).ReadString("OLEDB5", "pro", ""), "1");
    Write("c.ini", "[OLEDB5]\npro=2\n");
    EXPECT_EQ(IniFile(path).ReadString("OLEDB5", "pro", ""), "2");
}

} // namespace

#include "platform/widgets/SystemCalls.h"
#include "platform/widgets/EndingSignals.h"
#include "tests/support/CaseNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A bare program name is looked for beside the program, then in the current directory, then on PATH.
TEST(FindProgram, SearchesProgramDirectoryThenCurrentThenPath) {
    QTemporaryDir root;
    const auto make = [&](const QString& dir, bool executable) {
        QDir().mkpath(root.filePath(dir));
        QFile file(root.filePath(dir + QStringLiteral("/Upgrading.exe")));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        return root.filePath(dir).toStdString();
    };
    const std::string cwd = make(QStringLiteral("cwd"), true);
    const std::string program = make(QStringLiteral("program"), true);
    const std::string onPath = make(QStringLiteral("bin"), true);
    const std::string notExecutable = make(QStringLiteral("noexec"), false);
    const std::string empty = root.filePath(QStringLiteral("empty")).toStdString();
    const std::string path = notExecutable + ":" + onPath;

    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", program, cwd, path), program + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, cwd, path), cwd + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, path), onPath + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, notExecutable), "");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, ""), "");
}

// The upgrader's Windows name finds the package's own upgrader when no program of that name is anywhere.
TEST(FindProgram, TheUpgradersWindowsNameFindsThePackagesUpgrader) {
    QTemporaryDir root;
    const auto make = [&](const QString& name) {
        QFile file(root.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    const std::string dir = root.path().toStdString();
    make(QStringLiteral("zarnik-upgrader"));
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", dir, "", ""), dir + "/zarnik-upgrader");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Other.exe", dir, "", ""), "");
    make(QStringLiteral("Upgrading.exe")); // a program of the very name still comes first
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", "", "", dir), dir + "/Upgrading.exe");
}

// The end goes on whatever failed while the profile was written out, but not as a clean end: the log says
// what failed and the exit status that something did.
TEST(ExitProcessDeathTest, AFailureWhileWritingOutIsLoggedAndEndsUnclean) {
    PosixSystemCalls sys;
    sys.beforeExit = [] { throw std::runtime_error("disk full"); };
    EXPECT_EXIT(sys.ExitProcess(0), ::testing::ExitedWithCode(1), "not written out.*disk full");
    sys.beforeExit = [] {};
    EXPECT_EXIT(sys.ExitProcess(0), ::testing::ExitedWithCode(0), "");
}

// Likewise the ending on a signal: a failure in it still ends the process, told as a failure.
TEST(ExitProcessDeathTest, AFailingEndingOnASignalIsLoggedAndEndsUnclean) {
    const auto endOnTerm = [] {
        EndOnSignals([] { throw std::runtime_error("profile locked"); });
        ::raise(SIGTERM);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    };
    EXPECT_EXIT(endOnTerm(), ::testing::ExitedWithCode(1), "ending on signal 15 failed.*profile locked");
}

// The About window's web-site line opens what a person reads or writes to, and nothing that would run.
struct OpenCase {
    const char* name;
    const char* target; // "@" stands for the test folder; GBK
    const char* opened; // as the address is given to the desktop's opener, "@" for the folder; empty: refused
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellOpenTargets : public ::testing::TestWithParam<OpenCase> {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        const auto write = [](const QString& name, const QByteArray& bytes, bool executable = false) {
            QFile file(folder->filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                (executable ? QFile::ExeOwner : QFile::Permissions()));
        };
        write(QStringLiteral("guide.pdf"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        write(QStringLiteral("说明.txt"), "zarnik\n");
        write(QStringLiteral("notes"), "plain words\n");
        write(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n", true);
        write(QStringLiteral("setup.sh"), "#!/bin/sh\necho hi\n");
        write(QStringLiteral("tool.py"), "print('hi')\n");
        write(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=xterm\n");
        write(QStringLiteral("readme.txt"), "[Desktop Entry]\nType=Application\nExec=xterm\n");
        QFile program(QStringLiteral("/bin/true"));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly));
        write(QStringLiteral("program.pdf"), program.readAll());
        write(QStringLiteral("update.deb"), "!<arch>\ndebian-binary   ");
        QDir(folder->path()).mkdir(QStringLiteral("folder"));
        QFile::link(folder->filePath(QStringLiteral("guide.pdf")),
                    folder->filePath(QStringLiteral("link.pdf")));
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static QString Expand(const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char('@'), folder->path());
    }
    static QTemporaryDir* folder;
};

QTemporaryDir* ShellOpenTargets::folder = nullptr;

TEST_P(ShellOpenTargets, OpenOnlyAddressesAndDocuments) {
    const auto& c = GetParam();
    const AnsiString target = ansi::FromWide(Expand(c.target));
    const QUrl url = PosixSystemCalls::OpenTarget(target, folder->path());
    const QString expected = Expand(c.opened);
    if (expected.startsWith(QLatin1Char('/'))) {
        EXPECT_EQ(url, QUrl::fromLocalFile(expected));
    } else {
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShellOpenTargets,
    ::testing::Values(
        OpenCase{"web", "http://www.zarnik.example/jxs.asp", "http://www.zarnik.example/jxs.asp"},
        OpenCase{"secure_web_any_case", "HTTPS://www.zarnik.example/", "https://www.zarnik.example/"},
        OpenCase{"bare_host", "www.zarnik.example", "http://www.zarnik.example"},
        OpenCase{"spaces", "  http://h/a b ", "http://h/a%20b"},
        OpenCase{"mail", "mailto:jxs@zarnik.example", "mailto:jxs@zarnik.example"},
        OpenCase{"document", "@/guide.pdf", "@/guide.pdf"},
        OpenCase{"document_as_file_url", "file://@/guide.pdf", "@/guide.pdf"},
        OpenCase{"document_in_the_current_folder", "guide.pdf", "@/guide.pdf"},
        OpenCase{"document_with_a_chinese_name", "@/说明.txt", "@/说明.txt"},
        OpenCase{"document_without_extension", "@/notes", "@/notes"},
        OpenCase{"link_to_a_document", "@/link.pdf", "@/link.pdf"},
        OpenCase{"executable_file", "@/run.sh", ""},
        OpenCase{"script_without_execute_permission", "@/setup.sh", ""},
        OpenCase{"python_script", "@/tool.py", ""}, OpenCase{"launcher", "@/app.desktop", ""},
        OpenCase{"launcher_named_as_text", "@/readme.txt", ""},
        OpenCase{"program_named_as_document", "@/program.pdf", ""}, OpenCase{"package", "@/update.deb", ""},
        OpenCase{"system_program", "/usr/bin/xterm", ""}, OpenCase{"folder", "@/folder", ""},
        OpenCase{"missing_file", "@/missing.pdf", ""}, OpenCase{"network_share", "smb://server/share", ""},
        OpenCase{"script_address", "javascript:alert(1)", ""},
        OpenCase{"mail_without_address", "mailto:", ""}, OpenCase{"web_without_host", "http://", ""},
        OpenCase{"empty", "", ""}),
    CaseName());

} // namespace

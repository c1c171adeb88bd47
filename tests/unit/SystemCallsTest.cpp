#include "platform/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(ShellOpen, OpensWebAddressesOnly) {
    const struct {
        const char* target;
        const char* opened; // empty: refused
    } cases[] = {
        {"http://www.zarnik.example/jxs.asp", "http://www.zarnik.example/jxs.asp"},
        {"HTTPS://www.zarnik.example/", "https://www.zarnik.example/"},
        {"www.zarnik.example", "http://www.zarnik.example"},
        {"  http://h/a b ", "http://h/a%20b"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"smb://server/share", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@b.example", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosixSystemCalls::WebAddress(c.target).toString(QUrl::FullyEncoded).toStdString(), c.opened)
            << c.target;
    }
}

} // namespace

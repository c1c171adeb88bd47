#include "platform/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bare program name is looked for in the current directory, then beside the program, then on PATH.
TEST(FindProgram, SearchesCurrentThenProgramDirectoryThenPath) {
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

    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", cwd, program, path), cwd + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, program, path),
              program + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, path), onPath + "/Upgrading.exe");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, notExecutable), "");
    EXPECT_EQ(PosixSystemCalls::FindProgram("Upgrading.exe", empty, empty, ""), "");
}

} // namespace

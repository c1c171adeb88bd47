#include "platform/basics/DownloadRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace download_rules;

struct FolderCase {
    const char* name;
    const char* preferred; // under a temporary folder that holds the folder "Downloads" and the file "file"
    bool expectPreferred;
};

class SaveDialogFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(SaveDialogFolder, IsThePreferredFolderOnlyWhereItExistsElseHome) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Downloads")));
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString home = root.filePath(QStringLiteral("home"));
    const QString given = QLatin1String(GetParam().preferred);
    const QString preferred =
        given.isEmpty() || given.startsWith(QLatin1String("rel:")) ? given.mid(4) : root.filePath(given);
    EXPECT_EQ(StartFolder(preferred, home), GetParam().expectPreferred ? preferred : home);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveDialogFolder,
                         testing::Values(FolderCase{"existing", "Downloads", true},
                                         FolderCase{"missing", "Missing", false},
                                         FolderCase{"a_file", "file", false}, FolderCase{"empty", "", false},
                                         // relative to the current folder, the installation folder
                                         FolderCase{"relative", "rel:.", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DownloadFailure, IsNamedInChineseAndAnUnknownReasonByItsCode) {
    EXPECT_EQ(ReasonText(3), QStringLiteral("磁盘空间不足"));
    EXPECT_EQ(ReasonText(20), QStringLiteral("网络错误，连接中断"));
    // A server that breaks off before the length it announced; the engine's header does not name it.
    EXPECT_EQ(ReasonText(38), QStringLiteral("服务器发送的文件不完整"));
    EXPECT_EQ(ReasonText(99), QStringLiteral("未知错误（代码 99）"));
    // Every reason the engine reports has words of its own.
    for (const int reason :
         {1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 33, 34, 35, 36, 37, 38, 39, 40}) {
        EXPECT_FALSE(ReasonText(reason).startsWith(QStringLiteral("未知错误"))) << reason;
    }
}

TEST(DownloadPermit, AsksOnceForSeveralFilesAndTheAnswerHoldsForTheDocument) {
    for (const bool allowed : {true, false}) {
        Permit permit;
        EXPECT_EQ(permit.Request(), Permit::Next::AskWhere);
        // Offered again before any dialog was shown (the first was refused by the one-at-a-time rule).
        EXPECT_EQ(permit.Request(), Permit::Next::AskWhere);
        permit.Asked();
        EXPECT_EQ(permit.Request(), Permit::Next::AskSeveralFirst);
        permit.SeveralAnswered(allowed);
        const Permit::Next after = allowed ? Permit::Next::AskWhere : Permit::Next::Refuse;
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(permit.Request(), after);
            if (allowed) {
                permit.Asked();
            }
        }
        permit.Reset();
        EXPECT_EQ(permit.Request(), Permit::Next::AskWhere);
    }
}

} // namespace

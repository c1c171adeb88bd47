#include "platform/browser/DownloadRules.h"

#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
                         CaseName());

struct NameCase {
    const char* name;
    const char* suggested;
    const char* expected;
};

class OfferedName : public testing::TestWithParam<NameCase> {};

TEST_P(OfferedName, IsAPlainNameThatStaysInItsFolder) {
    const QString name = SafeFileName(QString::fromUtf8(GetParam().suggested));
    EXPECT_EQ(name, QString::fromUtf8(GetParam().expected));
    // Whatever the server sent, the name joined to a folder stays in that folder.
    EXPECT_EQ(QFileInfo(QDir(QStringLiteral("/home/u/Downloads")).filePath(name)).absolutePath(),
              QStringLiteral("/home/u/Downloads"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfferedName,
    testing::Values(NameCase{"plain", "jiangyi.txt", "jiangyi.txt"},
                    NameCase{"chinese", "讲义 第1章.pdf", "讲义 第1章.pdf"},
                    NameCase{"climbing_out", "../.config/autostart/zk-evil.desktop",
                             "-.config-autostart-zk-evil.desktop"},
                    NameCase{"absolute", "/etc/cron.d/zk", "-etc-cron.d-zk"},
                    NameCase{"backslashes", "..\\..\\x.bat", "-..-x.bat"},
                    NameCase{"hidden", ".bashrc", "bashrc"}, NameCase{"only_dots", "..", "download"},
                    NameCase{"empty", "", "download"},
                    NameCase{"trailing_dots_and_spaces", "a.txt. .", "a.txt---"},
                    NameCase{"leading_spaces", "  .profile", "profile"},
                    NameCase{"dots_between_spaces", " . .x", "x"},
                    NameCase{"dots_and_spaces", ". . .", "download"},
                    NameCase{"control_characters", "a\nb\tc\x01.txt", "a_b_c_.txt"},
                    // A right-to-left override would show "evil.txt" for a name ending in ".exe".
                    NameCase{"bidirectional_override", "evil\u202Etxt.exe", "evil_txt.exe"},
                    NameCase{"zero_width", "a\u200Bb.txt", "a_b.txt"},
                    NameCase{"reserved_punctuation", "a:b*c?d\"e<f>g|h.txt", "a_b_c_d_e_f_g_h.txt"}),
    CaseName());

TEST(OfferedName, TooLongForAFileSystemIsCutBeforeItsExtensionOnWholeCharacters) {
    const QString name = SafeFileName(QString(400, QChar(0x8BB2)) + QStringLiteral(".pdf"));
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(QStringLiteral("讲.pdf"))) << name.toStdString();
    const QString wide = SafeFileName(QString::fromUcs4(std::u32string(100, U'\U0001F600').data(), 100));
    EXPECT_LE(wide.toUtf8().size(), 255);
    EXPECT_FALSE(wide.back().isHighSurrogate());
    EXPECT_EQ(wide.size() % 2, 0);
}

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

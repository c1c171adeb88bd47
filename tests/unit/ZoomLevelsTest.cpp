#include "platform/basics/ZoomLevels.h"
#include "platform/basics/LoadingStatus.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

const QString kContent = QStringLiteral("TForm10.WebBrowser7");
const QString kCategory = QStringLiteral("TForm10.WebBrowser1");
const QString kSite = QStringLiteral("tiku.example");

TEST(ZoomSteps, GoThroughTheStepsAndStopAtTheEnds) {
    const std::tuple<int, int, int> steps[] = {// percent, larger, smaller
                                               {100, 110, 90},  {90, 100, 80},   {25, 33, 25},
                                               {500, 500, 400}, {104, 110, 100}, {10, 25, 25},
                                               {900, 500, 500}};
    for (const auto& [percent, larger, smaller] : steps) {
        EXPECT_EQ(zoom::Larger(percent), larger) << percent;
        EXPECT_EQ(zoom::Smaller(percent), smaller) << percent;
    }
}

TEST(ZoomLevels, KeepsEachPaneAndSiteApartAndSurvivesTheFile) {
    zoom::Levels levels;
    levels.Set(kContent, kSite, 125);
    levels.Set(kCategory, kSite, 90);
    levels.Set(kContent, QStringLiteral("其他.example"), 150);
    levels.Set(kContent, QStringLiteral("gone.example"), 150);
    levels.Set(kContent, QStringLiteral("gone.example"), zoom::kNormal); // the normal size is no choice
    const zoom::Levels read = zoom::Levels::Parse(levels.Serialize());
    EXPECT_EQ(read.Level(kContent, kSite), 125);
    EXPECT_EQ(read.Level(kCategory, kSite), 90);
    EXPECT_EQ(read.Level(kContent, QStringLiteral("其他.example")), 150);
    EXPECT_EQ(read.Level(QStringLiteral("TForm10.WebBrowser2"), kSite), zoom::kNormal);
    EXPECT_EQ(read.Serialize().count('\n'), 4); // the header and three choices
}

struct DamageCase {
    const char* name;
    QByteArray text;
    int contentLevel; // what the sound line after the damage still gives
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoomFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ZoomFileDamage, CostsOnlyTheDamagedLines) {
    const DamageCase& c = GetParam();
    const zoom::Levels levels =
        zoom::Levels::Parse(c.text + "\n125\tTForm10.WebBrowser7\ttiku.example\n" + c.text);
    EXPECT_EQ(levels.Level(kContent, kSite), c.contentLevel);
    EXPECT_EQ(levels.Level(kCategory, kSite), zoom::kNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomFileDamage,
    ::testing::Values(DamageCase{"empty", "", 125},
                      DamageCase{"binary_noise", QByteArray("\x00\xff\x01\t\t\n\xfe", 7), 125},
                      DamageCase{"not_a_number", "abc\tTForm10.WebBrowser1\ttiku.example", 125},
                      DamageCase{"not_a_step", "123\tTForm10.WebBrowser1\ttiku.example", 125},
                      DamageCase{"huge_number", "99999999999999999999\tTForm10.WebBrowser1\ttiku.example",
                                 125},
                      DamageCase{"too_few_fields", "90\tTForm10.WebBrowser1", 125},
                      DamageCase{"too_many_fields", "90\tTForm10.WebBrowser1\ttiku.example\tx", 125},
                      DamageCase{"not_utf8", "90\tTForm10.WebBrowser1\ttiku\xff.example", 125},
                      DamageCase{"control_character", "90\tTForm10.Web\x01Browser1\ttiku.example", 125},
                      // A line cut off by a crash mid-write (no line break) is not taken.
                      DamageCase{"cut_off_last_line", "90\tTForm10.WebBrowser1\ttiku.exam", 125}),
    CaseName());

TEST(ZoomLevels, KeepsTheMostRecentChoicesWithinItsBounds) {
    zoom::Levels levels;
    for (int i = 0; i < zoom::Levels::kMaxEntries + 20; ++i) {
        levels.Set(kContent, QStringLiteral("site%1.example").arg(i), 110);
    }
    EXPECT_EQ(levels.Level(kContent, QStringLiteral("site0.example")), zoom::kNormal);
    EXPECT_EQ(levels.Level(kContent, QStringLiteral("site%1.example").arg(zoom::Levels::kMaxEntries + 19)),
              110);
    EXPECT_EQ(levels.Serialize().count('\n'), zoom::Levels::kMaxEntries + 1);

    // A file far beyond what the program writes is read up to its bound, quickly, and nothing more.
    QByteArray huge;
    while (huge.size() < qsizetype{4} * zoom::Levels::kMaxFileBytes) {
        huge += "110\tTForm10.WebBrowser7\tsite" + QByteArray::number(huge.size()) + ".example\n";
    }
    const zoom::Levels read = zoom::Levels::Parse(huge);
    EXPECT_LE(read.Serialize().count('\n'), zoom::Levels::kMaxEntries + 1);
    EXPECT_EQ(read.Level(kContent, QStringLiteral("site0.example")), zoom::kNormal);
}

TEST(ZoomFile, IsReplacedWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data/zarnik/zoom-levels")); // the folder is made
    EXPECT_EQ(zoom::Load(path).Level(kContent, kSite), zoom::kNormal);            // missing: nothing chosen
    zoom::Levels levels;
    levels.Set(kContent, kSite, 125);
    ASSERT_TRUE(zoom::Save(levels, path));
    EXPECT_EQ(zoom::Load(path).Level(kContent, kSite), 125);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A full disk: no write may grow a file beyond a few bytes. The save fails and the old file stays whole.
    for (int i = 0; i < 50; ++i) {
        levels.Set(kCategory, QStringLiteral("site%1.example").arg(i), 90);
    }
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = zoom::Save(levels, path);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data/zarnik"))).entryList(QDir::Files),
              QStringList{QStringLiteral("zoom-levels")});
}

struct StatusCase {
    const char* name;
    qint64 elapsedMs;
    bool answered;
    const char* host;
    const char* text;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingBubbleText : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LoadingBubbleText, SaysNothingForAMomentThenTheStage) {
    const StatusCase& c = GetParam();
    EXPECT_EQ(loading_status::Text(c.elapsedMs, c.answered, QString::fromUtf8(c.host)),
              QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadingBubbleText,
    ::testing::Values(StatusCase{"fast_load_says_nothing", 299, false, "tiku.example", ""},
                      StatusCase{"fast_answer_says_nothing", 100, true, "tiku.example", ""},
                      StatusCase{"connecting", 300, false, "tiku.example", "正在连接 tiku.example…"},
                      StatusCase{"waiting", 1'000, false, "tiku.example", "正在等待 tiku.example 的响应…"},
                      StatusCase{"answer_arriving", 5'000, true, "tiku.example", "正在载入…"},
                      StatusCase{"no_host", 5'000, false, "", "正在载入…"}),
    CaseName());

} // namespace

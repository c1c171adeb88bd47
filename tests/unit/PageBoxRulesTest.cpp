#include "platform/browser/PageBoxRules.h"
#include "tests/support/CaseNames.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace page_boxes;

TEST(PageBoxText, IsCutToLinesAndColumnsAPersonCanRead) {
    EXPECT_EQ(Readable(QStringLiteral("请先登录\n第二行")), QStringLiteral("请先登录\n第二行"));

    const QString huge(2'000'000, QLatin1Char('x'));
    const QString cut = Readable(huge);
    EXPECT_EQ(cut.size(), kMaxColumns);
    EXPECT_EQ(cut.back(), QChar(0x2026));

    QStringList many;
    for (int i = 0; i < 1000; ++i) {
        many << QString::number(i);
    }
    const QStringList lines = Readable(many.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), kMaxLines);
    EXPECT_EQ(lines[kMaxLines - 2], QStringLiteral("30"));
    EXPECT_EQ(lines.back(), QString(QChar(0x2026)));

    // A character outside the basic plane at the cut is not split into half a pair.
    const QString emoji = QString(kMaxColumns - 2, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") +
                          QStringLiteral("tail");
    const QString emojiCut = Readable(emoji);
    EXPECT_FALSE(emojiCut[emojiCut.size() - 2].isHighSurrogate());
}

TEST(PageBoxText, AnAlertKeepsItsWholeTextUpToABoundAndScrollsPastWhatALabelShows) {
    QStringList results;
    for (int i = 0; i < 500; ++i) {
        results << QStringLiteral("第%1题 答案：B").arg(i);
    }
    const QString list = results.join(QLatin1Char('\n'));
    EXPECT_EQ(Kept(list), list);
    EXPECT_TRUE(NeedsScrolling(list));
    // One long line wraps in the label while it fits the lines.
    EXPECT_FALSE(NeedsScrolling(QString(qsizetype{kMaxColumns} * kMaxLines, QLatin1Char('x'))));
    EXPECT_TRUE(NeedsScrolling(QString(kMaxColumns * kMaxLines + 1, QLatin1Char('x'))));
    EXPECT_FALSE(NeedsScrolling(QStringList(kMaxLines, QStringLiteral("行")).join(QLatin1Char('\n'))));
    EXPECT_TRUE(NeedsScrolling(QStringList(kMaxLines + 1, QString()).join(QLatin1Char('\n'))));

    const QString kept = Kept(QString(2'000'000, QLatin1Char('x')));
    EXPECT_EQ(kept.size(), kLongestKeptText);
    EXPECT_EQ(kept.back(), QChar(0x2026));
    const QString emoji =
        QString(kLongestKeptText - 2, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80tail");
    const QString emojiKept = Kept(emoji);
    EXPECT_FALSE(emojiKept[emojiKept.size() - 2].isHighSurrogate());
}

struct OfferCase {
    const char* name;
    std::vector<std::int64_t> closedAtMs; // the page's earlier boxes, each closed at this time
    std::int64_t nextAtMs;
    bool offers;
};

class StopOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(StopOffer, ComesForABoxInARowAndForAPageThatKeepsOpeningBoxes) {
    ScriptBoxes boxes;
    for (const std::int64_t at : GetParam().closedAtMs) {
        boxes.Closed(at, false);
    }
    EXPECT_EQ(boxes.OffersStop(GetParam().nextAtMs), GetParam().offers);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopOffer,
    ::testing::Values(OfferCase{"first_box", {}, 0, false},
                      OfferCase{"second_within_a_second", {10'000}, 10'999, true},
                      OfferCase{"second_after_a_second", {10'000}, 11'000, false},
                      OfferCase{"third_every_1_3_seconds", {10'000, 11'300}, 12'600, true},
                      OfferCase{"third_within_a_minute", {10'000, 40'000}, 69'999, true},
                      OfferCase{"third_after_a_minute", {10'000, 40'000}, 70'000, false},
                      OfferCase{"slow_boxes_once_a_minute", {0, 61'000, 122'000}, 183'000, false}),
    CaseName());

TEST(ScriptBoxes, OfferToStopWhenABoxFollowsTheLastWithinASecondAndTheTickStopsThePage) {
    ScriptBoxes boxes;
    EXPECT_FALSE(boxes.OffersStop(0)); // the first box of a page
    boxes.Closed(10'000, false);
    EXPECT_TRUE(boxes.OffersStop(10'000 + kStopOfferWithinMs - 1));
    EXPECT_FALSE(boxes.OffersStop(10'000 + kStopOfferWithinMs));
    EXPECT_TRUE(boxes.MayOpen());
    boxes.Closed(20'000, true);
    EXPECT_FALSE(boxes.MayOpen());
    boxes.Reset(); // another document
    EXPECT_TRUE(boxes.MayOpen());
    EXPECT_FALSE(boxes.OffersStop(20'001));
}

struct PrintStep {
    std::int64_t atMs;
    bool scripted;
    bool allowed;
};

struct PrintCase {
    const char* name;
    std::vector<PrintStep> steps; // each allowed print takes 100 ms
};

void PrintTo(const PrintCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintBackOff : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintBackOff, ScriptedPrintsWaitLongerEachTime) {
    PrintPace pace;
    for (const PrintStep& step : GetParam().steps) {
        ASSERT_EQ(pace.MayStart(step.atMs, step.scripted), step.allowed) << "at " << step.atMs;
        if (step.allowed) {
            pace.Started(step.atMs, step.scripted);
            EXPECT_FALSE(pace.MayStart(step.atMs + 50, false)) << "a print is pending";
            pace.Finished(step.atMs + 100);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PrintBackOff,
                         ::testing::Values(PrintCase{"two_seconds_for_the_first_three",
                                                     {{0, true, true},
                                                      {1'000, true, false},
                                                      {2'100, true, true},
                                                      {4'200, true, true},
                                                      {6'200, true, false},
                                                      {6'300, true, true}}},
                                           PrintCase{"then_doubling_up_to_thirty_two",
                                                     {{0, true, true},
                                                      {2'100, true, true},
                                                      {4'200, true, true},
                                                      {6'300, true, true},  // the fourth, 2 s after the third
                                                      {8'300, true, false}, // 4 s after the fourth
                                                      {10'400, true, true}, // the fifth
                                                      {18'400, true, false}, // 8 s after it
                                                      {18'500, true, true},
                                                      {34'600, true, true}, // 16 s
                                                      {66'699, true, false},
                                                      {66'700, true, true},   // 32 s
                                                      {98'800, true, true}}}, // and no longer
                                           PrintCase{"a_quiet_spell_starts_afresh",
                                                     {{0, true, true},
                                                      {2'100, true, true},
                                                      {4'200, true, true},
                                                      {40'000, true, true},
                                                      {42'100, true, true}}},
                                           PrintCase{"the_users_own_print_is_never_held_back_and_resets",
                                                     {{0, true, true},
                                                      {2'100, true, true},
                                                      {4'200, true, true},
                                                      {4'400, false, true},
                                                      {4'600, true, true},
                                                      {5'000, true, false}}}),
                         CaseName());

} // namespace

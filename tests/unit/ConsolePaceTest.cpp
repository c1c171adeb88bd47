#include "platform/basics/ConsolePace.h"

#include <gtest/gtest.h>

namespace {

using namespace page_console;

TEST(PageConsole, APageLoggingInALoopPassesABurstThenTheSteadyPaceAndTheRestIsCounted) {
    Pace pace;
    int passed = 0;
    // A million messages within one millisecond: a burst, and the rest counted.
    for (int i = 0; i < 1'000'000; ++i) {
        passed += pace.Take(1000) ? 1 : 0;
    }
    EXPECT_EQ(passed, kBurst);
    EXPECT_EQ(pace.TakeDropped(), 1'000'000 - kBurst);
    EXPECT_EQ(pace.TakeDropped(), 0);
    // Ten seconds of a message every millisecond: the steady pace.
    passed = 0;
    for (int ms = 1; ms <= 10'000; ++ms) {
        passed += pace.Take(1000 + ms) ? 1 : 0;
    }
    EXPECT_NEAR(passed, 10 * kPerSecond, 1);
    // A quiet spell fills the burst again, no more; a clock that goes back adds nothing.
    passed = 0;
    for (int i = 0; i < 1000; ++i) {
        passed += pace.Take(1'000'000) ? 1 : 0;
    }
    EXPECT_EQ(passed, kBurst);
    EXPECT_FALSE(pace.Take(0));
}

TEST(PageConsole, AMessageIsCutToItsBoundOnWholeCharacters) {
    EXPECT_EQ(Bounded(QStringLiteral("错误")), QStringLiteral("错误"));
    const QString cut = Bounded(QString(5'000'000, QLatin1Char('x')));
    EXPECT_EQ(cut.size(), kLongestMessage);
    EXPECT_EQ(cut.back(), QChar(0x2026));
    const QString emoji =
        QString(kLongestMessage - 2, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80x");
    EXPECT_FALSE(Bounded(emoji)[Bounded(emoji).size() - 2].isHighSurrogate());
}

} // namespace

#include "platform/browser/PageKeeperRules.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using load_failure::Kind;

TEST(LoadFailure, NamesWhatFailedAndOffersTheSameAddressAgain) {
    const std::pair<int, Kind> kinds[] = {{-105, Kind::NameNotResolved}, {-102, Kind::Refused},
                                          {-118, Kind::TimedOut},        {-106, Kind::Offline},
                                          {-202, Kind::Certificate},     {-324, Kind::Other}};
    for (const auto& [code, kind] : kinds) {
        EXPECT_EQ(load_failure::Classify(code, false), kind) << code;
    }
    EXPECT_EQ(load_failure::Classify(-324, true), Kind::Certificate);
    EXPECT_FALSE(load_failure::ShowsPage(-3)); // a cancelled navigation is not a failure
    EXPECT_TRUE(load_failure::ShowsPage(-102));

    const QUrl url(QStringLiteral("http://tiku.example/tiku/x.asp?a=1&b=<2>"));
    const QString html =
        load_failure::PageHtml(url, Kind::Refused, -102, QStringLiteral("ERR_CONNECTION_REFUSED"));
    EXPECT_TRUE(html.contains(QStringLiteral("无法连接到服务器 tiku.example：连接被拒绝")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<a id=\"retry\" href=\"http://tiku.example/tiku/x.asp?a=1&amp;b=%3C2%3E\">重试</a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<2>")));
}

TEST(LoadFailure, SaysWhatFailedInChineseBeforeTheEnginesCodeAndInBriefForASmallPane) {
    const QString html =
        load_failure::PageHtml(QUrl(QStringLiteral("http://tiku.example/a.asp")), Kind::Refused, -102,
                               QStringLiteral("net::ERR_CONNECTION_REFUSED"));
    const qsizetype reason = html.indexOf(QStringLiteral("<p id=\"reason\">无法连接到服务器 tiku.example"));
    const qsizetype code = html.indexOf(QStringLiteral("net::ERR_CONNECTION_REFUSED（-102）"));
    ASSERT_GE(reason, 0);
    EXPECT_GT(code, reason);
    EXPECT_TRUE(html.contains(QStringLiteral("<p id=\"brief\">连接被拒绝</p>")));

    // What a narrow pane shows fits its column of about a dozen characters beside nothing else.
    for (const Kind kind : {Kind::NameNotResolved, Kind::Refused, Kind::TimedOut, Kind::Offline,
                            Kind::Certificate, Kind::Other, Kind::ProcessEnded, Kind::Unresponsive}) {
        const QString brief = load_failure::BriefReason(kind);
        EXPECT_FALSE(brief.isEmpty());
        EXPECT_LE(brief.size(), 8) << brief.toStdString();
    }
}

TEST(LoadFailure, FillsEachPlaceOfThePageOnceWhateverTheTextsSay) {
    const QUrl url(QStringLiteral("http://tiku.example/a.asp"));
    const QString plain = load_failure::PageHtml(url, Kind::Refused, -102, QStringLiteral("net::ERR"));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">")));
    EXPECT_TRUE(plain.endsWith(QStringLiteral("</p></body></html>")));
    EXPECT_FALSE(plain.contains(QStringLiteral("{{")));
    EXPECT_FALSE(plain.contains(QLatin1Char('\n')));

    // The engine's text is the engine's: one that reads like a place of the page stays as it is.
    const QString html =
        load_failure::PageHtml(url, Kind::Refused, -102, QStringLiteral("{{retry}}<b>{{reason}}"));
    EXPECT_TRUE(html.contains(QStringLiteral("错误代码：{{retry}}&lt;b&gt;{{reason}}（-102）")));
    EXPECT_EQ(html.count(QStringLiteral("id=\"retry\"")), 1);
}

struct CodeCase {
    const char* name;
    int netError;
    const char* engineText;
    const char* shown;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureSupportCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FailureSupportCode, GivesTheEnginesWordsAndNumber) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(load_failure::SupportCode(c.netError, QString::fromUtf8(c.engineText)),
              QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Table, FailureSupportCode,
                         ::testing::Values(CodeCase{"words_and_number", -105, "net::ERR_NAME_NOT_RESOLVED",
                                                    "net::ERR_NAME_NOT_RESOLVED（-105）"},
                                           CodeCase{"number_alone", -7, "", "-7"},
                                           CodeCase{"page_process_has_no_number", 0,
                                                    "page process ended (2, exit code 9)",
                                                    "page process ended (2, exit code 9)"}),
                         CaseName());

TEST(LoadFailure, AnAddressTooLongToShowIsShownCutAndThePageStaysSmall) {
    const QString tail(1'900'000, QLatin1Char('a'));
    const QString html =
        load_failure::PageHtml(QUrl(QStringLiteral("http://tiku.example/x.asp?q=") + tail), Kind::Refused,
                               -102, QStringLiteral("ERR_CONNECTION_REFUSED"));
    // Far within what the engine takes for a local page (2 MB as an address, the page percent-encoded).
    EXPECT_LT(html.size(), 64 * 1024);
    EXPECT_TRUE(html.contains(QStringLiteral("地址：http://tiku.example/x.asp?q=aaa")));
    EXPECT_TRUE(html.contains(QChar(0x2026)));
    EXPECT_FALSE(html.contains(QStringLiteral("id=\"retry\"")));
    // A long address that still fits keeps its link, whole.
    const QString longer = QStringLiteral("http://tiku.example/x.asp?q=") + QString(20'000, QLatin1Char('b'));
    EXPECT_TRUE(load_failure::PageHtml(QUrl(longer), Kind::Refused, -102, {})
                    .contains(QStringLiteral("<a id=\"retry\" href=\"%1\">").arg(longer)));
}

TEST(LoadFailure, TriesAgainSoonAtFirstThenLessOften) {
    const std::pair<int, int> delays[] = {{0, 2'000}, {1, 4'000}, {4, 30'000}, {5, 60'000}, {1'000, 60'000}};
    for (const auto& [tries, ms] : delays) {
        EXPECT_EQ(load_failure::RetryDelayMs(tries), ms) << tries;
    }
}

TEST(LoadFailure, APageThatIsItselfTheTroubleWaitsForTheUser) {
    for (const Kind kind : {Kind::ProcessEnded, Kind::Unresponsive}) {
        EXPECT_FALSE(load_failure::RetriesByItself(kind));
        const QString html =
            load_failure::PageHtml(QUrl(QStringLiteral("http://tiku.example/a.asp")), kind, 0, {});
        EXPECT_TRUE(html.contains(QStringLiteral("点击“重试”可再次打开本页。")));
        EXPECT_TRUE(html.contains(QStringLiteral("<a id=\"retry\" href=\"http://tiku.example/a.asp\">")));
    }
    EXPECT_TRUE(load_failure::RetriesByItself(Kind::Refused));
}

struct RecoveryCase {
    const char* name;
    int endsInARow;
    bool hung;
    bool failurePage;
    int delayMs;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLifeRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(PageLifeRecovery, LoadsAgainThenPausesThenGivesUp) {
    const auto& c = GetParam();
    const auto recovery = page_life::AfterProcessEnded(c.endsInARow, c.hung);
    EXPECT_EQ(recovery.failurePage, c.failurePage);
    EXPECT_EQ(recovery.delayMs, c.delayMs);
}

INSTANTIATE_TEST_SUITE_P(Table, PageLifeRecovery,
                         ::testing::Values(RecoveryCase{"first_end_at_once", 1, false, false, 0},
                                           RecoveryCase{"second_end_after_a_pause", 2, false, false, 2'000},
                                           RecoveryCase{"third_end_after_a_longer_pause", 3, false, false,
                                                        8'000},
                                           RecoveryCase{"fourth_end_gives_up", 4, false, true, 0},
                                           RecoveryCase{"many_ends_give_up", 50, false, true, 0},
                                           RecoveryCase{"stopped_by_the_user_gives_up", 1, true, true, 0},
                                           RecoveryCase{"stopped_after_ends_gives_up", 2, true, true, 0},
                                           RecoveryCase{"count_below_one_is_a_first", 0, false, false, 0}),
                         CaseName());

} // namespace

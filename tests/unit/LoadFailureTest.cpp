/*
 * Checks the load_failure helpers: how network error codes map to kinds, which codes show an error
 * page, the HTML of that page with its escaped retry link, and the retry delays.
 */
#include "platform/LoadFailure.h"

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
    // Passing true forces Certificate even for a code that on its own maps to Other.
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

TEST(LoadFailure, TriesAgainSoonAtFirstThenLessOften) {
    // Tries 0 and 1 give 2 s and 4 s, try 4 gives 30 s, and from try 5 on the delay stays at 60 s
    // however many tries there are.
    const std::pair<int, int> delays[] = {{0, 2'000}, {1, 4'000}, {4, 30'000}, {5, 60'000}, {1'000, 60'000}};
    for (const auto& [tries, ms] : delays) {
        EXPECT_EQ(load_failure::RetryDelayMs(tries), ms) << tries;
    }
}

} // namespace

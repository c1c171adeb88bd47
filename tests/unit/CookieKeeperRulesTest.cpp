#include "platform/browser/CookieKeeperRules.h"

#include <gtest/gtest.h>

namespace {

CookieBudget::Cookie Make(const char* site, int n, int bytes) {
    return {site, "c" + QByteArray::number(n), "/", bytes};
}

TEST(CookieBudget, ABombOfLargeCookiesKeepsTheNewestWithinTheHeaderLimit) {
    CookieBudget budget;
    QList<QByteArray> dropped;
    for (int n = 0; n < 169; ++n) {
        for (const auto& old : budget.Added(Make("127.0.0.1", n, 4'003))) {
            dropped << old.name;
        }
        EXPECT_LE(budget.HeaderBytes("127.0.0.1"), CookieBudget::kMaxHeaderBytes);
    }
    ASSERT_EQ(dropped.size(), 167);
    EXPECT_EQ(dropped.first(), "c0"); // oldest first
    EXPECT_EQ(dropped.last(), "c166");
}

TEST(CookieBudget, SitesAreCountedApartAndASetAgainCookieIsTheNewest) {
    CookieBudget budget;
    EXPECT_TRUE(budget.Added(Make("a.example", 1, 3'000)).isEmpty());
    EXPECT_TRUE(budget.Added(Make("a.example", 2, 3'000)).isEmpty());
    EXPECT_TRUE(budget.Added(Make("b.example", 1, 8'000)).isEmpty());
    EXPECT_TRUE(budget.Added(Make("a.example", 1, 3'000)).isEmpty()); // replaced, not added
    const auto dropped = budget.Added(Make("a.example", 3, 3'000));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0].name, "c2"); // c1 was set again after it
    budget.Removed(Make("a.example", 1, 3'000));
    EXPECT_EQ(budget.HeaderBytes("a.example"), 3'000);
    // One cookie alone larger than the budget stays: there is nothing older to drop.
    EXPECT_TRUE(budget.Added(Make("c.example", 1, 9'000)).isEmpty());
}

} // namespace

#include "platform/browser/NavigationGateRules.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using navigation::Kind;
using navigation::Verdict;

struct NavigationCase {
    const char* name;
    navigation::Question question;
    Verdict verdict;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationDecision : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationDecision, AtTheEnginesQuestion) {
    EXPECT_EQ(navigation::AtNavigation(GetParam().question), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationDecision,
    ::testing::Values(
        NavigationCase{"program_load", {Kind::Typed, true, true, false}, Verdict::Pass},
        NavigationCase{"typed_without_program_load", {Kind::Typed, true, false, false}, Verdict::Ask},
        NavigationCase{"program_load_pending_but_frame_link", {Kind::Link, false, true, false}, Verdict::Ask},
        NavigationCase{"link", {Kind::Link, true, false, false}, Verdict::Ask},
        NavigationCase{"frame_link", {Kind::Link, false, false, false}, Verdict::Ask},
        NavigationCase{"form", {Kind::Form, true, false, false}, Verdict::Ask},
        NavigationCase{"script_or_other", {Kind::Other, true, false, false}, Verdict::Ask},
        NavigationCase{"back_forward", {Kind::BackForward, true, false, false}, Verdict::Ask},
        // A refresh stays in its pane, as under the system control (no before-navigation event).
        NavigationCase{"reload", {Kind::Reload, true, false, false}, Verdict::Pass},
        NavigationCase{"frame_reload", {Kind::Reload, false, false, false}, Verdict::Pass},
        NavigationCase{"announced_and_let_through", {Kind::Other, true, false, false, true}, Verdict::Pass},
        NavigationCase{
            "announced_then_redirect", {Kind::Redirect, true, false, false, true}, Verdict::AskAtRequest},
        // Server redirect or the page's own (location.replace while loading, meta refresh): told apart at
        // the request.
        NavigationCase{"redirect", {Kind::Redirect, true, false, false}, Verdict::AskAtRequest},
        NavigationCase{"frame_redirect", {Kind::Redirect, false, false, false}, Verdict::AskAtRequest},
        NavigationCase{
            "redirect_during_program_load", {Kind::Redirect, true, true, false}, Verdict::AskAtRequest},
        NavigationCase{"failure_page_retry", {Kind::Link, true, false, true}, Verdict::Pass},
        NavigationCase{
            "failure_page_address_typed_by_script", {Kind::Other, true, false, true}, Verdict::Ask}),
    CaseName());

TEST(NavigationDecision, AtTheRequestOnlyAPagesOwnRedirectIsAsked) {
    // A server redirect keeps the kind of the navigation it answers.
    for (const Kind kind : {Kind::Typed, Kind::Link, Kind::Form, Kind::Other, Kind::Reload}) {
        EXPECT_EQ(navigation::AtRequest(true, kind), Verdict::Pass);
    }
    EXPECT_EQ(navigation::AtRequest(true, Kind::Redirect), Verdict::Ask);
    // The page's own redirect the pane already let through when the page announced it.
    EXPECT_EQ(navigation::AtRequest(true, Kind::Redirect, true), Verdict::Pass);
    // Pictures, scripts and the like are no navigations.
    EXPECT_EQ(navigation::AtRequest(false, Kind::Redirect), Verdict::Pass);
}

} // namespace

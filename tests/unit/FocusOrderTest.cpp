#include "platform/widgets/FocusOrder.h"
#include "tests/support/CaseNames.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

// Three areas in a window, the second with a widget inside it; an area can be hidden.
struct OrderCase {
    const char* name;
    int focusAt; // the area holding the focus, -1 none; 10 + n: the widget inside area n
    bool forward;
    int hidden;   // the area hidden, -1 none
    int expected; // the area the keyboard goes to, -1 none
};

class FocusOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FocusOrderTest, GoesToTheNextAreaThatCanTakeTheFocus) {
    const OrderCase& c = GetParam();
    QWidget window;
    QWidget first(&window), second(&window), third(&window);
    QWidget inside(&second);
    std::vector<QWidget*> order{&first, &second, &third};
    window.show();
    if (c.hidden >= 0) {
        order[static_cast<size_t>(c.hidden)]->hide();
    }
    const QWidget* focus = c.focusAt >= 10  ? &inside
                           : c.focusAt >= 0 ? order[static_cast<size_t>(c.focusAt)]
                                            : nullptr;
    QWidget* next = focus_order::Next(order, focus, c.forward);
    EXPECT_EQ(next, c.expected >= 0 ? order[static_cast<size_t>(c.expected)] : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Areas, FocusOrderTest,
                         ::testing::Values(OrderCase{"ForwardToTheNext", 0, true, -1, 1},
                                           OrderCase{"ForwardRoundToTheFirst", 2, true, -1, 0},
                                           OrderCase{"BackwardRoundToTheLast", 0, false, -1, 2},
                                           OrderCase{"FromInsideAnArea", 11, true, -1, 2},
                                           OrderCase{"OverAHiddenArea", 0, true, 1, 2},
                                           OrderCase{"BackwardOverAHiddenArea", 0, false, 2, 1},
                                           OrderCase{"FromNowhereForwardToTheFirst", -1, true, -1, 0},
                                           OrderCase{"FromNowhereBackwardToTheLast", -1, false, -1, 2},
                                           OrderCase{"FromAHiddenAreaOnward", 1, true, 1, 2}),
                         CaseName());

TEST(FocusOrder, NoAreaThatCanTakeTheFocusGivesNone) {
    QWidget window;
    QWidget only(&window);
    window.show();
    only.setEnabled(false);
    EXPECT_EQ(focus_order::Next({&only}, nullptr, true), nullptr);
    EXPECT_EQ(focus_order::Next({}, nullptr, true), nullptr);
}

} // namespace

/*
 * Checks that a page may open a fixed number of windows by itself, that refusals beyond it are
 * counted, and that windows opened by a click neither use up the budget nor get refused.
 */
#include "core/tab/popup_budget.h"

#include <gtest/gtest.h>

using ferulo::tab::PopupBudget;

TEST(PopupBudgetTest, APageOpensTwentyWindowsByItselfAndNoMore) {
    PopupBudget budget;
    int opened = 0;
    for (int i = 0; i < 300; ++i)
        opened += budget.spend(false) ? 1 : 0;
    EXPECT_EQ(opened, PopupBudget::kPerPageLoad);
    EXPECT_EQ(budget.refused(), 300 - PopupBudget::kPerPageLoad);
}

TEST(PopupBudgetTest, TheUsersClicksAreNeitherRefusedNorCounted) {
    PopupBudget budget;
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(budget.spend(true));
    for (int i = 0; i < PopupBudget::kPerPageLoad; ++i)
        EXPECT_TRUE(budget.spend(false));
    EXPECT_FALSE(budget.spend(false));
    EXPECT_TRUE(budget.spend(true));  // a click still opens once the page's own are used up
    // Only the one refused call counts, none of the 51 clicks.
    EXPECT_EQ(budget.refused(), 1);
}

/*
 * Pins the order, numbering and selection of a frame's tabs. The first tests cover index rules,
 * free functions that work on row counts and positions; the later ones cover TabSet, which holds
 * the rows and takes the same append and close positions as arguments to insert and remove. A row
 * has an id, given by the caller, and a number, handed out by the set. Selection and number belong
 * to the tab and not to its place, so the tests compare ids after each change of order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/frame/tab_set.h"

using ferulo::frame::CloseActivationIndex;
using ferulo::frame::InsertPosition;
using ferulo::frame::NextIndex;
using ferulo::frame::OrderAfterDrop;
using ferulo::frame::PreviousIndex;
using ferulo::frame::TabId;
using ferulo::frame::TabSet;

namespace {

// A set holding tabs 1..count in that order, numbered 1..count.
TabSet SetOf(int count) {
    // Append position 0 puts each tab at the right end. Ids and numbers come out equal, which
    // later tests use to see whether a number travelled with its tab.
    TabSet set;
    for (int i = 1; i <= count; ++i)
        set.insert(static_cast<TabId>(i), 0);
    return set;
}

// Gives the numbers in strip order, the counterpart of ids(), so order and numbering can be
// checked side by side.
std::vector<int> Numbers(const TabSet& set) {
    std::vector<int> numbers;
    for (const auto& row : set.rows())
        numbers.push_back(row.number);
    return numbers;
}

}  // namespace

// The result is an insertion index from 0 to rows, where rows means at the end. With tab 1 of 4
// selected, position 2 gives 1 + 1 = 2, and with tab 2 selected, position 3 gives 2 itself. A
// selection is valid only below rows, so 4 of 4 is as stale as 7.
TEST(TabSetRules, InsertPositionByTabAppendPos) {
    struct Case {
        int appendPos;
        int rows;
        std::optional<int> selected;
        int expected;
    };
    const Case cases[] = {
        {0, 4, 1, 4},             // rightmost
        {0, 0, std::nullopt, 0},  // first tab
        {1, 4, 2, 0},             // leftmost
        {1, 0, std::nullopt, 0},
        {2, 4, 1, 2},             // right of the active tab
        {2, 4, 3, 4},             // active tab last: at the end
        {2, 4, std::nullopt, 4},  // nothing active: at the end
        {2, 0, std::nullopt, 0},
        {3, 4, 2, 2},  // left of the active tab
        {3, 4, 0, 0},
        {3, 4, std::nullopt, 4},  // nothing active: at the end
        {2, 4, 7, 4},             // a stale selection counts as none
        {3, 4, 4, 4},
        {9, 4, 1, 4},  // unknown setting: rightmost
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertPosition(c.appendPos, c.rows, c.selected), c.expected)
            << "pos " << c.appendPos << " rows " << c.rows << " selected "
            << c.selected.value_or(-1);
    }
}

// The expected index refers to the rows as they stand before the close. Closing row 0 of 5 gives
// 1, although that tab slides to 0 once the row is gone, so the index has to be turned into a tab
// before the removal.
TEST(TabSetRules, CloseActivationByTabClosePos) {
    struct Case {
        int closePos;
        int rows;
        int closing;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {0, 5, 2, std::nullopt},  // recent-activation order decides
        {1, 5, 2, 3},             // right neighbour
        {1, 5, 4, 3},             // closing the last: left neighbour
        {2, 5, 2, 1},             // left neighbour
        {2, 5, 0, 1},             // closing the first: the one that was second
        {3, 5, 1, 4},             // rightmost
        {3, 5, 4, 3},             // closing the rightmost: the new rightmost
        {4, 5, 3, 0},             // leftmost
        {4, 5, 0, 1},             // closing the leftmost: the new leftmost
        {1, 2, 1, 0},
        {2, 2, 0, 1},
        {1, 1, 0, std::nullopt},  // a single row leaves nothing to activate
        {2, 1, 0, std::nullopt},
        {3, 1, 0, std::nullopt},
        {4, 1, 0, std::nullopt},
        {1, 5, 5, std::nullopt},  // no such row
        {1, 5, -1, std::nullopt},
        {7, 5, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloseActivationIndex(c.closePos, c.rows, c.closing), c.expected)
            << "pos " << c.closePos << " rows " << c.rows << " closing " << c.closing;
    }
}

// With wrapping on, row 0 of 4 leads back to 3 and row 3 on to 0. A single row gives nothing even
// then, since wrapping would lead to the row itself.
TEST(TabSetRules, PreviousAndNextWrapOnlyWhenAsked) {
    struct Case {
        int index;
        int rows;
        bool wrap;
        std::optional<int> previous;
        std::optional<int> next;
    };
    const Case cases[] = {
        {2, 4, false, 1, 3},
        {0, 4, false, std::nullopt, 1},
        {3, 4, false, 2, std::nullopt},
        {0, 4, true, 3, 1},
        {3, 4, true, 2, 0},
        {0, 1, true, std::nullopt, std::nullopt},  // nothing else to switch to
        {0, 1, false, std::nullopt, std::nullopt},
        {-1, 4, true, std::nullopt, std::nullopt},  // no row
        {4, 4, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousIndex(c.index, c.rows, c.wrap), c.previous)
            << c.index << "/" << c.rows << " wrap " << c.wrap;
        EXPECT_EQ(NextIndex(c.index, c.rows, c.wrap), c.next)
            << c.index << "/" << c.rows << " wrap " << c.wrap;
    }
}

// Each expected list names old row indices in their new order, so {1, 2, 0, 3, 4} means old row 0
// now stands third. The dragged rows are taken out and put back as one block, in their old
// relative order, just after the target. When the target is dragged too, the block follows the
// nearest row before it that stays: for {1, 3} dropped on 3 that is row 2, giving 0, 2, 1, 3, 4.
// With no such row the block goes to the front.
TEST(TabSetRules, OrderAfterDrop) {
    struct Case {
        const char* what;
        std::vector<int> dragged;
        std::optional<int> target;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"after the target", {0}, 2, {1, 2, 0, 3, 4}},
        {"forward past rows", {1, 3}, 3, {0, 2, 1, 3, 4}},
        {"backward, relative order kept", {4, 2}, 0, {0, 2, 4, 1, 3}},
        {"no target: to the end", {1, 2}, std::nullopt, {0, 3, 4, 1, 2}},
        {"onto the last row: to the end", {0, 2}, 4, {1, 3, 4, 0, 2}},
        {"target dragged too: where it stood", {1, 3}, 1, {0, 1, 3, 2, 4}},
        {"target and all before it dragged", {0, 1}, 1, {0, 1, 2, 3, 4}},
        {"last row dragged onto itself", {4}, 4, {0, 1, 2, 3, 4}},
        {"nothing dragged", {}, 2, {0, 1, 2, 3, 4}},
        {"duplicates and strays ignored", {3, 3, 9, -1}, 0, {0, 3, 1, 2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderAfterDrop(5, c.dragged, c.target), c.expected) << c.what;
}

TEST(TabSet, InsertPlacesByTabAppendPosAndKeepsTheSelection) {
    struct Case {
        int appendPos;
        int expectedIndex;
        std::vector<TabId> expectedIds;
    };
    // Tabs 1,2,3 with tab 2 selected; tab 9 is inserted.
    const Case cases[] = {
        {0, 3, {1, 2, 3, 9}},
        {1, 0, {9, 1, 2, 3}},
        {2, 2, {1, 2, 9, 3}},
        {3, 1, {1, 9, 2, 3}},
    };
    for (const Case& c : cases) {
        TabSet set = SetOf(3);
        set.select(2);
        EXPECT_EQ(set.insert(9, c.appendPos), c.expectedIndex) << c.appendPos;
        EXPECT_EQ(set.ids(), c.expectedIds) << c.appendPos;
        ASSERT_TRUE(set.selected()) << c.appendPos;
        // Positions 1 and 3 insert ahead of tab 2 and push it from index 1 to 2. Looking the tab
        // up by id catches a selection that stuck to the old index.
        EXPECT_EQ(set.rows()[*set.selected()].id, 2u) << "selection stays on the active tab";
        // Three numbers are already used, so the new tab gets 4 wherever it lands: numbers follow
        // the order of opening, not the place.
        EXPECT_EQ(set.rows()[c.expectedIndex].number, 4);
    }
}

// A list whose tabs each come to the front, opened last tab first, ends as if its tabs had been
// inserted one after another, each selected in turn: the same order, the same numbers.
TEST(TabSet, RunOpenedLastFirstEndsAsInsertedInTurn) {
    struct Case {
        int appendPos;
        int rows;  // tabs 1..rows before the list
        std::optional<TabId> selected;
    };
    const Case cases[] = {
        {0, 3, 2},
        {1, 3, 2},
        {2, 3, 2},
        {3, 3, 2},
        {2, 3, 3},
        {3, 3, 1},
        {0, 0, std::nullopt},
        {1, 0, std::nullopt},
        {2, 0, std::nullopt},
        {3, 0, std::nullopt},
        {2, 3, std::nullopt},
        {9, 2, 1},
    };
    constexpr int kListLength = 4;  // tabs 11..14
    for (const Case& c : cases) {
        // Both sets start equal, with the same selection, so a difference at the end can only come
        // from the way the list was inserted.
        TabSet inTurn = SetOf(c.rows);
        TabSet lastFirst = SetOf(c.rows);
        if (c.selected) {
            inTurn.select(*c.selected);
            lastFirst.select(*c.selected);
        }
        // The reference order. Selecting each new tab makes the next one land relative to it: with
        // tab 2 of 3 selected, position 2 gives 1, 2, 11, 12, 13, 14, 3, while position 3 gives 1,
        // 14, 13, 12, 11, 2, 3.
        for (int k = 1; k <= kListLength; ++k) {
            inTurn.insert(10 + k, c.appendPos);
            inTurn.select(10 + k);
        }
        const TabId front = 10 + kListLength;
        // The last tab of the list goes in first and the whole run's numbers are set aside at
        // once. With three rows before it the run owns 4 to 7 and tab 14 takes 7, leaving 4 to 6
        // for the tabs that follow.
        const int frontIndex = lastFirst.insertLastOfRun(front, c.appendPos, kListLength);
        EXPECT_EQ(lastFirst.rows()[frontIndex].id, front);
        lastFirst.select(front);
        // Tab 14 is selected throughout this loop, so placing by the ordinary rule would put these
        // tabs to its right at position 2. They have to be placed against the run instead, in list
        // order.
        for (int k = 1; k < kListLength; ++k) {
            const int index = lastFirst.insertIntoRun(10 + k, c.appendPos);
            EXPECT_EQ(lastFirst.rows()[index].id, static_cast<TabId>(10 + k));
        }
        const std::string what = "pos " + std::to_string(c.appendPos) + " rows " +
                                 std::to_string(c.rows) + " selected " +
                                 std::to_string(c.selected.value_or(0));
        EXPECT_EQ(lastFirst.ids(), inTurn.ids()) << what;
        EXPECT_EQ(Numbers(lastFirst), Numbers(inTurn)) << what;
        EXPECT_EQ(lastFirst.lastNumber(), inTurn.lastNumber()) << what;
        ASSERT_TRUE(lastFirst.selected()) << what;
        EXPECT_EQ(lastFirst.rows()[*lastFirst.selected()].id, front) << what;
        // After the run the rule applies again.
        EXPECT_EQ(lastFirst.insertIntoRun(20, c.appendPos), inTurn.insert(20, c.appendPos)) << what;
    }
}

TEST(TabSet, RunWithoutItsLastRowInsertsByTheRule) {
    TabSet set = SetOf(2);
    set.select(1);
    set.insertLastOfRun(14, 0, 4);  // numbers 3..6, 14 taking 6
    set.insertIntoRun(11, 0);       // before 14, number 3
    // Removing the run's last row ends the run. Numbers 4 and 5 were set aside but not given out,
    // and they stay unused: the next tab gets 7.
    set.remove(14, 0, false);
    set.select(1);
    EXPECT_EQ(set.insertIntoRun(12, 2), 1);  // right of the selected tab, a new number
    EXPECT_EQ(set.ids(), (std::vector<TabId>{1, 12, 2, 11}));
    EXPECT_EQ(Numbers(set), (std::vector<int>{1, 7, 2, 3}));

    // A tab that takes the id of the run's gone last row is no part of the run.
    TabSet reused = SetOf(2);
    reused.select(1);
    reused.insertLastOfRun(14, 0, 4);
    reused.remove(14, 0, false);
    reused.insert(14, 0);
    // The run is over although a tab with id 14 exists again, so 12 goes to the right end at index
    // 3. Recognising the run by id alone would have put it before 14, at 2.
    EXPECT_EQ(reused.insertIntoRun(12, 0), 3);
    EXPECT_EQ(reused.ids(), (std::vector<TabId>{1, 2, 14, 12}));

    TabSet alone = SetOf(2);
    alone.insertLastOfRun(9, 1, 1);  // a run of one is an ordinary insert
    // No run is open after a run of one, so 10 goes leftmost by the ordinary rule. An open run
    // would have placed it to the right of 9.
    EXPECT_EQ(alone.insertIntoRun(10, 1), 0);
    EXPECT_EQ(alone.ids(), (std::vector<TabId>{10, 9, 1, 2}));
    EXPECT_EQ(Numbers(alone), (std::vector<int>{4, 3, 1, 2}));
}

// After tabs 3 and 1 are gone the highest number in use is 2, yet the next tabs get 4 and 5. The
// set therefore has to remember the last number given out and cannot work it out from the rows
// left.
TEST(TabSet, NumbersGrowAndAreNeverReused) {
    TabSet set = SetOf(3);
    set.remove(3, 0, false);
    set.remove(1, 0, false);
    set.insert(7, 1);
    set.insert(8, 0);
    EXPECT_EQ(set.ids(), (std::vector<TabId>{7, 2, 8}));
    EXPECT_EQ(Numbers(set), (std::vector<int>{4, 2, 5}));
    EXPECT_EQ(set.lastNumber(), 5);
}

// The answer is a tab id and not an index, so it still holds after the rows have shifted. Closing
// tab 2 of 4 with position 3 gives tab 4, which by then stands at index 2.
TEST(TabSet, RemoveReturnsTheTabToActivate) {
    struct Case {
        TabId closing;
        int closePos;
        bool byRule;
        std::optional<TabId> expected;
    };
    const Case cases[] = {
        {4, 1, false, 3},  // last tab, right neighbour wanted: left one
        {1, 2, false, 2},  // first tab, left neighbour wanted: the second
        {4, 3, false, 3},
        {1, 4, false, 2},
        {2, 3, false, 4},
        {3, 4, false, 1},
        {2, 0, false, std::nullopt},   // left to the frame's own order
        {2, 1, true, std::nullopt},    // a popup closed by a rule moves nothing
        {99, 1, false, std::nullopt},  // no row
    };
    for (const Case& c : cases) {
        TabSet set = SetOf(4);
        EXPECT_EQ(set.remove(c.closing, c.closePos, c.byRule), c.expected) << c.closing;
        // An empty result does not mean that nothing was closed: with position 0 or a close by
        // rule the row still goes. Only the unknown id 99 leaves all four.
        EXPECT_EQ(set.size(), c.closing == 99 ? 4 : 3);
        EXPECT_EQ(set.indexOf(c.closing), -1);
    }
    TabSet single = SetOf(1);
    EXPECT_EQ(single.remove(1, 1, false), std::nullopt);
    EXPECT_EQ(single.size(), 0);
}

TEST(TabSet, RemoveKeepsTheSelectionOnItsTab) {
    TabSet set = SetOf(4);
    set.select(3);
    // Tab 3 moves from index 2 to 1 here, so the selected index has to drop by one to stay on it.
    set.remove(1, 0, false);
    ASSERT_TRUE(set.selected());
    EXPECT_EQ(set.rows()[*set.selected()].id, 3u);
    // Removing the selected tab clears the selection and does not hand it to a neighbour.
    set.remove(3, 0, false);
    EXPECT_FALSE(set.selected()) << "the next active tab selects itself when activated";
    set.remove(4, 0, false);
    EXPECT_EQ(set.ids(), std::vector<TabId>{2});
}

// Takes and returns tab ids on top of the index rules. An unknown id gives nothing, even with
// wrapping on.
TEST(TabSet, PreviousAndNextByTab) {
    TabSet set = SetOf(3);
    EXPECT_EQ(set.next(3, false), std::nullopt);
    EXPECT_EQ(set.next(3, true), TabId{1});
    EXPECT_EQ(set.previous(1, false), std::nullopt);
    EXPECT_EQ(set.previous(1, true), TabId{3});
    EXPECT_EQ(set.next(1, false), TabId{2});
    EXPECT_EQ(set.previous(99, true), std::nullopt);
}

// The limit is reached at a count equal to it as well as above it: with a limit of 3, two tabs
// still leave room and three do not.
TEST(TabSet, LimitRefusesOnlyWhenOn) {
    EXPECT_FALSE(TabSet::LimitReached(true, 3, 2));
    EXPECT_TRUE(TabSet::LimitReached(true, 3, 3));
    EXPECT_TRUE(TabSet::LimitReached(true, 3, 5));
    EXPECT_FALSE(TabSet::LimitReached(false, 3, 3));
}

// The second argument is the row's index after the move, so 1 to 2 swaps two neighbours and gives
// 1, 3, 2, 4. The moved tab becomes the selected one, even when it stays where it was.
TEST(TabSet, MoveKeepsTheNumberAndSelects) {
    struct Case {
        int from;
        int to;
        std::vector<TabId> expected;
    };
    const Case cases[] = {
        {0, 3, {2, 3, 4, 1}},
        {3, 0, {4, 1, 2, 3}},
        {1, 2, {1, 3, 2, 4}},
        {2, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TabSet set = SetOf(4);
        set.select(1);
        const TabId moved = set.rows()[c.from].id;
        set.move(c.from, c.to);
        EXPECT_EQ(set.ids(), c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(set.selected(), c.to);
        // SetOf made ids and numbers equal, so the id noted before the move is also the number
        // expected after it.
        EXPECT_EQ(set.rows()[c.to].number, static_cast<int>(moved));
    }
    TabSet set = SetOf(2);
    set.move(5, 0);
    EXPECT_EQ(set.ids(), (std::vector<TabId>{1, 2})) << "no row at 5: nothing moves";
}

TEST(TabSet, ReorderCarriesNumbersAndSelection) {
    TabSet set = SetOf(4);
    set.select(2);
    // The list gives, for each new place, the old index of the row that goes there: place 0 takes
    // old row 3, which is tab 4. OrderAfterDrop returns its result in the same form.
    set.reorder({3, 1, 0, 2});
    EXPECT_EQ(set.ids(), (std::vector<TabId>{4, 2, 1, 3}));
    EXPECT_EQ(Numbers(set), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(set.selected(), 1);

    // One list is too short, one repeats a row, one names a row past the end and one a negative
    // row. Applying any of them would lose or duplicate a tab.
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1, 2}, {0, 0, 1, 2}, {0, 1, 2, 4}, {-1, 0, 1, 2}}) {
        set.reorder(bad);
        EXPECT_EQ(set.ids(), (std::vector<TabId>{4, 2, 1, 3})) << "not a permutation: ignored";
    }
}

// The groups come in strip order and leave out the named tab. An unknown id gives an empty group
// for leftOf and rightOf, whereas allBut without a tab gives all of them.
TEST(TabSet, CloseGroups) {
    const TabSet set = SetOf(4);
    EXPECT_EQ(set.allBut(TabId{3}), (std::vector<TabId>{1, 2, 4}));
    EXPECT_EQ(set.allBut(std::nullopt), (std::vector<TabId>{1, 2, 3, 4}));
    EXPECT_EQ(set.leftOf(3), (std::vector<TabId>{1, 2}));
    EXPECT_EQ(set.rightOf(3), (std::vector<TabId>{4}));
    EXPECT_TRUE(set.leftOf(1).empty());
    EXPECT_TRUE(set.rightOf(4).empty());
    EXPECT_TRUE(set.leftOf(99).empty());
    EXPECT_TRUE(set.rightOf(99).empty());
}

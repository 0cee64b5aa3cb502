// The ordered set of open tabs and the rules that act on it: where a new tab goes, which tab
// follows a closed one, previous and next, moves and the close groups. Plain data: the window
// layer keeps one TabSet in step with its tab windows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ferulo::frame {

using TabId = std::uintptr_t;  // the window layer's identity of a tab (its TabState's address)

struct TabRow {
    TabId id = 0;
    int number = 0;  // the "No." of the Document window; kept when the row moves
};

// Where a new row goes, by TabAppendPos (0 end, 1 start, 2 right of the active, 3 left of it).
int InsertPosition(int tabAppendPos, int rowCount, std::optional<int> selected);

// The row to activate when the row `closing` of `rowCount` rows goes away, by TabClosePos;
// nullopt for TabClosePos 0 (the frame's own order of recently active tabs decides) and when it
// is the only row. The index counts the rows before the removal.
std::optional<int> CloseActivationIndex(int tabClosePos, int rowCount, int closing);

// The row before or after `index`, wrapping at the ends when `wrap` is set.
std::optional<int> PreviousIndex(int index, int rowCount, bool wrap);
std::optional<int> NextIndex(int index, int rowCount, bool wrap);

// The new order after the rows at `dragged` (any order) are dropped on the row `target`: they go,
// keeping their relative order, right after it; to the end when there is no target or it is the
// last row.
std::vector<int> OrderAfterDrop(int rowCount, std::vector<int> dragged, std::optional<int> target);

class TabSet {
public:
    int size() const { return static_cast<int>(rows_.size()); }
    const std::vector<TabRow>& rows() const { return rows_; }
    int indexOf(TabId id) const;  // -1 when the tab has no row
    std::vector<TabId> ids() const;

    // The one selected row: the active tab.
    std::optional<int> selected() const { return selected_; }
    void select(TabId id);

    // True when bWindowMaxCnt refuses one more tab.
    static bool LimitReached(bool limitOn, int limit, int rowCount) {
        return limitOn && rowCount >= limit;
    }

    // Inserts a row by TabAppendPos with the next number; returns its index.
    int insert(TabId id, int tabAppendPos);
    // A run of `count` rows that would each become the selected one as it is inserted (a list
    // whose tabs each come to the front) may insert its last row first: it takes the place and
    // the number it would have had. insertIntoRun then puts the others beside it, in order, each
    // where and with the number it would have had. Returns the index.
    int insertLastOfRun(TabId id, int tabAppendPos, int count);
    // The next row of the run; by TabAppendPos, as insert does, when no run is open or its last
    // row has gone.
    int insertIntoRun(TabId id, int tabAppendPos);
    void endRun() { run_.reset(); }
    // Removes the row; returns the tab to activate by TabClosePos (see CloseActivationIndex),
    // none when the tab was closed by a popup rule or has no row.
    std::optional<TabId> remove(TabId id, int tabClosePos, bool closedByRule);

    std::optional<TabId> previous(TabId from, bool wrap) const;
    std::optional<TabId> next(TabId from, bool wrap) const;

    // Moves the row at `from` to `to`; it keeps its number and becomes the selected row.
    void move(int from, int to);
    // Puts the rows in this order (after a sort or a drop): order[k] is the present index of the
    // row that goes to k. Anything but a permutation of the rows is ignored.
    void reorder(const std::vector<int>& order);

    std::vector<TabId> allBut(std::optional<TabId> keep) const;
    std::vector<TabId> leftOf(TabId id) const;
    std::vector<TabId> rightOf(TabId id) const;

    int lastNumber() const { return counter_; }

private:
    struct Run {
        TabId last = 0;
        int nextNumber = 0;
        int lastNumber = 0;
        bool reversed = false;  // the rows before the last go right of it, the latest first
    };
    int insertAt(int position, TabRow row);

    std::vector<TabRow> rows_;
    std::optional<int> selected_;
    int counter_ = 0;
    std::optional<Run> run_;
};

}  // namespace ferulo::frame

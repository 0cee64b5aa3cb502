/*
 * Keeps the tab rows in order together with the selected index, the number counter and an optional
 * open run. The free functions work out positions from plain indexes, and TabSet applies them to
 * its rows and translates between ids and indexes. Because selected_ is an index and not an id,
 * whatever shifts the rows has to adjust it too. Removing a tab only names the one to activate
 * next; the selection changes when select is called for it.
 */
#include "core/frame/tab_set.h"

#include <algorithm>

namespace ferulo::frame {
namespace {

bool IsIndex(int index, int rowCount) {
    return index >= 0 && index < rowCount;
}

}  // namespace

int InsertPosition(int tabAppendPos, int rowCount, std::optional<int> selected) {
    const bool hasActive = selected && IsIndex(*selected, rowCount);
    switch (tabAppendPos) {
        case 1:
            return 0;
        case 2:
            // With the last row active this yields rowCount, which is the same place as one past
            // it: of 5 rows, active 2 gives 3 and active 4 gives 5.
            return hasActive && *selected + 1 <= rowCount - 1 ? *selected + 1 : rowCount;
        case 3:
            return hasActive ? *selected : rowCount;
        default:
            return rowCount;
    }
}

std::optional<int> CloseActivationIndex(int tabClosePos, int rowCount, int closing) {
    const int last = rowCount - 1;
    if (last <= 0 || !IsIndex(closing, rowCount))
        return std::nullopt;
    // Each choice has a fallback for when it would hit the closing row: 1 takes the right
    // neighbour, or the left one at the end; 2 the left, or the right one at the start; 3 the last
    // row, or the one before it; 4 the first row, or the second. At least two rows exist here, so
    // the result is a valid row other than the closing one.
    switch (tabClosePos) {
        case 1:
            return closing == last ? last - 1 : closing + 1;
        case 2:
            return closing == 0 ? 1 : closing - 1;
        case 3:
            return closing == last ? last - 1 : last;
        case 4:
            return closing == 0 ? 1 : 0;
        default:
            return std::nullopt;
    }
}

// A single row has no other row to switch to, wrapping or not.
std::optional<int> PreviousIndex(int index, int rowCount, bool wrap) {
    // TabSet passes -1 for an id without a row, and this test turns it into no result.
    if (!IsIndex(index, rowCount))
        return std::nullopt;
    if (index > 0)
        return index - 1;
    if (wrap && rowCount > 1)
        return rowCount - 1;
    return std::nullopt;
}

std::optional<int> NextIndex(int index, int rowCount, bool wrap) {
    if (!IsIndex(index, rowCount))
        return std::nullopt;
    if (index < rowCount - 1)
        return index + 1;
    if (wrap && rowCount > 1)
        return 0;
    return std::nullopt;
}

// When the target is itself dragged, the rows land where it stood: after the rows that are not
// dragged and come before it.
std::vector<int> OrderAfterDrop(int rowCount, std::vector<int> dragged, std::optional<int> target) {
    // Indexes out of range and repeats are dropped so that the result is a permutation, which
    // TabSet::reorder insists on.
    std::erase_if(dragged, [rowCount](int i) { return !IsIndex(i, rowCount); });
    std::sort(dragged.begin(), dragged.end());
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());

    const int anchor = target && IsIndex(*target, rowCount) ? *target : rowCount - 1;
    std::vector<bool> isDragged(rowCount, false);
    for (int i : dragged)
        isDragged[i] = true;

    std::vector<int> order;
    order.reserve(rowCount);
    // With 5 rows and 3 and 1 dragged onto 2, the undragged 0 and 2 come first, then 1 and 3, then
    // 4: the order is 0 2 1 3 4.
    for (int i = 0; i <= anchor; ++i) {
        if (!isDragged[i])
            order.push_back(i);
    }
    order.insert(order.end(), dragged.begin(), dragged.end());
    for (int i = anchor + 1; i < rowCount; ++i) {
        if (!isDragged[i])
            order.push_back(i);
    }
    return order;
}

int TabSet::indexOf(TabId id) const {
    for (int i = 0; i < size(); ++i) {
        if (rows_[i].id == id)
            return i;
    }
    return -1;
}

std::vector<TabId> TabSet::ids() const {
    std::vector<TabId> out;
    out.reserve(rows_.size());
    for (const TabRow& row : rows_)
        out.push_back(row.id);
    return out;
}

void TabSet::select(TabId id) {
    const int index = indexOf(id);
    if (index >= 0)
        selected_ = index;
}

int TabSet::insertAt(int position, TabRow row) {
    rows_.insert(rows_.begin() + position, row);
    // A row put at or before the selected one pushes it right, so the index moves along and the
    // same tab stays selected.
    if (selected_ && *selected_ >= position)
        ++*selected_;
    return position;
}

int TabSet::insert(TabId id, int tabAppendPos) {
    return insertAt(InsertPosition(tabAppendPos, size(), selected_), TabRow{id, ++counter_});
}

// Rows that each become the selected one in turn line up after the first one's place, in
// order; at the start or left of the selected row each goes before the one before it.
int TabSet::insertLastOfRun(TabId id, int tabAppendPos, int count) {
    // The whole run's numbers are reserved at once. With counter_ at 4 and a count of 3, this row
    // takes 7 while 5 and 6 wait for insertIntoRun; a plain insert in between gets 8.
    const int first = counter_ + 1;
    counter_ += std::max(count, 1);
    run_.reset();
    if (count > 1)
        run_ = Run{id, first, counter_, tabAppendPos == 1 || tabAppendPos == 3};
    return insertAt(InsertPosition(tabAppendPos, size(), selected_), TabRow{id, counter_});
}

int TabSet::insertIntoRun(TabId id, int tabAppendPos) {
    const int last = run_ ? indexOf(run_->last) : -1;
    // The last row is looked up by id each time because other changes may have moved it. Once
    // nextNumber reaches lastNumber the waiting numbers are used up, and further tabs are ordinary
    // inserts.
    if (last < 0 || run_->nextNumber >= run_->lastNumber) {
        run_.reset();
        return insert(id, tabAppendPos);
    }
    // Forward, each row goes directly before the last one, so 5 and then 6 give 5 6 7. Reversed,
    // each goes directly after it, which gives 7 6 5.
    return insertAt(run_->reversed ? last + 1 : last, TabRow{id, run_->nextNumber++});
}

std::optional<TabId> TabSet::remove(TabId id, int tabClosePos, bool closedByRule) {
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    // Its id may come back with another tab.
    if (run_ && run_->last == id)
        run_.reset();
    // The id is fetched before the erase, because CloseActivationIndex still counts the closing
    // row.
    std::optional<TabId> next;
    if (!closedByRule) {
        if (auto activate = CloseActivationIndex(tabClosePos, size(), index))
            next = rows_[*activate].id;
    }
    rows_.erase(rows_.begin() + index);
    // The tab activated next selects its own row when it reports its activation.
    if (selected_ && *selected_ == index)
        selected_.reset();
    else if (selected_ && *selected_ > index)
        --*selected_;
    return next;
}

std::optional<TabId> TabSet::previous(TabId from, bool wrap) const {
    auto index = PreviousIndex(indexOf(from), size(), wrap);
    return index ? std::optional<TabId>(rows_[*index].id) : std::nullopt;
}

std::optional<TabId> TabSet::next(TabId from, bool wrap) const {
    auto index = NextIndex(indexOf(from), size(), wrap);
    return index ? std::optional<TabId>(rows_[*index].id) : std::nullopt;
}

void TabSet::move(int from, int to) {
    if (!IsIndex(from, size()))
        return;
    const TabRow row = rows_[from];
    rows_.erase(rows_.begin() + from);
    // The target counts positions in the list without the moved row, so the shortened size means
    // the end: of 5 rows, a target of 9 becomes 4.
    to = std::clamp(to, 0, size());
    rows_.insert(rows_.begin() + to, row);
    selected_ = to;
}

void TabSet::reorder(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != size())
        return;
    std::vector<bool> seen(rows_.size(), false);
    // Equal length, indexes in range and no repeats together prove a permutation. The check
    // finishes before anything changes, so a bad order leaves the set as it was.
    for (int i : order) {
        if (!IsIndex(i, size()) || seen[i])
            return;
        seen[i] = true;
    }
    std::vector<TabRow> rows;
    rows.reserve(rows_.size());
    std::optional<int> selected;
    for (int k = 0; k < size(); ++k) {
        rows.push_back(rows_[order[k]]);
        // The selection stays with its row: with row 2 selected, the order 2 0 1 moves it to 0.
        if (selected_ && *selected_ == order[k])
            selected = k;
    }
    rows_ = std::move(rows);
    selected_ = selected;
}

std::vector<TabId> TabSet::allBut(std::optional<TabId> keep) const {
    std::vector<TabId> out;
    for (const TabRow& row : rows_) {
        if (!keep || row.id != *keep)
            out.push_back(row.id);
    }
    return out;
}

std::vector<TabId> TabSet::leftOf(TabId id) const {
    const int index = indexOf(id);
    std::vector<TabId> out;
    for (int i = 0; i < index; ++i)
        out.push_back(rows_[i].id);
    return out;
}

std::vector<TabId> TabSet::rightOf(TabId id) const {
    const int index = indexOf(id);
    std::vector<TabId> out;
    // Without this test an unknown id, at -1, would start the loop at 0 and return every tab.
    if (index < 0)
        return out;
    for (int i = index + 1; i < size(); ++i)
        out.push_back(rows_[i].id);
    return out;
}

}  // namespace ferulo::frame

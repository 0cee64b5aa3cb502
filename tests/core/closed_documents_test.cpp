/*
 * Pins how closed documents are recorded, shown and sorted. A fixture fixes the time zone for each
 * test, then rows go in through add, and the tests read them back as cell text or as an order of
 * row indexes. Sorting yields indexes into the closing order.
 */
#include "core/panes/closed_documents.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace ferulo::panes {
namespace {

// Dates are local time; the tests pin the time zone.
class ClosedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* tz = getenv("TZ"))
            savedTz_ = tz;
        // POSIX counts offsets westward, so JST-9 means nine hours ahead of UTC.
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override {
        // An unset TZ is kept apart from an empty one, so each is restored as it was.
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::optional<std::string> savedTz_;
};

// 2024-03-05 07:08:09 in Tokyo.
constexpr std::time_t kMorning = 1709590089;

TEST_F(ClosedDocumentsTest, DateIsLocalYearToSecond) {
    EXPECT_EQ(FormatClosingTime(kMorning), "2024/03/05 07:08:09");
    EXPECT_EQ(FormatClosingTime(kMorning + 12 * 3600), "2024/03/05 19:08:09");
}

TEST_F(ClosedDocumentsTest, RowsAreNumberedInClosingOrder) {
    ClosedDocuments closed;
    closed.add("一つ目", "http://a/", kMorning);
    closed.add("二つ目", "http://b/", kMorning + 1);
    const ClosedDocument& third = closed.add("三つ目", "http://c/", kMorning + 2);
    EXPECT_EQ(third.number, 3);
    EXPECT_EQ(third.url, "http://c/");
    ASSERT_EQ(closed.rows().size(), 3u);
    std::vector<std::string> numbers;
    for (const ClosedDocument& row : closed.rows())
        numbers.push_back(ClosedDocuments::CellText(row, 0));
    EXPECT_EQ(numbers, (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(ClosedDocuments::CellText(closed.rows()[1], 1), "2024/03/05 07:08:10");
    EXPECT_EQ(ClosedDocuments::CellText(closed.rows()[1], 2), "二つ目");
}

struct SortCase {
    int column;
    bool descending;
    std::vector<int> order;
};

TEST_F(ClosedDocumentsTest, SortsByCellBytesKeepingEqualRowsInOrder) {
    ClosedDocuments closed;
    // In code page 932 "Ａ" (82 60) comes before "亜" (88 9F); in UTF-8 it comes after.
    closed.add("亜", "http://b/", kMorning + 60);
    closed.add("Ａ", "http://a/", kMorning);
    closed.add("same", "http://c/", kMorning + 3600 * 24 * 40);
    closed.add("same", "http://a/", kMorning + 1);
    const SortCase cases[] = {
        {0, true, {3, 2, 1, 0}}, {1, false, {1, 3, 0, 2}}, {2, false, {2, 3, 1, 0}},
        {2, true, {0, 1, 2, 3}}, {3, false, {1, 3, 0, 2}}, {3, true, {2, 0, 1, 3}},
        {7, true, {0, 1, 2, 3}},
    };
    for (const SortCase& c : cases) {
        EXPECT_EQ(closed.sortedOrder(c.column, c.descending), c.order)
            << "column " << c.column << (c.descending ? " descending" : " ascending");
    }
}

}  // namespace
}  // namespace ferulo::panes

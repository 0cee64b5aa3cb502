/*
 * Checks how tab records become the rows of a document list: the column layout, the text of each
 * cell, the sort order and the detail text of one document. A bit mask of details decides which of
 * the columns from 15 on have a width, and whether the user agent is given out. Sorting doesn't
 * use the cell texts but separate keys taken from the record, and it returns row indexes instead
 * of moving the records. Column numbers are shared by the layout, cells, keys and sorting, so
 * inserting a column shifts the expectations in nearly every test here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/panes/document_rows.h"

using ferulo::panes::ColumnAlign;
using ferulo::panes::DocDetailText;
using ferulo::panes::DocumentCellText;
using ferulo::panes::DocumentColumns;
using ferulo::panes::DocumentSortKey;
using ferulo::panes::IsStateColumn;
using ferulo::panes::kDocumentColumnCount;
using ferulo::panes::SortedOrder;
using ferulo::tab::TabState;

namespace {

// Holds the five bits that show a column, 0x40, 0x10, 0x04, 0x02 and 0x01, along with two more
// that the cases below tie to no column.
constexpr int kAllDetails = 0x7F;

// The result points into the given vector, which must outlive it and must not grow meanwhile, or
// the pointers dangle.
std::vector<const TabState*> Pointers(const std::vector<TabState>& tabs) {
    std::vector<const TabState*> out;
    for (const TabState& tab : tabs)
        out.push_back(&tab);
    return out;
}

}  // namespace

TEST(DocumentRows, ColumnsAndDetailWidths) {
    const auto plain = DocumentColumns(0);
    const auto all = DocumentColumns(kAllDetails);
    ASSERT_EQ(plain.size(), static_cast<size_t>(kDocumentColumnCount));
    ASSERT_EQ(all.size(), static_cast<size_t>(kDocumentColumnCount));

    EXPECT_STREQ(plain[0].header, "No.");
    EXPECT_EQ(plain[0].align, ColumnAlign::Right);
    EXPECT_EQ(plain[0].width, 35);
    EXPECT_STREQ(plain[3].header, "ドメインロック");
    EXPECT_EQ(plain[3].align, ColumnAlign::Center);
    EXPECT_STREQ(plain[5].header, "URL");
    EXPECT_EQ(plain[5].width, 250);
    EXPECT_STREQ(plain[14].header, "DLG抑止");
    EXPECT_EQ(plain[18].align, ColumnAlign::Right);

    const int detailWidths[] = {250, 200, 100, 70, 150};
    // A hidden detail column stays in the list with width 0, so the column numbers are the same
    // for every mask.
    for (int column = 15; column < kDocumentColumnCount; ++column) {
        EXPECT_EQ(plain[column].width, 0) << column;
        EXPECT_EQ(all[column].width, detailWidths[column - 15]) << column;
    }
    // The mask must not touch the columns in front of the details.
    for (int column = 0; column < 15; ++column)
        EXPECT_EQ(plain[column].width, all[column].width) << column;
}

TEST(DocumentRows, EachDetailBitShowsItsOwnColumn) {
    // The bits don't follow the column order: 0x40 belongs to column 15, the first detail, while
    // 0x01 belongs to column 17.
    const struct {
        int bit;
        int column;
    } cases[] = {{0x40, 15}, {0x04, 16}, {0x01, 17}, {0x10, 18}, {0x02, 19}};
    for (const auto& c : cases) {
        const auto columns = DocumentColumns(c.bit);
        for (int column = 15; column < kDocumentColumnCount; ++column)
            EXPECT_EQ(columns[column].width != 0, column == c.column) << c.bit << " " << column;
    }
}

TEST(DocumentRows, StateColumns) {
    for (int column = 0; column < kDocumentColumnCount; ++column) {
        // These are the columns whose cells show a state, including the reload countdown in column
        // 1; the number, the title, the URL and the details are plain text.
        const bool expected = (column >= 1 && column <= 3) || (column >= 6 && column <= 14);
        EXPECT_EQ(IsStateColumn(column), expected) << column;
    }
}

TEST(DocumentRows, FlagCellsFollowTheFlagTable) {
    struct Case {
        int column;
        int flag;
        const char* whenSet;
        const char* whenClear;
    };
    // Columns 9 to 12 are inverted: their flags switch something off, so a set bit shows "－" and a
    // clear one "○". With 0x80 set, column 9 reads "－".
    const Case cases[] = {
        {6, 0x10, "○", "－"},   {7, 0x40, "○", "－"},    {8, 0x20, "○", "－"},
        {9, 0x80, "－", "○"},   {10, 0x100, "－", "○"},  {11, 0x200, "－", "○"},
        {12, 0x400, "－", "○"}, {13, 0x4000, "○", "－"}, {14, 0x40000000, "○", "－"},
    };
    for (const Case& c : cases) {
        // A new record has none of these flags set, so each cell starts with its text for a clear
        // flag, which is "○" in columns 9 to 12.
        TabState tab;
        EXPECT_EQ(DocumentCellText(tab, c.column, 0, ""), c.whenClear) << c.column;
        // Only the column's own flag counts: every other bit set changes nothing.
        tab.dlControlFlags = ~c.flag;
        EXPECT_EQ(DocumentCellText(tab, c.column, 0, ""), c.whenClear) << c.column;
        tab.dlControlFlags = c.flag;
        EXPECT_EQ(DocumentCellText(tab, c.column, 0, ""), c.whenSet) << c.column;
    }
}

TEST(DocumentRows, StateAndTextCells) {
    TabState tab;
    tab.listNumber = 7;
    tab.reloadCountdown = 42;
    tab.title = "見出し";
    tab.url = "http://a.example/";
    tab.referrer = "http://r.example/";
    tab.domain = "a.example";
    tab.ipAddress = "192.0.2.1";
    tab.fileSize = "1234";

    EXPECT_EQ(DocumentCellText(tab, 0, 0, ""), "07");
    EXPECT_EQ(DocumentCellText(tab, 1, 0, ""), "－") << "countdown only while auto reload runs";
    EXPECT_EQ(DocumentCellText(tab, 2, 0, ""), "－");
    EXPECT_EQ(DocumentCellText(tab, 3, 0, ""), "－");
    // The same record is read again with the three switches on, so the differences from the lines
    // above come from the switches alone; the countdown was 42 all along.
    tab.autoReload = tab.navigateLock = tab.domainLock = true;
    EXPECT_EQ(DocumentCellText(tab, 1, 0, ""), "42");
    EXPECT_EQ(DocumentCellText(tab, 2, 0, ""), "○");
    EXPECT_EQ(DocumentCellText(tab, 3, 0, ""), "○");

    EXPECT_EQ(DocumentCellText(tab, 4, 0, ""), "見出し");
    EXPECT_EQ(DocumentCellText(tab, 5, 0, ""), tab.url);
    EXPECT_EQ(DocumentCellText(tab, 15, 0, ""), tab.referrer);
    EXPECT_EQ(DocumentCellText(tab, 16, 0, ""), tab.domain);
    EXPECT_EQ(DocumentCellText(tab, 17, 0, ""), tab.ipAddress);
    EXPECT_EQ(DocumentCellText(tab, 18, 0, ""), tab.fileSize);
    // The user agent is an argument and not part of the record, and its cell stays empty until bit
    // 0x02 is in the mask.
    EXPECT_EQ(DocumentCellText(tab, 19, 0, "Agent/1"), "");
    EXPECT_EQ(DocumentCellText(tab, 19, 0x02, "Agent/1"), "Agent/1");

    // Two digits are a minimum width, so 7 becomes "07" but 123 is not cut.
    tab.listNumber = 123;
    EXPECT_EQ(DocumentCellText(tab, 0, 0, ""), "123");
}

TEST(DocumentRows, SortKeysComeFromTheRecord) {
    TabState tab;
    tab.listNumber = 5;
    tab.reloadCountdown = 30;  // not shown while auto reload is off, still the key
    tab.navigateLock = true;
    // The key tells whether the cell would show "○", not whether the bit is set: 0x80 is set and
    // gives column 9 the key "0", while the clear 0x100 gives column 10 a "1".
    tab.dlControlFlags = 0x10 | 0x80;  // images on, scripts off
    EXPECT_EQ(DocumentSortKey(tab, 0), "5") << "the number, not its \"%02d\" text";
    EXPECT_EQ(DocumentSortKey(tab, 1), "30");
    EXPECT_EQ(DocumentSortKey(tab, 2), "1");
    EXPECT_EQ(DocumentSortKey(tab, 3), "0");
    EXPECT_EQ(DocumentSortKey(tab, 6), "1");
    EXPECT_EQ(DocumentSortKey(tab, 7), "0");
    EXPECT_EQ(DocumentSortKey(tab, 9), "0");
    EXPECT_EQ(DocumentSortKey(tab, 10), "1");
}

// Keys are compared as text from the first byte on, so "10" comes before "2". Padding or a numeric
// comparison would change the order that is expected here.
TEST(DocumentRows, NumbersSortAsByteStrings) {
    std::vector<TabState> tabs(3);
    tabs[0].listNumber = 9;
    tabs[1].listNumber = 10;
    tabs[2].listNumber = 2;
    const auto rows = Pointers(tabs);
    EXPECT_EQ(SortedOrder(rows, 0, false), (std::vector<int>{1, 2, 0})) << "10 < 2 < 9";
    EXPECT_EQ(SortedOrder(rows, 0, true), (std::vector<int>{0, 2, 1}));
}

TEST(DocumentRows, TextsSortInCodePage932Order) {
    // Code page 932 puts the long vowel mark (81 5B) before the full-width "Ａ" (82 60), katakana
    // (83 41), kanji (88 9F) and half-width katakana (B1); UTF-8 would give another order. A
    // character without a code page 932 form sorts as "?", before the letters.
    std::vector<TabState> tabs(7);
    tabs[0].title = "ｱ";
    tabs[1].title = "亜";
    tabs[2].title = "ア";
    tabs[3].title = "Ａ";
    tabs[4].title = "ー";
    tabs[5].title = "B";
    tabs[6].title = "😀";
    const auto rows = Pointers(tabs);
    // The records were filled in reverse, so the right order is the indexes counted down: "?" is
    // 3F and "B" is 42, both below every two-byte lead used here.
    EXPECT_EQ(SortedOrder(rows, 4, false), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
}

TEST(DocumentRows, SortingIsStableBothWays) {
    std::vector<TabState> tabs(4);
    tabs[0].url = "b";
    tabs[1].url = "a";
    tabs[2].url = "b";
    tabs[3].url = "a";
    const auto rows = Pointers(tabs);
    // Rows 1 and 3 share "a", and rows 0 and 2 share "b"; each pair keeps its original order.
    EXPECT_EQ(SortedOrder(rows, 5, false), (std::vector<int>{1, 3, 0, 2}));
    // Descending order is not the ascending result reversed, which would be 2, 0, 3, 1: equal rows
    // must keep their order here too.
    EXPECT_EQ(SortedOrder(rows, 5, true), (std::vector<int>{0, 2, 1, 3}));
    // The user-agent column holds the same for every row: nothing moves.
    EXPECT_EQ(SortedOrder(rows, 19, true), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SortedOrder(rows, 19, false), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(SortedOrder({}, 0, true).empty());
}

TEST(DocumentRows, DetailTextWithEverything) {
    TabState tab;
    tab.title = "題";
    tab.url = "http://a.example/?q=1";
    tab.ipAddress = "192.0.2.1";
    tab.referrer = "http://r.example/";
    tab.domain = "a.example";
    tab.fileSize = "2048";
    // The log already carries its own labels and line ends, so it is expected in the detail text
    // as it stands, between the user agent and the cookie.
    tab.requestLog = "Browse To:\thttp://a.example/?q=1\r\nGet Data:\r\nq=1\r\n";
    tab.cookie = "a=1; b=2";
    // The cookie is split at its separators into one line per pair. Each line ends in "; ", even
    // the last, whose source has none, and an empty line closes the block.
    EXPECT_EQ(DocDetailText(tab, 0x02, "Agent/1"),
              "Title:\t題\r\n"
              "URL:\thttp://a.example/?q=1\r\n"
              "IP Address:\t192.0.2.1\r\n"
              "Referer:\thttp://r.example/\r\n"
              "Domain:\ta.example\r\n"
              "FileSize:\t2048\r\n"
              "UserAgent:\tAgent/1\r\n"
              "Browse To:\thttp://a.example/?q=1\r\nGet Data:\r\nq=1\r\n"
              "Cookie:\r\n"
              "a=1; \r\n"
              "b=2; \r\n"
              "\r\n");
}

TEST(DocumentRows, DetailTextLeavesOutEmptyValues) {
    TabState tab;
    tab.url = "http://a.example/";
    tab.domain = "a.example";
    EXPECT_EQ(DocDetailText(tab, 0, "Agent/1"), "URL:\thttp://a.example/\r\nDomain:\ta.example\r\n")
        << "no user agent without its detail";
    EXPECT_EQ(DocDetailText(tab, 0x02, ""), "URL:\thttp://a.example/\r\nDomain:\ta.example\r\n");
    // With nothing to show there are no labels either, even with every detail bit set.
    EXPECT_EQ(DocDetailText(TabState{}, kAllDetails, ""), "");
}

TEST(DocumentRows, DetailTextCookieAndLogEdges) {
    TabState tab;
    tab.cookie = "only=1";
    EXPECT_EQ(DocDetailText(tab, 0, ""), "Cookie:\r\nonly=1; \r\n\r\n");
    // The empty piece between two separators and the one after the last are dropped, so they add
    // no blank lines to the block.
    tab.cookie = "a=1; ; b=2; ";
    EXPECT_EQ(DocDetailText(tab, 0, ""), "Cookie:\r\na=1; \r\nb=2; \r\n\r\n");
    tab.cookie = "x=1";
    tab.requestLog = "Browse To:\tz";  // not ended: the cookie header still starts a line
    EXPECT_EQ(DocDetailText(tab, 0, ""), "Browse To:\tz\r\nCookie:\r\nx=1; \r\n\r\n");
}

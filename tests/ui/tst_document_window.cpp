// The Document window: its list of open tabs, the details dialog, the sheet tabs and the bar.
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <deque>

#include "core/app/app_settings.h"
#include "core/tab/tab_state.h"
#include "support/event_wait.h"
#include "ui/panes/dlg_doc_detail.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/panes/sheet_tab_strip.h"

using ferulo::app::AppSettings;
using ferulo::tab::TabState;
using ferulo::ui::CDlgDocDetail;
using ferulo::ui::CDlgDocument;
using ferulo::ui::CDocumentBar;
using ferulo::ui::CSheetTabStrip;

namespace {

// Tabs numbered from 1, as the tab set numbers them; addresses stay put.
std::deque<TabState> MakeTabs(int count) {
    // The pages under test keep pointers to these elements, and a deque hands its elements over
    // when it is returned by value, so &tabs[i] stays good for as long as the caller's deque
    // lives.
    std::deque<TabState> tabs(count);
    for (int i = 0; i < count; ++i) {
        tabs[i].listNumber = i + 1;
        tabs[i].title = "Page " + std::to_string(i + 1);
        tabs[i].url = "http://site" + std::to_string(i + 1) + ".test/";
    }
    return tabs;
}

// Reads the order from the page's own tab pointers rather than from cell text, so a wrong order
// and a wrong cell fail in different checks.
QList<int> Numbers(const CDlgDocument& page) {
    QList<int> numbers;
    for (const TabState* tab : page.rowOrder()) {
        numbers.append(tab->listNumber);
    }
    return numbers;
}

// visualItemRect answers in viewport coordinates and follows the scroll position, so the point has
// to be sent to list->viewport() and is outdated once the list scrolls or its rows move.
QPoint RowCentre(const CDlgDocument& page, int row) {
    const QTreeWidget* list = page.list();
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// A strip of nine 8x8 pictures, each a plain colour with its top-left pixel transparent.
QColor PieceColour(int i) {
    // Hues run from 0 for piece 0 to 320 for piece 8, which keeps the nine colours apart. A tenth
    // piece would ask for hue 360, outside the 0 to 359 that fromHsv accepts.
    return QColor::fromHsv(i * 40, 200, 200);
}

bool WritePictureStrip(const QString& profile) {
    // RGB32 carries no alpha, so a transparent corner in the finished icon can only come from the
    // page treating the corner colour as a key. No piece has that colour by accident: their
    // strongest channel is 200, not 128.
    QImage strip(72, 8, QImage::Format_RGB32);
    for (int i = 0; i < 9; ++i) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool corner = x == 0 && y == 0;
                strip.setPixelColor(i * 8 + x, y, corner ? QColor(0, 128, 128) : PieceColour(i));
            }
        }
    }
    // The page looks for its pictures under Res in the profile folder it is given, so the folder
    // must exist before the save; a failed mkpath skips the save and returns false.
    return QDir(profile).mkpath("Res") && strip.save(profile + "/Res/progress_status.bmp", "BMP");
}

}  // namespace

// Drives the window's widgets with real mouse and key events and reads the result back through the
// page's accessors and signals. The profile folder with its picture strip is made once and shared,
// while settings_ is reset before each test. Tests change settings_ before they build a page, and
// declare their tabs before the page so that the page, which points at them, is destroyed first.
class TestDocumentWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir profile_;
    AppSettings settings_;

    // A shown page holding `tabs`, in order.
    std::unique_ptr<CDlgDocument> shownPage(std::deque<TabState>& tabs, QSize size = {700, 300}) {
        auto page = std::make_unique<CDlgDocument>(profile_.path(), settings_);
        for (int i = 0; i < int(tabs.size()); ++i) {
            page->addRow(&tabs[i], i);
        }
        page->resize(size);
        page->show();
        // Mouse positions depend on the final layout, so the page has to be on screen before a
        // test asks for row or header rectangles.
        if (!QTest::qWaitForWindowExposed(page.get())) {
            return nullptr;
        }
        return page;
    }

    void clickHeader(CDlgDocument& page, int column) {
        QHeaderView* header = page.list()->header();
        // Aims at the middle of the section, since its edges are resize handles.
        // sectionViewportPosition allows for horizontal scrolling, but the column must still be
        // inside the visible part of the header.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() {
        // QSignalSpy can only record arguments whose type is known to the meta-type system, and
        // the tests read tab pointers out of rowActivated, contextMenuRequested and
        // closeRequested.
        qRegisterMetaType<const TabState*>();
        QVERIFY(profile_.isValid());
        QVERIFY(WritePictureStrip(profile_.path()));
    }

    // Qt Test runs this before each test function, so switches and mouse actions set by one test
    // don't reach the next.
    void init() { settings_ = AppSettings(); }

    void addsRowsWhereTheTabSetPutsThem() {
        auto tabs = MakeTabs(4);
        CDlgDocument page(profile_.path(), settings_);
        // index given, expected numbers afterwards; out-of-range indexes land at the ends
        const struct {
            int tab;
            int index;
            QList<int> numbers;
        } steps[] = {
            {0, 0, {1}},
            {1, 0, {2, 1}},
            {2, 1, {2, 3, 1}},
            {3, 99, {2, 3, 1, 4}},
        };
        // The steps build on one page, so each expectation includes the rows before it: tab 3
        // given index 1 lands between 2 and 1, and tab 4 given index 99 goes to the end as the
        // fourth row.
        for (const auto& step : steps) {
            page.addRow(&tabs[step.tab], step.index);
            QCOMPARE(Numbers(page), step.numbers);
        }
        // A second add is ignored even though it names another index: tab 1 stays third instead of
        // moving to the front or appearing twice.
        page.addRow(&tabs[0], 0);  // already has a row
        QCOMPARE(Numbers(page), QList<int>({2, 3, 1, 4}));

        // Row 1 now holds tab 3. Its number is padded to two digits, and a row that has had no
        // setPicture call starts with kPictureNew.
        QCOMPARE(page.cellText(1, 0), QString("03"));
        QCOMPARE(page.cellText(1, 4), QString("Page 3"));
        QCOMPARE(page.cellText(1, 5), QString("http://site3.test/"));
        QCOMPARE(page.pictureOf(&tabs[2]), int(CDlgDocument::kPictureNew));

        page.removeRow(&tabs[1]);
        QCOMPARE(Numbers(page), QList<int>({3, 1, 4}));
    }

    // A list opened front first puts its other rows before the selected one.
    void rowsBeforeTheSelectedOneKeepItInView() {
        auto tabs = MakeTabs(40);
        // Copies tab 40 into a deque of its own. The selected row therefore belongs to &front[0],
        // and tabs[39] never gets a row.
        std::deque<TabState> front(tabs.end() - 1, tabs.end());
        auto page = shownPage(front, {500, 200});
        QVERIFY(page);
        page->selectRow(&front[0]);
        // At step i there are already i rows ahead of the selected one, so index i inserts
        // directly before it and pushes it down by one each time.
        for (int i = 0; i < 39; ++i)
            page->addRow(&tabs[i], i);
        QTreeWidget* list = page->list();
        QCOMPARE(page->rowOrder().size(), 40);
        QCOMPARE(page->rowOrder().last(), &front[0]);
        // The rectangle is relative to the viewport, so a top below 0 or a bottom at or past its
        // height would mean the row is cut off or scrolled away. Forty rows don't fit in a page
        // 200 pixels high, so the page has to scroll to pass this.
        const QRect shown = list->visualItemRect(list->currentItem());
        QVERIFY(shown.top() >= 0 && shown.bottom() < list->viewport()->height());
    }

    void ignoresTabsWithoutARow() {
        auto tabs = MakeTabs(3);
        CDlgDocument page(profile_.path(), settings_);
        page.addRow(&tabs[0], 0);
        page.addRow(&tabs[1], 1);
        // Selects a known row first, so that a call for the stranger which cleared or moved the
        // selection would show up in the checks below.
        page.selectRow(&tabs[0]);
        TabState& stranger = tabs[2];
        stranger.title = "changed";

        page.refreshRow(&stranger);
        page.setPicture(&stranger, 1);
        page.selectRow(&stranger);
        page.removeRow(&stranger);
        page.removeRow(nullptr);
        // There are only rows 0 and 1, so target 5 is out of range. Unlike the index of addRow it
        // is not pulled in to the end; the move is dropped and the order stays 1, 2.
        page.moveRow(0, 5);

        QCOMPARE(Numbers(page), QList<int>({1, 2}));
        // -1 is the answer for a tab that has no row, and the earlier setPicture call for it has
        // left nothing behind.
        QCOMPARE(page.pictureOf(&stranger), -1);
        QCOMPARE(page.list()->selectedItems().size(), 1);
        QCOMPARE(page.list()->selectedItems().front()->text(4), QString("Page 1"));
    }

    void refreshWritesTheRowsCells() {
        // Columns 15 to 19 are hidden or shown according to these bits when the page is built, so
        // they are set before the constructor runs.
        settings_.wDocListViewState = 0x7F;
        auto tabs = MakeTabs(1);
        TabState& tab = tabs[0];
        tab.autoReload = true;
        tab.reloadCountdown = 42;
        tab.navigateLock = true;
        tab.title = "日本語のタイトル";
        tab.referrer = "http://from.test/";
        tab.domain = "site1.test";
        tab.ipAddress = "127.0.0.2";
        tab.fileSize = "1234";
        tab.dlControlFlags = 0x10 | 0x80 | 0x4000;
        CDlgDocument page(profile_.path(), settings_);
        page.setUserAgent("FeruloTest/1.0");
        page.addRow(&tab, 0);
        page.refreshRow(&tab);

        // clang-format off
        const QStringList expected = {
            "01", "42", "○", "－",                       // number, countdown, locks
            "日本語のタイトル", "http://site1.test/",     // title, URL
            "○", "－", "－", "－", "○", "○", "○", "○", "－",  // content switches
            "http://from.test/", "site1.test", "127.0.0.2", "1234", "FeruloTest/1.0",
        };
        // clang-format on
        for (int column = 0; column < expected.size(); ++column) {
            // The position in the expected list is the column number, so a new column in the page
            // needs its entry at the same place here.
            QCOMPARE(page.cellText(0, column), expected[column]);
        }

        // The flag columns are as wide as their marks, not as their headers.
        const QFontMetrics metrics(page.list()->header()->font());
        // The width must lie between one mark and the header text: wide enough to read the flag,
        // but not stretched by the much longer header.
        QVERIFY(page.list()->columnWidth(3) < metrics.horizontalAdvance("ドメインロック"));
        QVERIFY(page.list()->columnWidth(3) >= metrics.horizontalAdvance("○"));

        // The user agent belongs to the page and is written into column 19 of the existing row at
        // once. The title belongs to the tab, and its cell stays as it was until refreshRow copies
        // it again.
        tab.title = "later";
        page.setUserAgent("Other/2.0");
        QCOMPARE(page.cellText(0, 19), QString("Other/2.0"));
        QCOMPARE(page.cellText(0, 4), QString("日本語のタイトル"));  // until the next refresh
    }

    void detailColumnsFollowTheSwitchesAtCreation() {
        const int widths[] = {250, 200, 100, 70, 150};  // columns 15 to 19, every detail on
        for (const int state : {0, 0x7F}) {
            settings_.wDocListViewState = state;
            CDlgDocument page(profile_.path(), settings_);
            // Flips the setting to its opposite, 0 to 0x7F and 0x7F to 0, so a page that read it
            // again after construction would show exactly the wrong columns.
            settings_.wDocListViewState = state ^ 0x7F;  // later changes wait for a new page
            for (int column = 15; column < 20; ++column) {
                QCOMPARE(page.list()->isColumnHidden(column), state == 0);
                // A hidden section reports a width of 0, so the widths can only be compared while
                // the columns are shown.
                if (state != 0) {
                    QCOMPARE(page.list()->columnWidth(column), widths[column - 15]);
                }
            }
            QCOMPARE(page.list()->headerItem()->text(17), QString("IP Address"));
        }
    }

    void headerClicksSortByteWiseAlternatingFromDescending() {
        auto tabs = MakeTabs(11);
        for (auto& tab : tabs) {
            // 7 and 11 share no factor, so the eleven tabs get eleven different letters and the
            // sort has no ties. Tab 2 gives 14 % 11 = 3, a 'd', and tab 11 gives 77 % 11 = 0, an
            // 'a'.
            tab.url = "http://" + std::string(1, char('a' + (tab.listNumber * 7) % 11)) + ".test/";
        }
        auto page = shownPage(tabs);
        QVERIFY(page);
        QSignalSpy reordered(page.get(), &CDlgDocument::rowsReordered);

        // Column 0 is compared as text without the padding seen in the cell: descending, "9" comes
        // first and "2" precedes "11", "10" and "1". By value, or by the padded text, 11 would
        // lead. The four clicks run descending, ascending, descending, ascending.
        const struct {
            int column;
            QList<int> numbers;
        } clicks[] = {
            {0, {9, 8, 7, 6, 5, 4, 3, 2, 11, 10, 1}},
            {0, {1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}},
            // URL letters by number: 1 h, 2 d, 3 k, 4 g, 5 c, 6 j, 7 f, 8 b, 9 i, 10 e, 11 a
            {5, {3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}},
            {5, {11, 8, 5, 2, 10, 7, 4, 1, 9, 6, 3}},
        };
        int count = 0;
        for (const auto& click : clicks) {
            clickHeader(*page, click.column);
            QCOMPARE(Numbers(*page), click.numbers);
            // One click must announce the new order exactly once, so the running count is checked
            // after each click and not just at the end.
            QCOMPARE(reordered.count(), ++count);
        }
        // The last click put URL letter a on top, which is tab 11. Its number cell shows that the
        // cells moved along with the tab pointers.
        QCOMPARE(page->cellText(0, 0), QString("11"));
    }

    void sortKeepsTheSelectionAndPictures() {
        auto tabs = MakeTabs(3);
        auto page = shownPage(tabs);
        QVERIFY(page);
        page->selectRow(&tabs[0]);
        page->setPicture(&tabs[1], 1);
        // Turns 1, 2, 3 into 3, 2, 1, which carries the selected tab from row 0 to row 2. A
        // selection kept by row position would now be on tab 3.
        clickHeader(*page, 0);
        QCOMPARE(Numbers(*page), QList<int>({3, 2, 1}));
        QCOMPARE(page->list()->selectedItems().size(), 1);
        QCOMPARE(page->list()->selectedItems().front()->text(0), QString("01"));
        // selectRow gave this row the active picture, and setPicture gave tab 2 number 1,
        // kPictureLoading. Both must travel with their tabs.
        QCOMPARE(page->pictureOf(&tabs[0]), int(CDlgDocument::kPictureActive));
        QCOMPARE(page->pictureOf(&tabs[1]), int(CDlgDocument::kPictureLoading));
    }

    void leftClickActivatesTheRow() {
        auto tabs = MakeTabs(3);
        auto page = shownPage(tabs);
        QVERIFY(page);
        QSignalSpy activated(page.get(), &CDlgDocument::rowActivated);
        QWidget* viewport = page->list()->viewport();

        QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(*page, 1));
        QCOMPARE(activated.count(), 1);
        // takeFirst also empties the spy, which is why the later checks in this test expect a
        // count of 0 and not 1.
        QCOMPARE(activated.takeFirst().at(0).value<const TabState*>(), &tabs[1]);
        QCOMPARE(page->pictureOf(&tabs[1]), int(CDlgDocument::kPictureActive));

        // Below the rows nothing is selected, so nothing is activated.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 3));
        QCOMPARE(activated.count(), 0);

        // Escape and Return leave the page and its rows alone.
        page->selectRow(&tabs[2]);
        QTest::keyClick(page->list(), Qt::Key_Return);
        QTest::keyClick(page->list(), Qt::Key_Escape);
        QVERIFY(page->isVisible());
        // This covers the selectRow call above as well: selecting a row from code emits no
        // rowActivated, only the user's click does.
        QCOMPARE(activated.count(), 0);
    }

    void draggingMovesTheRowAfterTheDropTarget() {
        // dragged row, row the pointer is released over (-1: below the rows), expected order
        const struct {
            int from;
            int over;
            QList<int> numbers;
        } drags[] = {
            {0, 2, {2, 3, 1, 4, 5}},
            {3, 0, {1, 4, 2, 3, 5}},
            {1, -1, {1, 3, 4, 5, 2}},
            {2, 4, {1, 2, 4, 5, 3}},
        };
        for (const auto& drag : drags) {
            // Each case starts from a fresh page in the order 1 to 5, so the expected lists don't
            // depend on the drags before them.
            auto tabs = MakeTabs(5);
            auto page = shownPage(tabs);
            QVERIFY(page);
            QSignalSpy reordered(page.get(), &CDlgDocument::rowsReordered);
            QSignalSpy activated(page.get(), &CDlgDocument::rowActivated);
            QWidget* viewport = page->list()->viewport();
            const QPoint start = RowCentre(*page, drag.from);
            const QPoint end = drag.over >= 0 ? RowCentre(*page, drag.over)
                                              : QPoint(start.x(), viewport->height() - 3);

            QTest::mouseClick(viewport, Qt::LeftButton, {}, start);  // selects it
            // The selecting click is a genuine activation. It is cleared so that the count of 0
            // further down speaks for the drag alone.
            activated.clear();
            // The click also set the active picture. Replacing it with another one makes it
            // visible if the move rebuilt the row or activated it again.
            page->setPicture(&tabs[drag.from], CDlgDocument::kPictureLoaded);
            QTest::mousePress(viewport, Qt::LeftButton, {}, start);
            // A press only becomes a drag once the pointer has moved some way; 12 pixels is above
            // Qt's usual start distance of 10. The next move then goes to the drop point.
            QTest::mouseMove(viewport, start + QPoint(0, 12));
            QTest::mouseMove(viewport, end);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

            QCOMPARE(Numbers(*page), drag.numbers);
            QCOMPARE(reordered.count(), 1);
            QCOMPARE(activated.count(), 0);
            // The row number changed with the drop, so the row is looked up again by its tab
            // before its selection and cells are checked.
            const int moved = page->rowOrder().indexOf(&tabs[drag.from]);
            QVERIFY(page->list()->topLevelItem(moved)->isSelected());
            QCOMPARE(page->pictureOf(&tabs[drag.from]), int(CDlgDocument::kPictureLoaded));
            QCOMPARE(page->cellText(moved, 4), QString::fromStdString(tabs[drag.from].title));
        }
    }

    void draggingAboveTheListScrollsItUp() {
        auto tabs = MakeTabs(40);
        auto page = shownPage(tabs, {500, 200});
        QVERIFY(page);
        QTreeWidget* list = page->list();
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Makes sure there is room to scroll up by the three steps awaited below without running
        // into the top.
        QVERIFY(bar->value() > 10);
        const int startValue = bar->value();
        QWidget* viewport = list->viewport();
        // Picks whatever row is at half height after scrolling to the end, so the test doesn't
        // depend on the row height of the style in use.
        const QPoint start =
            RowCentre(*page, list->indexAt(QPoint(5, viewport->height() / 2)).row());
        const TabState* dragged = page->rowOrder().at(list->indexAt(start).row());

        QTest::mouseClick(viewport, Qt::LeftButton, {}, start);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start - QPoint(0, 12));
        QTest::mouseMove(viewport, QPoint(start.x(), -8));  // over the header
        // No further mouse events are sent while this waits, so the list has to go on scrolling by
        // itself as long as the pointer rests above the rows.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(bar->value() <= startValue - 3, 2000);
        // Remembers the topmost visible tab after the scrolling, because a release above the list
        // is expected to put the dragged row right after it.
        const TabState* top = page->rowOrder().at(list->indexAt(QPoint(5, 1)).row());

        // Back inside the rows the scrolling stops.
        QTest::mouseMove(viewport, QPoint(start.x(), 5));
        const int stoppedAt = bar->value();
        // Leaves time for further scroll steps; the bar must be where it was when the pointer came
        // back inside.
        ferulo::test::Pause(350);
        QCOMPARE(bar->value(), stoppedAt);
        // Goes above the rows again and releases at once, so that the list has no time to scroll
        // to a different top row.
        QTest::mouseMove(viewport, QPoint(start.x(), -8));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(start.x(), -8));

        const QList<const TabState*> order = page->rowOrder();
        // Has to come before the next check: with the dragged row at index 0 or missing, the
        // lookup of its predecessor would be out of range.
        QVERIFY(order.indexOf(dragged) > 0);
        QCOMPARE(order.at(order.indexOf(dragged) - 1), top);
        QCOMPARE(order.size(), 40);
    }

    void mouseActionsFollowTheSettings() {
        // Both settings use the same numbers: 0 does nothing, 1 opens the menu, 2 the details, 3
        // reloads and 4 closes.
        enum Expect { kNothing, kMenu, kDetails, kReload, kClose };
        const struct {
            bool doubleClick;
            int action;
            Expect expect;
        } cases[] = {
            {false, 0, kNothing}, {false, 1, kMenu},   {false, 2, kDetails}, {false, 3, kReload},
            {false, 4, kClose},   {true, 0, kNothing}, {true, 1, kMenu},     {true, 2, kDetails},
            {true, 3, kReload},   {true, 4, kClose},
        };
        for (const auto& c : cases) {
            auto tabs = MakeTabs(3);
            // The gesture not under test is set to 0, so an action seen below can only come from
            // the one that is.
            settings_.bDocmouseR = c.doubleClick ? 0 : c.action;
            settings_.bDocmouseDC = c.doubleClick ? c.action : 0;
            auto page = shownPage(tabs);
            QVERIFY(page);
            // Row 0 is selected but row 2 is clicked, so the tab passed along with the menu and
            // close signals shows whether the page used the row under the pointer.
            page->selectRow(&tabs[0]);  // the active tab
            QSignalSpy menu(page.get(), &CDlgDocument::contextMenuRequested);
            QSignalSpy reload(page.get(), &CDlgDocument::reloadActiveRequested);
            QSignalSpy close(page.get(), &CDlgDocument::closeRequested);
            QWidget* viewport = page->list()->viewport();
            const QPoint at = RowCentre(*page, 2);
            if (c.doubleClick) {
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(viewport, Qt::RightButton, {}, at);
            }

            // All four outcomes are checked in each case, so an action that happens in addition to
            // the expected one fails too. detailDialog() is null until details have been opened.
            QCOMPARE(menu.count(), c.expect == kMenu ? 1 : 0);
            QCOMPARE(reload.count(), c.expect == kReload ? 1 : 0);
            QCOMPARE(close.count(), c.expect == kClose ? 1 : 0);
            QCOMPARE(page->detailDialog() != nullptr, c.expect == kDetails);
            if (c.expect == kMenu) {
                QCOMPARE(menu.first().at(0).value<const TabState*>(), &tabs[2]);
                // The signal carries screen coordinates, while the click was given in viewport
                // coordinates.
                QCOMPARE(menu.first().at(1).toPoint(), viewport->mapToGlobal(at));
            }
            if (c.expect == kClose) {
                QCOMPARE(close.first().at(0).value<const TabState*>(), &tabs[2]);
            }
            if (c.expect == kDetails) {
                QVERIFY(page->detailDialog()->text().startsWith("Title:\tPage 3\n"));
            }
        }
    }

    void actionsNeedASelectedRow() {
        settings_.bDocmouseR = 4;
        auto tabs = MakeTabs(2);
        auto page = shownPage(tabs);
        QVERIFY(page);
        QSignalSpy close(page.get(), &CDlgDocument::closeRequested);
        QWidget* viewport = page->list()->viewport();
        // With two rows in a page 300 pixels high this point is below them, and nothing was
        // selected beforehand, so the close action has no tab to work on.
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, viewport->height() - 3));
        QCOMPARE(close.count(), 0);
    }

    void detailsDialogHoldsASnapshotScrolledToTheEnd() {
        settings_.bDocmouseDC = 2;
        settings_.wDocListViewState = 0x02;  // UserAgent
        auto tabs = MakeTabs(1);
        TabState& tab = tabs[0];
        tab.domain = "site1.test";
        // The expected text further down has plain \n where this has \r\n. The cookie is split at
        // its separator, so "a=1; b=2" becomes the lines "a=1; " and "b=2; ", followed by an empty
        // line.
        tab.requestLog = "GET http://site1.test/\r\nAccept: */*\r\n";
        tab.cookie = "a=1; b=2";
        auto page = shownPage(tabs);
        QVERIFY(page);
        page->setUserAgent("FeruloTest/1.0");
        QWidget* viewport = page->list()->viewport();

        QTest::mouseDClick(viewport, Qt::LeftButton, {}, RowCentre(*page, 0));
        // A QPointer turns null when its dialog is destroyed, which lets the test tell a hidden
        // dialog from a deleted one without touching freed memory.
        QPointer<CDlgDocDetail> first = page->detailDialog();
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first.data()));
        QCOMPARE(first->windowTitle(), QString("詳細情報"));
        QCOMPARE(first->text(), QString("Title:\tPage 1\n"
                                        "URL:\thttp://site1.test/\n"
                                        "Domain:\tsite1.test\n"
                                        "UserAgent:\tFeruloTest/1.0\n"
                                        "GET http://site1.test/\n"
                                        "Accept: */*\n"
                                        "Cookie:\n"
                                        "a=1; \n"
                                        "b=2; \n"
                                        "\n"));
        QVERIFY(first->editor()->isReadOnly());
        QVERIFY(first->editor()->textCursor().atEnd());
        // Being modeless it leaves the page usable, which the second double click below relies on.
        QVERIFY(!first->isModal());

        // The text was composed when the dialog opened; a later change of the tab shows only in a
        // newly opened one.
        tab.title = "Changed";
        QVERIFY(first->text().startsWith("Title:\tPage 1\n"));

        // A second one replaces the first.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, RowCentre(*page, 0));
        QVERIFY(first.isNull());
        QVERIFY(page->detailDialog()->text().startsWith("Title:\tChanged\n"));

        // OK hides it, it is not destroyed.
        QPointer<CDlgDocDetail> second = page->detailDialog();
        second->accept();
        QVERIFY(second && !second->isVisible());

        // Destroying the page takes the hidden dialog with it, so nothing else may delete it or
        // keep a plain pointer to it.
        page.reset();
        QVERIFY(second.isNull());
    }

    void rowPicturesAreCutFromTheProfileStrip() {
        auto tabs = MakeTabs(1);
        CDlgDocument page(profile_.path(), settings_);
        page.addRow(&tabs[0], 0);
        for (int picture = 0; picture < 9; ++picture) {
            page.setPicture(&tabs[0], picture);
            QCOMPARE(page.pictureOf(&tabs[0]), picture);
            const QImage image = page.list()->topLevelItem(0)->icon(0).pixmap(8, 8).toImage();
            QCOMPARE(image.size(), QSize(8, 8));
            // The middle pixel tells which piece of the strip was cut out, and the corner pixel
            // tests that the key colour became transparent.
            QCOMPARE(image.pixel(4, 4), PieceColour(picture).rgb());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
        page.setPicture(&tabs[0], 11);  // past the last picture the program knows
        // The strip holds pieces 0 to 8, so 11 is brought down to 8 and pictureOf reports the
        // adjusted number.
        QCOMPARE(page.pictureOf(&tabs[0]), 8);

        QTemporaryDir bare;
        CDlgDocument withoutStrip(bare.path(), settings_);
        withoutStrip.addRow(&tabs[0], 0);
        withoutStrip.setPicture(&tabs[0], 4);
        // The picture number is kept even when there is no strip to cut an icon from; only the
        // icon stays null.
        QCOMPARE(withoutStrip.pictureOf(&tabs[0]), 4);
        QVERIFY(withoutStrip.list()->topLevelItem(0)->icon(0).isNull());
    }

    void deliveredPicturesAreElevenDistinctMarks() {
        // This test looks at the picture file that is shipped, not at the strip made in
        // initTestCase, so the environment has to say where it is.
        const QString shared = qEnvironmentVariable("FERULO_SHARE_DIR");
        QVERIFY2(!shared.isEmpty(), "FERULO_SHARE_DIR is not set");
        const QImage strip(shared + "/Res/progress_status.bmp");
        QVERIFY(!strip.isNull());
        QCOMPARE(strip.size(), QSize(88, 8));

        CDlgDocument page(shared, settings_);
        QList<QImage> pictures;
        for (int i = 0; i < 11; ++i) {
            const QImage picture = page.pictureIcon(i).pixmap(8, 8).toImage();
            int opaque = 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    opaque += qAlpha(picture.pixel(x, y)) == 255;
                }
            }
            // Of the 64 pixels at least 12 must be opaque, so the mark can be seen, and at least
            // one must not be, so it is no solid block. The message names the picture that failed.
            QVERIFY2(opaque >= 12 && opaque < 64, qPrintable(QString::number(i)));
            QVERIFY(!pictures.contains(picture));
            pictures.append(picture);
        }
    }

    void sheetStripFindsTheLabelUnderThePointer() {
        CSheetTabStrip strip;
        strip.addLabel("ﾄﾞｷｭﾒﾝﾄ");
        strip.addLabel("閉じたﾄﾞｷｭﾒﾝﾄ履歴");
        strip.addLabel("");
        strip.resize(400, strip.sizeHint().height());
        // An empty label is replaced by "Sheet", which also gives it a width that can be clicked.
        QCOMPARE(strip.labelText(2), QString("Sheet"));
        QCOMPARE(strip.current(), 0);

        const int h = strip.height();
        const QFontMetrics metrics(strip.labelFont());
        const QRect first = strip.labelTextRect(0);
        const QRect second = strip.labelTextRect(1);
        // The scroll control takes up the first 2 * h pixels, and each label has 6 pixels of
        // padding before its text.
        QCOMPARE(first.left(), 2 * h + 6);
        QCOMPARE(first.width(), metrics.horizontalAdvance("ﾄﾞｷｭﾒﾝﾄ"));
        // The 14 pixels are the 6 after this text, a gap of 2 that belongs to no label, and the 6
        // before the next text.
        QCOMPARE(second.left(), first.left() + first.width() + 14);

        const int y = h / 2;
        // The probes sit on both sides of each edge. A label owns the pixels from 6 before its
        // text up to 5 after its last-plus-one pixel, so offsets width + 6 and width + 7 hit
        // nothing.
        const struct {
            int x;
            int label;
        } probes[] = {
            {first.left() - 7, -1},
            {first.left() - 6, 0},
            {first.center().x(), 0},
            {first.left() + first.width() + 5, 0},
            {first.left() + first.width() + 6, -1},
            {second.left() - 7, -1},
            {second.left() - 6, 1},
            {strip.labelTextRect(2).center().x(), 2},
            {h, -1},  // the scroll control
        };
        for (const auto& probe : probes) {
            QCOMPARE(strip.labelAt(QPoint(probe.x, y)), probe.label);
        }
    }

    void sheetStripClicksAndShifts() {
        CSheetTabStrip strip;
        strip.addLabel("ﾄﾞｷｭﾒﾝﾄ");
        strip.addLabel("閉じたﾄﾞｷｭﾒﾝﾄ履歴");
        strip.resize(300, strip.sizeHint().height());
        QSignalSpy changed(&strip, &CSheetTabStrip::currentChanged);

        QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.labelTextRect(1).center());
        QCOMPARE(strip.current(), 1);
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.labelTextRect(1).center());
        QCOMPARE(changed.count(), 1);  // already shown

        // The left arrow cannot move the labels right of home; the right arrow moves them left
        // until they would be gone.
        const QRect control = strip.scrollControlRect();
        const QPoint leftArrow(control.left() + 2, control.center().y());
        const QPoint rightArrow(control.right() - 2, control.center().y());
        const int home = strip.labelTextRect(0).left();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, leftArrow);
        QCOMPARE(strip.shift(), 0);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, rightArrow);
        QCOMPARE(strip.shift(), -16);
        QCOMPARE(strip.labelTextRect(0).left(), home - 16);
        // Starts at 1 for the arrow click already made; shiftLeft then returns false when another
        // step would push the labels out of sight.
        int steps = 1;
        while (strip.shiftLeft()) {
            ++steps;
        }
        // Full length of the labels with 10 pixels at each end. right() is the last pixel inside,
        // hence the + 1, and subtracting the negative shift undoes the scrolling. With a total of
        // 200 the shift would stop at -192, since 192 < 200 and 208 >= 200, after 12 steps.
        const int total = strip.labelTextRect(1).right() + 1 + 10 - (home - 10) - strip.shift();
        QVERIFY(-strip.shift() < total);
        QVERIFY(-strip.shift() + 16 >= total);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, leftArrow);
        // One click goes back by one step, which in that example means from -192 to -176. The
        // arrows never changed the current label.
        QCOMPARE(strip.shift(), -16 * (steps - 1));
        QCOMPARE(changed.count(), 1);
    }

    void barSwitchesPagesByItsSheetTabs() {
        CDocumentBar bar(profile_.path(), settings_);
        QCOMPARE(bar.windowTitle(), QString("Document"));
        QCOMPARE(bar.allowedAreas(), Qt::AllDockWidgetAreas);
        // QCOMPARE wants the same type on both sides, so the page pointer is cast to the QWidget*
        // that currentPage returns.
        QCOMPARE(bar.currentPage(), static_cast<QWidget*>(bar.documentPage()));
        QCOMPARE(bar.sheetTabs()->labelText(0), QString("ﾄﾞｷｭﾒﾝﾄ"));

        auto* later = new QWidget;
        QCOMPARE(bar.addPage(later, "閉じたﾄﾞｷｭﾒﾝﾄ履歴"), 1);
        // Adding a page returns its index but doesn't switch to it.
        QCOMPARE(bar.currentPage(), static_cast<QWidget*>(bar.documentPage()));
        bar.resize(500, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        CSheetTabStrip* strip = bar.sheetTabs();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->labelTextRect(1).center());
        QCOMPARE(bar.currentPage(), later);
        QVERIFY(!bar.documentPage()->isVisible());
        bar.showPage(0);
        // Switching from code must move the highlighted sheet tab too, or the strip and the
        // visible page would disagree.
        QCOMPARE(strip->current(), 0);
        QCOMPARE(bar.currentPage(), static_cast<QWidget*>(bar.documentPage()));
    }
};

// Supplies main() with a QApplication. The class with Q_OBJECT is defined in this .cpp, so its moc
// output has to be included after it.
QTEST_MAIN(TestDocumentWindow)
#include "tst_document_window.moc"

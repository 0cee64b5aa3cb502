// The toolbar customise dialog: adding, removing, moving, resetting and separators.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <vector>

#include "core/frame/command_table.h"
#include "ui/frame/customize_toolbar_dialog.h"

using ferulo::frame::DefaultToolbarLayout;
using ferulo::frame::kToolbarSeparator;
using ferulo::ui::CCustomizeDialog;

namespace {

// Works the customise dialog through its buttons, keys and double clicks, then compares the
// command ids in its two lists and in layout(). Parts finds the dialog's widgets by object name,
// and Ids and RowOf read the id that each list item keeps under Qt::UserRole. Each test makes its
// own dialog from a starting layout and an icon callback, left empty where pictures don't matter.
// Add, remove and move act on the current rows, so a test selects rows before it clicks.
constexpr int kSep = kToolbarSeparator;

// A vector, so that it compares directly with layout() and a test can edit its copy.
std::vector<int> Defaults() {
    const auto defaults = DefaultToolbarLayout();
    return {defaults.begin(), defaults.end()};
}

// The command ids shown by a list, top to bottom.
std::vector<int> Ids(const QListWidget* list) {
    std::vector<int> ids;
    for (int row = 0; row < list->count(); ++row)
        ids.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return ids;
}

// Gives the first match, or -1 when the id is not in the list. Separators share one id, so for
// them only the topmost is found.
int RowOf(const QListWidget* list, int id) {
    const std::vector<int> ids = Ids(list);
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Plain pointers to widgets the dialog owns, so a Parts must not outlive its dialog. A name that
// matches no child gives a null pointer.
struct Parts {
    explicit Parts(CCustomizeDialog& dialog)
        : available(dialog.findChild<QListWidget*>("availableList")),
          current(dialog.findChild<QListWidget*>("currentList")),
          add(dialog.findChild<QPushButton*>("addButton")),
          remove(dialog.findChild<QPushButton*>("removeButton")),
          up(dialog.findChild<QPushButton*>("upButton")),
          down(dialog.findChild<QPushButton*>("downButton")),
          reset(dialog.findChild<QPushButton*>("resetButton")),
          close(dialog.findChild<QPushButton*>("closeButton")) {}
    QListWidget* available;
    QListWidget* current;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* up;
    QPushButton* down;
    QPushButton* reset;
    QPushButton* close;
};

}  // namespace

class CustomizeToolbarTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSlotsWithTooltipsAndTheRestAsAvailable() {
        std::vector<int> asked;
        // The callback logs each id and always returns a real picture, so an empty icon on the
        // separator row shows that the dialog did not ask for one.
        CCustomizeDialog dialog({1014, kSep, 1013, 99999, 1014}, [&](int id) {
            asked.push_back(id);
            QPixmap picture(16, 16);
            picture.fill(Qt::red);
            return QIcon(picture);
        });
        Parts parts(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ツールバーのカスタマイズ"));
        // The unknown id and the repeated button are dropped.
        QCOMPARE(dialog.layout(), (std::vector<int>{1014, kSep, 1013}));
        QCOMPARE(parts.current->item(0)->text(), QStringLiteral("進む"));
        QCOMPARE(parts.current->item(1)->text(), QStringLiteral("区切り"));
        QVERIFY(!parts.current->item(0)->icon().isNull());
        QVERIFY(parts.current->item(1)->icon().isNull());
        QVERIFY(std::find(asked.begin(), asked.end(), kSep) == asked.end());

        // Separator entry first, then the 48 buttons not on the bar in their default order.
        const std::vector<int> available = Ids(parts.available);
        // One separator entry plus 48 buttons; with 1013 and 1014 on the bar that makes 50 buttons
        // in all.
        QCOMPARE(available.size(), size_t{49});
        QCOMPARE(available[0], kSep);
        QCOMPARE(available[1], 32790);
        QCOMPARE(available.back(), 36286);
        QCOMPARE(RowOf(parts.available, 1013), -1);
        QCOMPARE(parts.available->item(RowOf(parts.available, 32771))->text(),
                 QStringLiteral("インターネットオプション"));
    }

    void addInsertsBeforeTheSelectedSlotAndLeavesTheAvailableList() {
        CCustomizeDialog dialog({1013, 1014}, {});
        Parts parts(dialog);
        // Row 1 holds 1014, so new buttons go between 1013 and 1014.
        parts.current->setCurrentRow(1);
        parts.available->setCurrentRow(RowOf(parts.available, 1017));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        // Looked up again, because the first add took an item out of the list and the rows below
        // it moved up.
        parts.available->setCurrentRow(RowOf(parts.available, 1015));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        // Repeated adds keep their order, before the slot that stays selected.
        QCOMPARE(dialog.layout(), (std::vector<int>{1013, 1017, 1015, 1014}));
        // The selection stays on 1014, which the two inserts pushed from row 1 to row 3.
        QCOMPARE(parts.current->currentRow(), 3);
        QCOMPARE(RowOf(parts.available, 1017), -1);
        QCOMPARE(RowOf(parts.available, 1015), -1);

        // With no slot selected the button goes to the end.
        parts.current->setCurrentRow(-1);
        parts.available->setCurrentRow(RowOf(parts.available, 32790));
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{1013, 1017, 1015, 1014, 32790}));
    }

    void addingTheLastAvailableButtonLeavesTheSeparator() {
        std::vector<int> all = Defaults();
        // 36286 is the last default button, so adding it at the end gives the default layout
        // again. It must be present, as erasing end() is undefined.
        all.erase(std::find(all.begin(), all.end(), 36286));
        CCustomizeDialog dialog(all, {});
        Parts parts(dialog);
        QCOMPARE(Ids(parts.available), (std::vector<int>{kSep, 36286}));
        parts.current->setCurrentRow(-1);
        parts.available->setCurrentRow(1);
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(Ids(parts.available), (std::vector<int>{kSep}));
        // The selected row 1 is gone, so the selection falls back to the separator.
        QCOMPARE(parts.available->currentRow(), 0);
        QCOMPARE(dialog.layout(), Defaults());
    }

    void separatorsNeverRunOut() {
        CCustomizeDialog dialog({1013}, {});
        Parts parts(dialog);
        parts.current->setCurrentRow(-1);
        // Row 0 is the separator entry. It stays there and stays selected, so the second click
        // needs no new selection.
        parts.available->setCurrentRow(0);
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QTest::mouseClick(parts.add, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{1013, kSep, kSep}));
        QCOMPARE(parts.available->item(0)->text(), QStringLiteral("区切り"));

        // A removed separator is simply gone; the available list keeps its one entry.
        const int availableBefore = parts.available->count();
        parts.current->setCurrentRow(1);
        QTest::mouseClick(parts.remove, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{1013, kSep}));
        QCOMPARE(parts.available->count(), availableBefore);
    }

    void removeReturnsTheButtonToItsDefaultPlace() {
        CCustomizeDialog dialog({1014, kSep, 1016, 1013}, {});
        Parts parts(dialog);
        parts.current->setCurrentRow(0);
        QTest::mouseClick(parts.remove, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{kSep, 1016, 1013}));
        // The row stays 0 and now points to the separator that followed 1014.
        QCOMPARE(parts.current->currentRow(), 0);
        // 1014 sits between the buttons around it in the default order: 32867 | 1013 1014 1016.
        QCOMPARE(RowOf(parts.available, 1014), RowOf(parts.available, 32867) + 1);

        parts.current->setCurrentRow(2);
        QTest::mouseClick(parts.remove, Qt::LeftButton);
        QCOMPARE(parts.current->currentRow(), 1);  // the last slot gone: the one above is next
        // 1013 was removed later but lands above 1014: the default order decides, not the order of
        // removal.
        QCOMPARE(RowOf(parts.available, 1013) + 1, RowOf(parts.available, 1014));

        // Removing everything leaves nothing to remove or move.
        QTest::mouseClick(parts.remove, Qt::LeftButton);
        // No new selection is needed: the first click removes 1016 at row 1, the selection moves
        // up to row 0, and this one removes the separator.
        QTest::mouseClick(parts.remove, Qt::LeftButton);
        QCOMPARE(dialog.layout(), std::vector<int>{});
        QVERIFY(!parts.remove->isEnabled());
        QVERIFY(!parts.up->isEnabled());
        QVERIFY(!parts.down->isEnabled());
        // All 50 buttons and the one separator entry. Four slots were removed, but the separator
        // among them added no row.
        QCOMPARE(parts.available->count(), 51);
    }

    void moveUpAndDownStopAtTheEnds() {
        CCustomizeDialog dialog({1013, kSep, 1014}, {});
        Parts parts(dialog);
        parts.current->setCurrentRow(0);
        QVERIFY(!parts.up->isEnabled());
        // 1013 moves from row 0 to 1, then to 2. The selection goes with it, so the second click
        // moves the same button.
        QTest::mouseClick(parts.down, Qt::LeftButton);
        QTest::mouseClick(parts.down, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{kSep, 1014, 1013}));
        QCOMPARE(parts.current->currentRow(), 2);
        QVERIFY(!parts.down->isEnabled());
        QTest::mouseClick(parts.down, Qt::LeftButton);  // disabled: nothing happens
        QCOMPARE(dialog.layout(), (std::vector<int>{kSep, 1014, 1013}));
        QTest::mouseClick(parts.up, Qt::LeftButton);
        QCOMPARE(dialog.layout(), (std::vector<int>{kSep, 1013, 1014}));
        // 1013 is now in the middle of three slots, so it can move both ways.
        QVERIFY(parts.up->isEnabled() && parts.down->isEnabled());
    }

    void resetRestoresTheDefaultLayout() {
        // Starts far from the defaults, with two separators in a row and only two buttons, so
        // reset has to replace the whole layout.
        CCustomizeDialog dialog({36286, kSep, kSep, 1013}, {});
        Parts parts(dialog);
        QTest::mouseClick(parts.reset, Qt::LeftButton);
        QCOMPARE(dialog.layout(), Defaults());
        // Every button is on the bar again, which leaves only the separator entry.
        QCOMPARE(Ids(parts.available), (std::vector<int>{kSep}));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));  // reset does not close
    }

    void closeAcceptsAndEscapeRejects() {
        {
            CCustomizeDialog dialog({1013}, {});
            Parts parts(dialog);
            // Shown first, so that the visibility check at the end proves the click closed it.
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(parts.close, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        }
        {
            CCustomizeDialog dialog({1013}, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            // Rejected is also the result of a dialog that has not finished, so it takes the
            // visibility check below to show that Escape closed it.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!dialog.isVisible());
        }
    }

    void doubleClickAddsAndRemoves() {
        CCustomizeDialog dialog({1013}, {});
        Parts parts(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // No slot selected, so the double click adds at the end, after 1013.
        parts.current->setCurrentRow(-1);
        QListWidgetItem* home = parts.available->item(RowOf(parts.available, 1015));
        parts.available->setCurrentItem(home);
        // Scrolling comes before the rectangle is read, since it changes where the item lies in
        // the viewport.
        parts.available->scrollToItem(home);
        const QPoint homeCentre = parts.available->visualItemRect(home).center();
        // A real double click starts with a single one, which must only select: the layout below
        // has 1015 once, added by the double click.
        QTest::mouseClick(parts.available->viewport(), Qt::LeftButton, {}, homeCentre);
        QTest::mouseDClick(parts.available->viewport(), Qt::LeftButton, {}, homeCentre);
        QCOMPARE(dialog.layout(), (std::vector<int>{1013, 1015}));

        QListWidgetItem* back = parts.current->item(0);
        parts.current->setCurrentItem(back);
        const QPoint backCentre = parts.current->visualItemRect(back).center();
        QTest::mouseClick(parts.current->viewport(), Qt::LeftButton, {}, backCentre);
        QTest::mouseDClick(parts.current->viewport(), Qt::LeftButton, {}, backCentre);
        QCOMPARE(dialog.layout(), (std::vector<int>{1015}));
        // Above 0 means that 1013 is back and below the separator entry; a missing id would give
        // -1.
        QVERIFY(RowOf(parts.available, 1013) > 0);
    }
};

// Runs the private slots in the order they are declared, under a QApplication, which the widgets
// need.
QTEST_MAIN(CustomizeToolbarTest)
#include "tst_customize_toolbar.moc"

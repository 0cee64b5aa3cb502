// The top bar's bands: rows from a saved layout, the row-filling last band, and gripper drags.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/frame/band_layout.h"
#include "ui/frame/band_bar.h"

using ferulo::frame::BandEntry;
using ferulo::frame::kAddressBand;
using ferulo::frame::kAnimationBand;
using ferulo::frame::kBandBreak;
using ferulo::frame::kBandHidden;
using ferulo::frame::kGoBand;
using ferulo::frame::kToolbarBand;
using ferulo::frame::ParseBandLayout;
using ferulo::ui::CBandBar;

namespace {

// Four entries separated by @, in display order: E803 is the address band, E802 the Go button,
// E801 the animation and E800 the toolbar. The lowest bit of fStyle is the row break, so only the
// toolbar (2A1) starts a new row. The other bits match the styles the fixture passes to addBand,
// which lets the text round-trip unchanged.
constexpr char kDefaultLayout[] =
    "wID=E803,cx=634,fStyle=00000020@wID=E802,cx=65,fStyle=000002A0@"
    "wID=E801,cx=47,fStyle=00000022@wID=E800,cx=825,fStyle=000002A1";
constexpr int kBarWidth = 1200;

// A bar with the four bands of the main window, laid out by the default text.
struct Fixture {
    // The tests compare x() and geometry() of the content widgets with coordinates of the bar,
    // which holds only while they are its direct children.
    std::unique_ptr<CBandBar> bar = std::make_unique<CBandBar>();
    QLineEdit* address = new QLineEdit;
    QToolButton* go = new QToolButton;
    QLabel* animation = new QLabel(QStringLiteral("*"));
    QLabel* toolbar = new QLabel(QStringLiteral("toolbar"));

    // Bands are added in the reverse of the saved order, so the order the tests see must come from
    // applyLayout. The layout is applied before the resize because sizeHint() depends on the
    // number of rows, and show() is needed for isVisible() on the contents to mean anything.
    Fixture() {
        go->setText(QStringLiteral("Go"));
        animation->setFixedHeight(24);
        toolbar->setMinimumHeight(30);
        bar->addBand(kToolbarBand, toolbar, 100, 0x2A0);
        bar->addBand(kAnimationBand, animation, 30, 0x22);
        bar->addBand(kGoBand, go, 40, 0x2A0);
        bar->addBand(kAddressBand, address, 120, 0x20);
        bar->applyLayout(ParseBandLayout(kDefaultLayout));
        bar->resize(kBarWidth, bar->sizeHint().height());
        bar->show();
    }

    // Any id other than the first three yields the toolbar, so an unknown id is not noticed here.
    QWidget* content(int id) const {
        switch (id) {
            case kAddressBand:
                return address;
            case kGoBand:
                return go;
            case kAnimationBand:
                return animation;
            default:
                return toolbar;
        }
    }

    // Relies on layout() listing the bands as displayed: row by row, left to right.
    std::vector<int> order() const {
        std::vector<int> ids;
        for (const BandEntry& entry : bar->layout())
            ids.push_back(entry.id);
        return ids;
    }

    // Ids of the bands that start a new row. The very first band is not among them, so one id here
    // means two rows.
    std::vector<int> breaks() const {
        std::vector<int> ids;
        for (const BandEntry& entry : bar->layout()) {
            if (entry.style & kBandBreak)
                ids.push_back(entry.id);
        }
        return ids;
    }

    // Saved width of a band, gripper included, or -1 if the layout does not list the id.
    int cx(int id) const {
        for (const BandEntry& entry : bar->layout()) {
            if (entry.id == id)
                return entry.cx;
        }
        return -1;
    }

    // Presses on the band's gripper, moves by `offset` in a few steps and releases.
    void dragGripper(int id, QPoint offset) {
        // Read once before the press, because the bar may lay itself out again during the drag and
        // the gripper would then be elsewhere.
        const QPoint from = bar->gripperRect(id).center();
        QTest::mousePress(bar.get(), Qt::LeftButton, {}, from);
        // Multiplying before dividing makes the fourth step land exactly on the full offset: 40
        // gives 10, 20, 30, 40.
        for (int step = 1; step <= 4; ++step)
            sendMove(from + offset * step / 4);
        QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, from + offset);
    }

    void sendMove(QPoint pos) {
        // In a move event Qt reports no causing button, while the held left button appears in the
        // set of pressed buttons. The event can live on the stack because sendEvent delivers it
        // before returning.
        QMouseEvent move(QEvent::MouseMove, pos, bar->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &move);
    }
};

}  // namespace

// Every test builds its own Fixture, so a drag or a changed layout in one cannot affect the next.
class BandBarTest : public QObject {
    Q_OBJECT

private slots:
    void defaultLayoutGivesTwoRowsAndRoundTrips() {
        Fixture f;
        // Centres are compared rather than tops, since contents of one row may differ in height.
        const int firstRowY = f.address->geometry().center().y();
        QCOMPARE(f.go->geometry().center().y(), firstRowY);
        QCOMPARE(f.animation->geometry().center().y(), firstRowY);
        QVERIFY(f.toolbar->y() > f.address->geometry().bottom());
        QVERIFY(f.address->x() < f.go->x());
        QVERIFY(f.go->x() < f.animation->x());
        QCOMPARE(f.address->x(), CBandBar::kGripperWidth);
        // A saved width covers gripper and content: the address band takes pixels 0 to 633, the Go
        // band starts at 634 and its button comes after the gripper.
        QCOMPARE(f.go->x(), 634 + CBandBar::kGripperWidth);

        QCOMPARE(f.bar->layout(), ParseBandLayout(kDefaultLayout));
        QCOMPARE(f.breaks(), std::vector<int>{kToolbarBand});
        QVERIFY(!f.bar->grab().isNull());  // grippers paint
    }

    void layoutKeepsBandStyleBitsAndSkipsUnknownEntries() {
        Fixture f;
        // Only the break and hidden bits come from the text; 0xE900 names no band.
        f.bar->applyLayout({{0xE900, 10, 0}, {kGoBand, 70, 0xFFFF0001}, {kAddressBand, 300, 0}});
        // Listed bands come first in the given order; the unlisted animation and toolbar follow
        // with their earlier widths and bits. Go was given the break bit but shows 0x2A0, because
        // the first band of a layout has no row to break from.
        const std::vector<BandEntry> expected = {{kGoBand, 70, 0x2A0},
                                                 {kAddressBand, 300, 0x20},
                                                 {kAnimationBand, 47, 0x22},
                                                 {kToolbarBand, 825, 0x2A1}};
        QCOMPARE(f.bar->layout(), expected);
    }

    void hiddenBandsTakeNoSpaceAndKeepTheirBit() {
        Fixture f;
        std::vector<BandEntry> entries = ParseBandLayout(kDefaultLayout);
        entries[1].style |= kBandHidden;  // the Go button
        f.bar->applyLayout(entries);
        QVERIFY(!f.go->isVisible());
        QVERIFY(!f.bar->isBandVisible(kGoBand));
        QCOMPARE(f.animation->x(), 634 + CBandBar::kGripperWidth);  // right after the address band
        // The hidden band keeps its place and its width of 65 in the layout, so showing it again
        // can restore both.
        QCOMPARE(f.bar->layout(), entries);

        // Go is still hidden here, but the first row remains. Hiding the toolbar empties the
        // second row, which then adds no height.
        const int twoRows = f.bar->sizeHint().height();
        f.bar->setBandVisible(kToolbarBand, false);
        QVERIFY(f.bar->sizeHint().height() < twoRows);
        QVERIFY(f.bar->layout()[3].style & kBandHidden);
        QVERIFY(f.bar->gripperRect(kToolbarBand).isEmpty());

        f.bar->setBandVisible(kToolbarBand, true);
        f.bar->setBandVisible(kGoBand, true);
        QCOMPARE(f.bar->sizeHint().height(), twoRows);
        QCOMPARE(f.bar->layout(), ParseBandLayout(kDefaultLayout));
        QVERIFY(f.go->isVisible());
    }

    void lastBandOfARowFillsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lastOfFirstRow");
        QTest::newRow("default") << QString::fromLatin1(kDefaultLayout) << kAnimationBand;
        QTest::newRow("address last") << QStringLiteral(
                                             "wID=E802,cx=65,fStyle=0@wID=E801,cx=47,fStyle=0@"
                                             "wID=E803,cx=634,fStyle=0@wID=E800,cx=825,fStyle=1")
                                      << kAddressBand;
    }
    void lastBandOfARowFillsIt() {
        QFETCH(QString, text);
        QFETCH(int, lastOfFirstRow);
        Fixture f;
        f.bar->applyLayout(ParseBandLayout(text.toStdString()));
        // QRect::right() is the last pixel inside, hence 1199 for a width of 1200. In the default
        // case the animation starts at 634 + 65 = 699 and stretches to 1199.
        QCOMPARE(f.content(lastOfFirstRow)->geometry().right(), kBarWidth - 1);
        QCOMPARE(f.toolbar->geometry().right(), kBarWidth - 1);
        QCOMPARE(f.toolbar->x(), CBandBar::kGripperWidth);
        // The saved width stays the band's own, not the filled one.
        QCOMPARE(f.cx(lastOfFirstRow), lastOfFirstRow == kAddressBand ? 634 : 47);
    }

    void draggingAGripperDownMovesTheBandIntoThatRow() {
        Fixture f;
        QSignalSpy changed(f.bar.get(), &CBandBar::layoutChanged);
        // A point 20 pixels from the right edge in the toolbar's row. Subtracting the gripper's
        // centre turns it into the offset that dragGripper expects.
        const QPoint toolbarEnd(kBarWidth - 20, f.toolbar->geometry().center().y());
        f.dragGripper(kGoBand, toolbarEnd - f.bar->gripperRect(kGoBand).center());

        // The drag sends several moves, so the test asks for at least one signal, not an exact
        // number.
        QVERIFY(changed.count() > 0);
        const std::vector<int> order = {kAddressBand, kAnimationBand, kToolbarBand, kGoBand};
        QCOMPARE(f.order(), order);
        QCOMPARE(f.breaks(), std::vector<int>{kToolbarBand});
        QCOMPARE(f.go->geometry().center().y(), f.toolbar->geometry().center().y());
        // Go is now last in its row and so fills it.
        QCOMPARE(f.go->geometry().right(), kBarWidth - 1);
    }

    void draggingTheFirstBandOfARowAwayPassesTheBreakOn() {
        Fixture f;
        // The toolbar leaves its row for the first one, in front of the Go button.
        const QPoint target(f.go->x() - 2, f.go->geometry().center().y());
        f.dragGripper(kToolbarBand, target - f.bar->gripperRect(kToolbarBand).center());
        const std::vector<int> order = {kAddressBand, kToolbarBand, kGoBand, kAnimationBand};
        QCOMPARE(f.order(), order);
        // The toolbar was alone in its row, so no band is left to take over the break and a single
        // row remains.
        QVERIFY(f.breaks().empty());
    }

    void draggingBelowTheLastRowMakesANewRow() {
        Fixture f;
        const QRect gripper = f.bar->gripperRect(kAnimationBand);
        // The gripper's own y cancels out, so the pointer ends at twice the bar's height plus 5,
        // clearly below the last row.
        f.dragGripper(kAnimationBand, QPoint(0, f.bar->height() * 2 - gripper.center().y() + 5));
        const std::vector<int> order = {kAddressBand, kGoBand, kToolbarBand, kAnimationBand};
        QCOMPARE(f.order(), order);
        const std::vector<int> breaks = {kToolbarBand, kAnimationBand};
        QCOMPARE(f.breaks(), breaks);
        QVERIFY(f.animation->y() > f.toolbar->geometry().bottom());
    }

    // Dragging a gripper moves the edge shared with the band to its left: 634 + 40 = 674 and 65 -
    // 10 = 55. The last row stops at 120, the minimum given to addBand, plus the gripper, as that
    // minimum covers the content only.
    void draggingAGripperSidewaysResizesTheBandBefore_data() {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("resized");
        QTest::addColumn<int>("expectedCx");
        QTest::newRow("wider") << int(kGoBand) << 40 << int(kAddressBand) << 674;
        QTest::newRow("narrower") << int(kAnimationBand) << -10 << int(kGoBand) << 55;
        QTest::newRow("not below the minimum")
            << int(kGoBand) << -1000 << int(kAddressBand) << 120 + CBandBar::kGripperWidth;
    }
    void draggingAGripperSidewaysResizesTheBandBefore() {
        QFETCH(int, dragged);
        QFETCH(int, dx);
        QFETCH(int, resized);
        QFETCH(int, expectedCx);
        Fixture f;
        QSignalSpy changed(f.bar.get(), &CBandBar::layoutChanged);
        f.dragGripper(dragged, QPoint(dx, 0));
        QCOMPARE(f.cx(resized), expectedCx);
        // Both contents sit one gripper width inside their bands, so the gripper cancels out and
        // the distance between them is the saved width.
        QCOMPARE(f.content(dragged)->x(),
                 f.content(resized)->x() + expectedCx);  // the next band follows
        QVERIFY(changed.count() > 0);
        // Even the move by -1000, which ends left of the bar, must resize and not reorder.
        QCOMPARE(f.order(),
                 (std::vector<int>{kAddressBand, kGoBand, kAnimationBand, kToolbarBand}));
    }

    void firstBandOfARowHasNothingToResize() {
        Fixture f;
        QSignalSpy changed(f.bar.get(), &CBandBar::layoutChanged);
        // The toolbar has no left neighbour in its row, so a sideways drag changes nothing and
        // sends no signal.
        f.dragGripper(kToolbarBand, QPoint(-60, 0));
        QCOMPARE(f.bar->layout(), ParseBandLayout(kDefaultLayout));
        QCOMPARE(changed.count(), 0);
    }

    void doubleClickOnAGripperDoesNothing() {
        Fixture f;
        QSignalSpy changed(f.bar.get(), &CBandBar::layoutChanged);
        QTest::mouseDClick(f.bar.get(), Qt::LeftButton, {}, f.bar->gripperRect(kGoBand).center());
        QCOMPARE(f.bar->layout(), ParseBandLayout(kDefaultLayout));
        QCOMPARE(changed.count(), 0);
    }

    void sizeHintsFollowTheRows() {
        Fixture f;
        // The first row needs only 634 + 65 + 47 = 746.
        QCOMPARE(f.bar->sizeHint().width(), 825);  // the toolbar row is the widest
        // The minimum comes from the first row, whose three bands together need more than the
        // toolbar's 100 plus one gripper.
        QCOMPARE(f.bar->minimumSizeHint().width(), 120 + 40 + 30 + 3 * CBandBar::kGripperWidth);
        const int twoRows = f.bar->sizeHint().height();
        // bottom() is the last pixel inside, so + 1 would end right at the toolbar; + 2 means the
        // bar keeps one more pixel below it.
        QCOMPARE(twoRows, f.toolbar->geometry().bottom() + 2);
        f.bar->applyLayout({{kToolbarBand, 825, 0}});  // the toolbar joins the first row
        QVERIFY(f.bar->sizeHint().height() < twoRows);
        // The hint adds up saved widths and may exceed the bar: 1571 against 1200.
        QCOMPARE(f.bar->sizeHint().width(), 825 + 634 + 65 + 47);
        QCOMPARE(f.bar->minimumSizeHint().height(), f.bar->sizeHint().height());
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp needs its meta-object
// code in the same translation unit.
QTEST_MAIN(BandBarTest)
#include "tst_band_bar.moc"

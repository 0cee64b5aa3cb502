// The tab strip: clicks, drags, the wheel, rows and widths, titles and the gradient look.
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "core/app/app_settings.h"
#include "core/frame/tab_strip_rules.h"
#include "support/event_wait.h"
#include "ui/frame/mdi_tab_strip.h"

using ferulo::app::AppSettings;
using ferulo::ui::MdiTabStrip;
namespace frame = ferulo::frame;

namespace {

constexpr int kTabWidth = 80;

QColor ToQColor(frame::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Sends a wheel turn of `delta` eighths of a degree (120 is one notch) at `pos`.
bool TurnWheel(QWidget* widget, const QPoint& pos, int delta) {
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void Drag(QWidget* widget, const QPoint& from, const QPoint& to) {
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

}  // namespace

class TabStripTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leftPressSelectsTheTab();
    void otherClicksReportTheirKind_data();
    void otherClicksReportTheirKind();
    void dropOnATabLandsJustBeforeIt_data();
    void dropOnATabLandsJustBeforeIt();
    void dropPastTheLastTab_data();
    void dropPastTheLastTab();
    void smallWiggleIsNoDragOnPlainRows();
    void tabListChangeEndsADrag();
    void wheelSwitchesTabs();
    void severalRowsGrowTheStrip();
    void fixedAndFreeWidths();
    void titlesAreCutAndTooltipsShowThemWhole();
    void hiddenWithoutTabs();
    void gradientLookPaintsItsColours();
    void lookSettingsRebuildTheStrip();
    void overflowingRowScrolls();
    void tabsBeforeTheCurrentKeepItInView();

private:
    // A shown strip of `count` tabs "Page 0".. with tab `current` selected.
    MdiTabStrip* makeStrip(int count, int width = 600, int current = 0);
    // An empty strip, not shown.
    MdiTabStrip* bareStrip();
    QPoint centreOf(int index) const { return strip_->tabRect(index).center(); }

    AppSettings settings_;
    std::unique_ptr<MdiTabStrip> strip_;
};

void TabStripTest::init() {
    settings_ = AppSettings();
    settings_.bTabWidth = 1;
    settings_.bFixedWidth = kTabWidth;
}

void TabStripTest::cleanup() {
    strip_.reset();
}

MdiTabStrip* TabStripTest::makeStrip(int count, int width, int current) {
    strip_ = std::make_unique<MdiTabStrip>(settings_);
    for (int i = 0; i < count; ++i)
        strip_->insertTab(i, QStringLiteral("Page %1").arg(i));
    strip_->setCurrent(current);
    strip_->resize(width, strip_->sizeHint().height());
    strip_->show();
    if (!QTest::qWaitForWindowExposed(strip_.get()))
        return nullptr;
    return strip_.get();
}

MdiTabStrip* TabStripTest::bareStrip() {
    strip_ = std::make_unique<MdiTabStrip>(settings_);
    strip_->resize(600, strip_->sizeHint().height());
    return strip_.get();
}

void TabStripTest::leftPressSelectsTheTab() {
    MdiTabStrip* strip = makeStrip(4);
    QVERIFY(strip);
    QSignalSpy picked(strip, &MdiTabStrip::currentRequested);
    QTest::mouseClick(strip, Qt::LeftButton, {}, centreOf(2));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).toInt(), 2);
    QCOMPARE(strip->current(), 2);

    // Right of the last tab there is nothing to pick.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() - 5, centreOf(0).y()));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(strip->current(), 2);
}

void TabStripTest::otherClicksReportTheirKind_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("kind");
    QTest::newRow("right") << Qt::RightButton << false << int(frame::kTabRightClick);
    QTest::newRow("wheel") << Qt::MiddleButton << false << int(frame::kTabWheelClick);
    QTest::newRow("left double") << Qt::LeftButton << true << int(frame::kTabDoubleClick);
}

void TabStripTest::otherClicksReportTheirKind() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, kind);
    MdiTabStrip* strip = makeStrip(4);
    QVERIFY(strip);
    QSignalSpy picked(strip, &MdiTabStrip::currentRequested);
    QSignalSpy actions(strip, &MdiTabStrip::tabMouseAction);

    const QPoint at = centreOf(3);
    if (doubleClick)
        QTest::mouseDClick(strip, button, {}, at);
    else
        QTest::mouseClick(strip, button, {}, at);
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(0).toInt(), 3);
    QCOMPARE(actions.at(0).at(1).toInt(), kind);
    QCOMPARE(actions.at(0).at(2).toPoint(), strip->mapToGlobal(at));
    // The clicked tab comes to the top first.
    QVERIFY(!picked.isEmpty());
    QCOMPARE(picked.last().at(0).toInt(), 3);
    QCOMPARE(strip->current(), 3);

    // Off the tabs only a double click does something: it acts on the selected tab.
    const QPoint empty(strip->width() - 5, at.y());
    if (doubleClick)
        QTest::mouseDClick(strip, button, {}, empty);
    else
        QTest::mouseClick(strip, button, {}, empty);
    QCOMPARE(actions.count(), doubleClick ? 2 : 1);
    if (doubleClick)
        QCOMPARE(actions.at(1).at(0).toInt(), 3);
}

void TabStripTest::dropOnATabLandsJustBeforeIt_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expectedTo");  // -1: no move
    QTest::newRow("1 on 3") << 1 << 3 << 2;
    QTest::newRow("3 on 1") << 3 << 1 << 1;
    QTest::newRow("0 on 4") << 0 << 4 << 3;
    QTest::newRow("2 on its right neighbour") << 2 << 3 << -1;
    QTest::newRow("back on itself") << 2 << 2 << -1;
}

void TabStripTest::dropOnATabLandsJustBeforeIt() {
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(int, expectedTo);
    MdiTabStrip* strip = makeStrip(5);
    QVERIFY(strip);
    QSignalSpy moves(strip, &MdiTabStrip::moveRequested);
    QSignalSpy duplicates(strip, &MdiTabStrip::duplicateRequested);

    Drag(strip, centreOf(start), centreOf(target) + QPoint(5, 0));
    QCOMPARE(moves.count(), expectedTo < 0 ? 0 : 1);
    if (expectedTo >= 0) {
        QCOMPARE(moves.at(0).at(0).toInt(), start);
        QCOMPARE(moves.at(0).at(1).toInt(), expectedTo);
    }
    QCOMPARE(duplicates.count(), 0);
    QVERIFY(!strip->isDragging());
    QCOMPARE(strip->cursor().shape(), Qt::ArrowCursor);
    // The strip waits for the owner to move the tab.
    QCOMPARE(strip->title(start), QStringLiteral("Page %1").arg(start));
}

void TabStripTest::dropPastTheLastTab_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("offset");  // from the last tab's right edge, vertically centred
    QTest::addColumn<int>("moveTo");     // -1: none
    QTest::addColumn<int>("duplicate");  // -1: none
    QTest::newRow("25 px right duplicates") << 1 << QPoint(25, 0) << -1 << 1;
    QTest::newRow("20 px right duplicates") << 2 << QPoint(20, 0) << -1 << 2;
    QTest::newRow("10 px right moves to the end") << 1 << QPoint(10, 0) << 4 << -1;
    QTest::newRow("last tab stays last") << 4 << QPoint(10, 0) << -1 << -1;
    QTest::newRow("below the strip") << 1 << QPoint(25, 40) << -1 << -1;
}

void TabStripTest::dropPastTheLastTab() {
    QFETCH(int, start);
    QFETCH(QPoint, offset);
    QFETCH(int, moveTo);
    QFETCH(int, duplicate);
    MdiTabStrip* strip = makeStrip(5);
    QVERIFY(strip);
    QSignalSpy moves(strip, &MdiTabStrip::moveRequested);
    QSignalSpy duplicates(strip, &MdiTabStrip::duplicateRequested);

    const QRect last = strip->tabRect(4);
    const QPoint to(last.left() + last.width() + offset.x(), last.center().y() + offset.y());
    QTest::mouseMove(strip, centreOf(start));
    QTest::mousePress(strip, Qt::LeftButton, {}, centreOf(start));
    QTest::mouseMove(strip, centreOf(start) + QPoint(kTabWidth, 0));
    QTest::mouseMove(strip, to);
    QVERIFY(strip->isDragging());
    // The copy cursor says beforehand what a release here does.
    QCOMPARE(strip->cursor().shape(), duplicate >= 0 ? Qt::DragCopyCursor : Qt::DragMoveCursor);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, to);

    QCOMPARE(moves.count(), moveTo < 0 ? 0 : 1);
    if (moveTo >= 0) {
        QCOMPARE(moves.at(0).at(0).toInt(), start);
        QCOMPARE(moves.at(0).at(1).toInt(), moveTo);
    }
    QCOMPARE(duplicates.count(), duplicate < 0 ? 0 : 1);
    if (duplicate >= 0)
        QCOMPARE(duplicates.at(0).at(0).toInt(), duplicate);
    QCOMPARE(strip->cursor().shape(), Qt::ArrowCursor);
}

// Plain tabs on several rows wait for 5 pixels before a drag; a single row does not.
void TabStripTest::smallWiggleIsNoDragOnPlainRows() {
    for (const bool severalRows : {true, false}) {
        settings_.bMLine = severalRows ? 1 : 0;
        settings_.bTabButton = 0;
        MdiTabStrip* strip = makeStrip(4);
        QVERIFY(strip);
        QSignalSpy moves(strip, &MdiTabStrip::moveRequested);
        const QRect tab = strip->tabRect(1);
        const QPoint press(tab.right() - 1, tab.center().y());
        QTest::mouseMove(strip, press);
        QTest::mousePress(strip, Qt::LeftButton, {}, press);
        QTest::mouseMove(strip, press + QPoint(4, 0));  // now over tab 2
        QCOMPARE(strip->tabAt(press + QPoint(4, 0)), 2);
        QCOMPARE(strip->isDragging(), !severalRows);
        QTest::mouseMove(strip, press + QPoint(7, 0));
        QVERIFY(strip->isDragging());
        QTest::mouseRelease(strip, Qt::LeftButton, {}, press + QPoint(7, 0));
        QCOMPARE(moves.count(), 0);  // landing before its right neighbour leaves it in place
    }
}

void TabStripTest::tabListChangeEndsADrag() {
    MdiTabStrip* strip = makeStrip(5);
    QVERIFY(strip);
    QSignalSpy moves(strip, &MdiTabStrip::moveRequested);
    QTest::mouseMove(strip, centreOf(1));
    QTest::mousePress(strip, Qt::LeftButton, {}, centreOf(1));
    QTest::mouseMove(strip, centreOf(3));
    QVERIFY(strip->isDragging());
    strip->removeTab(0);  // the dragged tab is now tab 0
    QVERIFY(!strip->isDragging());
    QCOMPARE(strip->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, centreOf(3));
    QCOMPARE(moves.count(), 0);
}

void TabStripTest::wheelSwitchesTabs() {
    MdiTabStrip* strip = makeStrip(4, 600, 1);
    QVERIFY(strip);
    QSignalSpy steps(strip, &MdiTabStrip::wheelStep);
    const QPoint at = centreOf(1);

    settings_.bWheelChange = 1;
    QVERIFY(TurnWheel(strip, at, 120));   // away from the user
    QVERIFY(TurnWheel(strip, at, -240));  // towards, two notches
    QVERIFY(TurnWheel(strip, at, 60));    // half a notch: nothing yet
    QCOMPARE(steps.count(), 3);
    QVERIFY(TurnWheel(strip, at, 60));
    const QList<int> expected = {-1, 1, 1, -1};
    QCOMPARE(steps.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(steps.at(i).at(0).toInt(), expected[i]);

    // Switched off, the wheel goes on to whatever is beneath.
    settings_.bWheelChange = 0;
    QVERIFY(!TurnWheel(strip, at, 120));
    QCOMPARE(steps.count(), expected.size());
}

void TabStripTest::severalRowsGrowTheStrip() {
    settings_.bMLine = 1;
    settings_.bTabButton = 1;
    settings_.bFixedWidth = 100;
    MdiTabStrip* strip = makeStrip(9, 330);
    QVERIFY(strip);
    QSignalSpy relayout(strip, &MdiTabStrip::relayoutRequested);

    // Three buttons of 100 pixels and their gaps fit in a row of 330.
    FERULO_TRY_COMPARE(strip->rowCount(), 3);
    QCOMPARE(strip->sizeHint().height(), 3 * frame::kTabRowHeight + frame::kStripExtraHeight);

    strip->resize(330, strip->sizeHint().height());
    for (int i = 0; i < 9; ++i) {
        const QRect tab = strip->tabRect(i);
        QVERIFY2(strip->rect().contains(tab), qPrintable(QString::number(i)));
        QCOMPARE(tab.top(), strip->tabRect(i - i % 3).top());  // same row as the row's first
        QCOMPARE(strip->tabAt(tab.center()), i);
    }
    QVERIFY(strip->tabRect(3).top() > strip->tabRect(2).bottom());
    QVERIFY(strip->tabRect(6).top() > strip->tabRect(5).bottom());

    // Wider, the rows merge at the next check.
    relayout.clear();
    strip->resize(1000, strip->height());
    FERULO_TRY_COMPARE(strip->rowCount(), 1);
    QCOMPARE(relayout.count(), 1);
    QCOMPARE(strip->sizeHint().height(), frame::StripHeight(1));
}

void TabStripTest::fixedAndFreeWidths() {
    settings_.bTabWidth = 1;
    MdiTabStrip* strip = bareStrip();
    strip->insertTab(0, QStringLiteral("A"));
    strip->insertTab(1, QStringLiteral("A much longer title of a page"));
    QCOMPARE(strip->tabRect(0).width(), kTabWidth);
    QCOMPARE(strip->tabRect(1).width(), kTabWidth);

    settings_.bTabWidth = 0;
    strip->applySettings();
    QCOMPARE(strip->tabRect(0).width(), frame::kMinFreeTabWidth);
    const int textWidth = strip->fontMetrics().horizontalAdvance(strip->text(1));
    QCOMPARE(strip->tabRect(1).width(), textWidth + 2 * frame::kTabPadding);
    QCOMPARE(strip->tabRect(1).left(), strip->tabRect(0).right() + 1);
}

void TabStripTest::titlesAreCutAndTooltipsShowThemWhole() {
    settings_.iTabStrLen = 6;
    MdiTabStrip* strip = bareStrip();
    const QString japanese = QStringLiteral("日本語のページタイトル");
    strip->insertTab(0, japanese);
    strip->insertTab(1, QStringLiteral("abcdefghijklmn"));
    strip->insertTab(2, QStringLiteral("R&D"));
    QCOMPARE(strip->text(0), QStringLiteral("日本語"));
    QCOMPARE(strip->text(1), QStringLiteral("abcdef"));
    QCOMPARE(strip->text(2), QStringLiteral("R&D"));
    QCOMPARE(strip->title(0), japanese);

    strip->setTitle(1, QStringLiteral("ページ"));
    QCOMPARE(strip->text(1), QStringLiteral("ページ"));
    QCOMPARE(strip->text(0), QStringLiteral("日本語"));

    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip));
    const QPoint at = centreOf(0);
    QHelpEvent help(QEvent::ToolTip, at, strip->mapToGlobal(at));
    QApplication::sendEvent(strip, &help);
    FERULO_TRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), japanese);
    QToolTip::hideText();
}

void TabStripTest::hiddenWithoutTabs() {
    strip_ = std::make_unique<MdiTabStrip>(settings_);
    MdiTabStrip* strip = strip_.get();
    QSignalSpy relayout(strip, &MdiTabStrip::relayoutRequested);
    QVERIFY(strip->isHidden());
    strip->insertTab(0, QStringLiteral("one"));
    QVERIFY(!strip->isHidden());
    QCOMPARE(relayout.count(), 1);
    strip->insertTab(1, QStringLiteral("two"));
    QCOMPARE(relayout.count(), 1);
    strip->removeTab(0);
    strip->removeTab(0);
    QVERIFY(strip->isHidden());
    QCOMPARE(relayout.count(), 2);
}

// The selected tab rises above the others; each body runs from its tab colour down to its
// bottom colour in 2-pixel bands.
void TabStripTest::gradientLookPaintsItsColours() {
    MdiTabStrip* strip = makeStrip(3, 600, 1);
    QVERIFY(strip);
    const QImage image = strip->grab().toImage();
    const QColor faceColour = strip->palette().color(QPalette::Button);
    const frame::Rgb face{faceColour.red(), faceColour.green(), faceColour.blue()};

    const QRect other = strip->tabRect(0);
    const QRect selected = strip->tabRect(1);
    const int x = other.left() + 2;
    const frame::Rgb otherTop = frame::TabColour(face, false);
    const frame::Rgb otherBottom = frame::TabGradientBottom(face, false);
    QCOMPARE(image.pixelColor(x, other.top() + 1), ToQColor(otherTop));
    QCOMPARE(
        image.pixelColor(x, other.bottom()),
        ToQColor(frame::GradientBand(otherTop, otherBottom, other.height() - 1, other.height())));
    QCOMPARE(image.pixelColor(x, other.top()), ToQColor(frame::TabLightEdge(otherTop)));
    QCOMPARE(image.pixelColor(other.right(), other.center().y()),
             ToQColor(frame::TabShadowEdge(otherTop)));
    QCOMPARE(image.pixelColor(x, other.top() - 1), faceColour);  // room above unselected tabs

    const int sx = selected.left() + 2;
    const frame::Rgb selectedTop = frame::TabColour(face, true);
    QCOMPARE(image.pixelColor(sx, selected.top() - 1), ToQColor(selectedTop));
    QCOMPARE(image.pixelColor(sx, selected.top() - 2), ToQColor(frame::TabLightEdge(selectedTop)));
    // One pixel below its item it covers the page edge, which runs on beside it.
    const int bodyHeight = selected.height() + 3;
    const int lastRow = bodyHeight - 1;
    QCOMPARE(image.pixelColor(sx, selected.bottom() + 1),
             ToQColor(frame::GradientBand(selectedTop, frame::TabGradientBottom(face, true),
                                          lastRow - lastRow % 2, bodyHeight)));
    QCOMPARE(image.pixelColor(x, other.bottom() + 1), ToQColor(frame::TabLightEdge(otherTop)));
}

void TabStripTest::lookSettingsRebuildTheStrip() {
    MdiTabStrip* strip = makeStrip(3, 600, 1);
    QVERIFY(strip);
    const QImage gradient = strip->grab().toImage();
    QVERIFY(!strip->plainLook());

    settings_.bOldStyle = 1;
    strip->applySettings();
    QVERIFY(strip->plainLook());
    QVERIFY(strip->grab().toImage() != gradient);

    // At the bottom the page edge lies above the tabs.
    settings_.bTabTop = 0;
    strip->applySettings();
    QVERIFY(strip->atBottom());
    QCOMPARE(strip->tabRect(0).top(), frame::kStripExtraHeight);
    QVERIFY(strip->tabRect(0).bottom() < strip->height());
    QCOMPARE(strip->tabAt(centreOf(2)), 2);
}

void TabStripTest::overflowingRowScrolls() {
    MdiTabStrip* strip = makeStrip(10, 300);
    QVERIFY(strip);
    QVERIFY(strip->scrollArrowsShown());
    QCOMPARE(strip->firstVisible(), 0);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->scrollArrowRect(true).center());
    QCOMPARE(strip->firstVisible(), 1);
    QCOMPARE(strip->tabAt(QPoint(frame::kStripMargin + 1, centreOf(1).y())), 1);

    // Selecting a tab beyond the arrows brings it into view.
    strip->setCurrent(9);
    QVERIFY(strip->tabRect(9).right() < strip->scrollArrowRect(false).left());
    QVERIFY(strip->tabRect(9).left() >= 0);

    // A drag scrolls on a tab per move over the arrows, and back left of the strip.
    strip->setCurrent(0);
    QCOMPARE(strip->firstVisible(), 0);
    QSignalSpy moves(strip, &MdiTabStrip::moveRequested);
    QTest::mouseMove(strip, centreOf(0));
    QTest::mousePress(strip, Qt::LeftButton, {}, centreOf(0));
    QTest::mouseMove(strip, centreOf(1));
    QTest::mouseMove(strip, strip->scrollArrowRect(false).center());
    QCOMPARE(strip->firstVisible(), 1);
    QTest::mouseMove(strip, strip->scrollArrowRect(true).center());
    QCOMPARE(strip->firstVisible(), 2);
    const QPoint outside(-5, centreOf(0).y());
    QTest::mouseMove(strip, outside);
    QCOMPARE(strip->firstVisible(), 1);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, outside);
    QCOMPARE(moves.count(), 0);
}

void TabStripTest::tabsBeforeTheCurrentKeepItInView() {
    MdiTabStrip* strip = makeStrip(1, 300);
    QVERIFY(strip);
    for (int i = 0; i < 9; ++i)
        strip->insertTab(i, QStringLiteral("Before %1").arg(i));
    QVERIFY(strip->scrollArrowsShown());
    QCOMPARE(strip->current(), 9);
    QVERIFY(strip->tabRect(9).right() < strip->scrollArrowRect(false).left());
    QVERIFY(strip->tabRect(9).left() >= 0);
}

QTEST_MAIN(TabStripTest)
#include "tst_tab_strip.moc"

/*
 * Draws a strip of tabs or buttons in one or several rows and turns mouse input on it into
 * signals. The strip holds its own titles and current index; a click changes the current tab at
 * once, while drops and wheel steps are just emitted, so a drop does not reorder the list here.
 * Geometry comes from one cached layout, built on demand by layout() and dropped by
 * invalidateLayout() when widths, strip size or scroll position change. Hit testing, painting and
 * drag targets read that same layout, and a timer announces a changed row count.
 */
#include "ui/frame/mdi_tab_strip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "core/app/app_settings.h"

namespace ferulo::ui {
namespace {

// The row count is polled at this interval, so several tab changes between two ticks lead to one
// relayout request.
constexpr int kRowCheckMs = 150;
constexpr int kHeadroom = 2;      // above a top tab (below a bottom one) for the selected tab
constexpr int kTextInset = 3;     // between a tab's edges and its text
constexpr int kWheelNotch = 120;  // angle delta of one wheel step
constexpr int kMarkWidth = 2;     // the insertion mark of a drag
constexpr int kMarkArrow = 4;     // the half width of its arrow heads
constexpr int kStyledSlack = 4;   // keeps whole titles on the platform's tabs from eliding
const QColor kDragFrameColour(0, 64, 224);

QColor ToQColor(frame::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

frame::Rgb ToRgb(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

// The right and bottom edges passed on are exclusive, while QRect::right() is left + width - 1.
// Left 10 and width 50 give 60 here, not 59.
frame::TabRect ToTabRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The platform draws "&x" as an underlined x; a title shows its ampersands as they are.
QString EscapeMnemonics(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Both ends are inclusive, hence the + 1: x1 = 0 and x2 = 9 paint 10 pixels. A span with x2 < x1
// draws nothing.
void DrawHLine(QPainter& painter, int x1, int x2, int y, const QColor& colour) {
    if (x2 >= x1)
        painter.fillRect(QRect(x1, y, x2 - x1 + 1, 1), colour);
}

void DrawVLine(QPainter& painter, int x, int y1, int y2, const QColor& colour) {
    if (y2 >= y1)
        painter.fillRect(QRect(x, y1, 1, y2 - y1 + 1), colour);
}

}  // namespace

MdiTabStrip::MdiTabStrip(const app::AppSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    // Clicking a tab leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer erases the background, so paintEvent() must fill the whole rectangle itself,
    // also when there are no tabs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Marking the hovered tab needs move events while no button is down.
    setMouseTracking(true);
    // A right press is a tab action; no context menu event should reach the window behind.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // This also sets rowCount_ through checkRows(). A relayoutRequested() raised here reaches no
    // one, as nothing can be connected during construction.
    applySettings();
    // Without an explicit hide, showing the parent would show the empty strip with it.
    hide();
    rowCheck_.setInterval(kRowCheckMs);
    connect(&rowCheck_, &QTimer::timeout, this, &MdiTabStrip::checkRows);
    rowCheck_.start();
}

// ---- Tabs ----

void MdiTabStrip::setTabText(Tab& tab, const QString& title) const {
    // The full title is kept beside the drawn text, for the tooltip and for shortening it anew
    // when the length setting changes. The width is cached with the current font, so a font change
    // calls for remeasure(). Dropping the layout is left to the caller.
    tab.title = title;
    tab.text = QString::fromStdString(frame::TabStripText(title.toStdString(), tabStrLen_));
    tab.textWidth = fontMetrics().horizontalAdvance(tab.text);
}

void MdiTabStrip::insertTab(int index, const QString& title) {
    index = std::clamp(index, 0, count());
    Tab tab;
    setTabText(tab, title);
    tabs_.insert(index, tab);
    // The same tab stays current: with current_ at 2, an insert at 0, 1 or 2 makes it 3. Without a
    // current tab the test fails, as index is at least 0 here, and -1 stays. The new tab itself is
    // not selected.
    if (current_ >= index)
        ++current_;
    tabsChanged();
    // Tabs that come before the current one do not push it out of view.
    if (current_ >= index)
        ensureVisible(current_);
}

void MdiTabStrip::removeTab(int index) {
    if (index < 0 || index >= count())
        return;
    tabs_.remove(index);
    // Removing the current tab leaves none selected until another is set or clicked; the strip
    // does not choose a neighbour.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    tabsChanged();
}

void MdiTabStrip::setTitle(int index, const QString& title) {
    if (index < 0 || index >= count() || tabs_[index].title == title)
        return;
    const int oldWidth = tabs_[index].textWidth;
    setTabText(tabs_[index], title);
    // With a fixed width, or a new text exactly as wide as the old one, every tab keeps its place
    // and a repaint is enough.
    if (!fixedWidth_ && tabs_[index].textWidth != oldWidth)
        invalidateLayout();
    update();
}

void MdiTabStrip::setTabs(const QStringList& titles, int current) {
    tabs_.clear();
    for (const QString& title : titles) {
        Tab tab;
        setTabText(tab, title);
        tabs_.append(tab);
    }
    // An index outside the new list means no current tab. Scrolling starts over from the first tab
    // and then goes just as far as the current one needs.
    current_ = current >= 0 && current < count() ? current : -1;
    firstVisible_ = 0;
    tabsChanged();
    ensureVisible(current_);
}

void MdiTabStrip::moveTab(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    tabs_.move(from, to);
    // The current index follows its tab. Moving 1 to 3 shifts tabs 2 and 3 down by one, so a
    // current_ of 2 becomes 1; moving 3 to 1 shifts tabs 1 and 2 up, so 2 becomes 3.
    if (current_ == from)
        current_ = to;
    else if (from < current_ && current_ <= to)
        --current_;
    else if (to <= current_ && current_ < from)
        ++current_;
    tabsChanged();
    ensureVisible(current_);
}

// Sets the selection from code and emits nothing, unlike pick(), which reports a choice made with
// the mouse. An index out of range clears the selection.
void MdiTabStrip::setCurrent(int index) {
    if (index < -1 || index >= count())
        index = -1;
    if (index == current_)
        return;
    current_ = index;
    ensureVisible(index);
    update();
}

QString MdiTabStrip::title(int index) const {
    return index >= 0 && index < count() ? tabs_[index].title : QString();
}

QString MdiTabStrip::text(int index) const {
    return index >= 0 && index < count() ? tabs_[index].text : QString();
}

// Any change of the tab list ends a drag: its indexes no longer mean what they did.
void MdiTabStrip::tabsChanged() {
    // Callers settle the list and current_ before coming here, because the steps below lay out and
    // announce the new state.
    cancelDrag();
    hovered_ = -1;
    invalidateLayout();
    update();
    // This comes last, since relayoutRequested() may run a receiver that reads the strip.
    updateVisibility();
}

void MdiTabStrip::updateVisibility() {
    const bool wanted = count() > 0;
    // isHidden() is the strip's own flag and stays false while just the parent is hidden. Testing
    // isVisible() instead would ask for a relayout on each tab change in a hidden window.
    if (wanted == !isHidden())
        return;
    setVisible(wanted);
    emit relayoutRequested();
}

void MdiTabStrip::applySettings() {
    atBottom_ = settings_.bTabTop == 0;
    buttons_ = settings_.bTabButton != 0;
    plain_ = settings_.bOldStyle != 0;
    fixedWidth_ = settings_.bTabWidth != 0;
    fixedWidthSetting_ = settings_.bFixedWidth;
    severalRows_ = settings_.bMLine != 0;
    tabStrLen_ = settings_.iTabStrLen;
    cancelDrag();
    firstVisible_ = 0;
    // Texts are shortened and measured under the new settings first, so that checkRows() counts
    // rows from a fresh layout and ensureVisible() scrolls by it.
    remeasure();
    checkRows();
    ensureVisible(current_);
}

void MdiTabStrip::remeasure() {
    for (Tab& tab : tabs_)
        setTabText(tab, tab.title);
    invalidateLayout();
    update();
}

// ---- Geometry ----

const frame::StripLayout& MdiTabStrip::layout() const {
    // The result stays cached until invalidateLayout(). The returned reference points into
    // layout_, so it must not be used after that call; code that scrolls has to fetch the layout
    // again.
    if (!layout_) {
        // The platform's tabs keep more room around their text than the painted ones.
        const int styledPadding =
            plain_ && !buttons_ ? style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this)
                                : 0;
        // Just the part of the style's padding that exceeds the painted tabs' own padding is added
        // to the text. With a style padding of 24 and a kTabPadding of, say, 6, each text counts
        // as 24 + 4 - 12 = 16 pixels wider.
        const int labelExtra =
            styledPadding > 0 ? std::max(styledPadding + kStyledSlack - 2 * frame::kTabPadding, 0)
                              : 0;
        frame::StripLayoutInput input;
        input.widths.reserve(tabs_.size());
        for (const Tab& tab : tabs_)
            input.widths.push_back(
                frame::TabWidth(fixedWidth_, fixedWidthSetting_, tab.textWidth + labelExtra));
        input.stripWidth = width();
        input.severalRows = severalRows_;
        input.gap = buttons_ ? frame::kButtonGap : 0;
        // This is the wanted first tab. Scrolling code starts from the firstVisible of the
        // finished layout, not from the member.
        input.firstVisible = firstVisible_;
        layout_ = frame::LayOutStrip(input);
    }
    return *layout_;
}

void MdiTabStrip::invalidateLayout() {
    layout_.reset();
}

// Rows sit under the page edge when the strip is at the bottom.
int MdiTabStrip::rowsTop() const {
    return atBottom_ ? frame::kStripExtraHeight : 0;
}

int MdiTabStrip::rowsBottom() const {
    return rowsTop() + layout().rows * frame::kTabRowHeight;
}

QRect MdiTabStrip::rowBand(const frame::TabRect& slot) const {
    return QRect(slot.left, rowsTop() + slot.top, slot.width(), frame::kTabRowHeight);
}

// Tabs keep a little room on their far side, into which the selected tab rises.
QRect MdiTabStrip::itemRect(const frame::TabRect& slot) const {
    const QRect band = rowBand(slot);
    // A button gives up 1 pixel above and 1 below; a tab leaves both pixels free on the side away
    // from the page.
    if (buttons_)
        return band.adjusted(0, kHeadroom / 2, 0, -kHeadroom / 2);
    return atBottom_ ? band.adjusted(0, 0, 0, -kHeadroom) : band.adjusted(0, kHeadroom, 0, 0);
}

QRect MdiTabStrip::tabRect(int index) const {
    if (index < 0 || index >= count())
        return {};
    // Relies on the layout having one slot per tab, in the same order. Each change of the list
    // must therefore drop the layout before a rectangle is asked for.
    return itemRect(layout().tabs[index]);
}

int MdiTabStrip::visibleRight() const {
    return layout().visibleRight;
}

int MdiTabStrip::tabAt(const QPoint& pos) const {
    // A slot can reach past the visible part when the strip scrolls. Without this test a press on
    // an arrow would hit the tab beneath it.
    if (pos.x() < 0 || pos.x() >= visibleRight())
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

bool MdiTabStrip::scrollArrowsShown() const {
    return layout().scrollArrows;
}

QRect MdiTabStrip::scrollArrowRect(bool forward) const {
    if (!scrollArrowsShown())
        return {};
    const int arrowWidth = frame::kScrollArrowsWidth / 2;
    // A made-up slot in the first row gives the arrows the same vertical extent as a tab. The back
    // arrow starts at visibleRight(), the forward arrow right after it.
    const QRect row = itemRect({0, 0, 1, frame::kTabRowHeight});
    return QRect(visibleRight() + (forward ? arrowWidth : 0), row.top(), arrowWidth, row.height());
}

void MdiTabStrip::ensureVisible(int index) {
    if (index < 0 || index >= count() || !scrollArrowsShown())
        return;
    // A tab before the visible range becomes the first one shown.
    if (index < layout().firstVisible) {
        firstVisible_ = index;
        invalidateLayout();
    }
    // For a tab cut off on the right, the strip scrolls one tab per pass and lays out again until
    // the right edge fits. The bound lastFirstVisible ends the loop even if it cannot fit.
    while (layout().tabs[index].right > visibleRight() &&
           layout().firstVisible < layout().lastFirstVisible) {
        firstVisible_ = layout().firstVisible + 1;
        invalidateLayout();
    }
    update();
}

bool MdiTabStrip::scrollBy(int tabs) {
    // A reference into the cached layout, valid until invalidateLayout() below; nothing reads it
    // after that.
    const frame::StripLayout& now = layout();
    // At the first tab a step of -1 is clamped back to 0, which equals the present position, so
    // the call returns false and nothing is repainted.
    const int wanted = std::clamp(now.firstVisible + tabs, 0, now.lastFirstVisible);
    if (!now.scrollArrows || wanted == now.firstVisible)
        return false;
    firstVisible_ = wanted;
    invalidateLayout();
    update();
    return true;
}

void MdiTabStrip::checkRows() {
    const int rows = layout().rows;
    if (rows == rowCount_)
        return;
    // rowCount_ is the count last announced, and sizeHint() uses it rather than the live layout.
    // It is stored before updateGeometry() and the signal, so whoever asks for the size in
    // response gets the new height.
    rowCount_ = rows;
    updateGeometry();
    emit relayoutRequested();
}

QSize MdiTabStrip::sizeHint() const {
    // The width asks just for the margin and the arrows, so many tabs do not force the window
    // wider; the expanding policy takes up the rest.
    return QSize(frame::kStripMargin + frame::kScrollArrowsWidth, frame::StripHeight(rowCount_));
}

QSize MdiTabStrip::minimumSizeHint() const {
    return sizeHint();
}

// ---- Mouse ----

QPoint MdiTabStrip::localPos(const QMouseEvent* event) const {
    return event->position().toPoint();
}

// The signal goes out even if the tab is already current, so a click on the selected tab is
// reported too. It comes after the strip's own state is updated.
void MdiTabStrip::pick(int index) {
    current_ = index;
    ensureVisible(index);
    update();
    emit currentRequested(index);
}

void MdiTabStrip::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = localPos(event);
    if (event->button() == Qt::LeftButton) {
        if (scrollArrowsShown() &&
            (scrollArrowRect(false).contains(pos) || scrollArrowRect(true).contains(pos))) {
            // A press on an arrow moves the view by one tab, without selecting a tab or preparing
            // a drag.
            scrollBy(scrollArrowRect(true).contains(pos) ? 1 : -1);
            return;
        }
        const int index = tabAt(pos);
        if (index < 0)
            return;
        pick(index);
        // The press just prepares a drag; mouseMoveEvent() decides whether it becomes one.
        pressed_ = true;
        pressPos_ = pos;
        dragStart_ = index;
        return;
    }
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        const int index = tabAt(pos);
        if (index < 0)
            return;
        // Selecting comes first, so the tab is already current in the strip when tabMouseAction()
        // is received.
        pick(index);
        const int kind =
            event->button() == Qt::RightButton ? frame::kTabRightClick : frame::kTabWheelClick;
        emit tabMouseAction(index, kind, event->globalPosition().toPoint());
    }
}

void MdiTabStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press. Passing it on keeps fast clicks with
    // other buttons, and fast presses on an arrow below, from losing every second one.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The first click of the pair selected the tab; outside the tabs it is the selected one.
    const QPoint pos = localPos(event);
    if (scrollArrowsShown() &&
        (scrollArrowRect(false).contains(pos) || scrollArrowRect(true).contains(pos))) {
        mousePressEvent(event);
        return;
    }
    int index = tabAt(pos);
    if (index < 0)
        index = current_;
    if (index < 0)
        return;
    // pressed_ is not set here, so holding the button after a double click and moving does not
    // drag the tab.
    pick(index);
    emit tabMouseAction(index, frame::kTabDoubleClick, event->globalPosition().toPoint());
}

void MdiTabStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = localPos(event);
    // The button state is tested besides pressed_: if the release went elsewhere, a move with the
    // left button up counts as hovering.
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        const int hovered = tabAt(pos);
        if (hovered != hovered_) {
            hovered_ = hovered;
            update();
        }
        return;
    }
    // The threshold is tested just until the drag has begun. Coming back to the starting tab
    // afterwards does not end the drag.
    if (!dragging_) {
        const QPoint moved = pos - pressPos_;
        const bool plainRows = !buttons_ && severalRows_;
        if (!frame::DragBegins(tabAt(pos) == dragStart_, plainRows, moved.x(), moved.y()))
            return;
        dragging_ = true;
        setCursor(Qt::DragMoveCursor);
    }
    // Each move event beyond the visible tabs scrolls by one tab; holding the pointer still there
    // does not scroll on.
    if (scrollArrowsShown()) {
        if (pos.x() < 0)
            scrollBy(-1);
        else if (pos.x() >= visibleRight())
            scrollBy(1);
    }
    // Done after scrolling, because the target depends on where the tabs now lie.
    updateDragFeedback(pos);
}

void MdiTabStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // The state is copied before cancelDrag() clears it, and dropTargetAt() needs dragStart_ as
    // well. The signals follow the cancel, so a receiver that changes the tab list finds no drag
    // in progress. The target comes from the release position, not from the last one painted.
    const bool wasDragging = dragging_;
    const int start = dragStart_;
    const frame::DropTarget target = dropTargetAt(localPos(event));
    cancelDrag();
    if (!wasDragging)
        return;
    switch (target.kind) {
        case frame::DropKind::OnTab: {
            // The tab's index after the move, which can equal the start; then there is nothing to
            // request.
            const int to = frame::MoveDestination(start, target.tab);
            if (to != start)
                emit moveRequested(start, to);
            break;
        }
        case frame::DropKind::AfterLast:
            // With five tabs, dropping tab 1 behind the last asks for a move from 1 to 4. Tab 4 is
            // already there and asks for nothing.
            if (start != count() - 1)
                emit moveRequested(start, count() - 1);
            break;
        case frame::DropKind::Duplicate:
            emit duplicateRequested(start);
            break;
        case frame::DropKind::None:
            break;
    }
}

frame::DropTarget MdiTabStrip::dropTargetAt(const QPoint& pos) const {
    if (dragStart_ < 0 || count() == 0)
        return {};
    // The rows count over the full width of the strip, so the empty space right of the last tab is
    // inside them although tabAt() finds no tab there. The last tab's rectangle is passed along
    // for such positions.
    const bool inRows =
        pos.x() >= 0 && pos.x() < width() && pos.y() >= rowsTop() && pos.y() < rowsBottom();
    return frame::DropTargetAt(dragStart_, tabAt(pos), ToTabRect(tabRect(count() - 1)), inRows,
                               pos.x(), pos.y());
}

void MdiTabStrip::updateDragFeedback(const QPoint& pos) {
    const frame::DropTarget target = dropTargetAt(pos);
    setCursor(target.kind == frame::DropKind::Duplicate ? Qt::DragCopyCursor : Qt::DragMoveCursor);
    // A repaint is needed just when the mark moves to another target, not on each mouse move
    // within the same one.
    if (target == dropTarget_)
        return;
    dropTarget_ = target;
    update();
}

void MdiTabStrip::cancelDrag() {
    // May be called with no drag running; it then clears a mere press. The cursor and the painting
    // are touched just when a drag had changed them.
    const bool wasDragging = dragging_;
    pressed_ = false;
    dragging_ = false;
    dragStart_ = -1;
    dropTarget_ = {};
    if (wasDragging) {
        unsetCursor();
        update();
    }
}

void MdiTabStrip::wheelEvent(QWheelEvent* event) {
    // An ignored event goes on to the parent widget, so the wheel still works for whatever lies
    // behind.
    if (settings_.bWheelChange != 1 || current_ < 0) {
        event->ignore();
        return;
    }
    // Fine-grained wheels send parts of a notch; a tab changes per whole notch.
    wheelRemainder_ += event->angleDelta().y();
    // Three events of 50 add up to 150: one step of -1 goes out and 30 is kept for the next event.
    // A single event of 240 gives two steps.
    while (wheelRemainder_ >= kWheelNotch) {
        wheelRemainder_ -= kWheelNotch;
        emit wheelStep(-1);
    }
    while (wheelRemainder_ <= -kWheelNotch) {
        wheelRemainder_ += kWheelNotch;
        emit wheelStep(1);
    }
    event->accept();
}

void MdiTabStrip::leaveEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so the hover mark has to be removed here.
    if (hovered_ >= 0) {
        hovered_ = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

bool MdiTabStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        if (index >= 0) {
            // The tip shows the full title even when the tab draws a shortened one. Passing the
            // tab's rectangle makes Qt hide the tip once the pointer leaves that tab.
            QToolTip::showText(help->globalPos(), tabs_[index].title, this, tabRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void MdiTabStrip::resizeEvent(QResizeEvent* event) {
    // The width goes into the layout, so the old one is void. A changed row count is not announced
    // from here; the timer's checkRows() finds it, outside the resize.
    invalidateLayout();
    ensureVisible(current_);
    QWidget::resizeEvent(event);
}

void MdiTabStrip::changeEvent(QEvent* event) {
    // The cached text widths depend on the font, and the padding used in layout() on the style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        remeasure();
    QWidget::changeEvent(event);
}

// ---- Painting ----

void MdiTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background =
        plain_ ? palette().color(QPalette::Window) : palette().color(QPalette::Button);
    painter.fillRect(rect(), background);
    if (count() == 0)
        return;

    // The frame goes first, so that the selected tab can cover its piece of the page edge. Buttons
    // stand alone and get no frame.
    if (!buttons_) {
        if (plain_)
            paintStyledFrame(painter);
        else
            paintGradientFrame(painter);
    }

    painter.save();
    // Keeps a tab that is partly out of view from being drawn over the arrows.
    painter.setClipRect(QRect(0, 0, visibleRight(), height()));
    auto paintTab = [&](int i) {
        if (buttons_ && plain_)
            paintStyledButton(painter, i);
        else if (buttons_)
            paintGradientButton(painter, i, i == current_);
        else if (plain_)
            paintStyledTab(painter, i);
        else
            paintGradientTab(painter, i, i == current_);
    };
    // Unselected tabs from the last to the first, the selected one on top.
    for (int i = count() - 1; i >= 0; --i) {
        if (i != current_)
            paintTab(i);
    }
    if (current_ >= 0)
        paintTab(current_);
    paintDragFeedback(painter);
    painter.restore();

    if (scrollArrowsShown()) {
        // The frame was painted without a clip across the full width, so the arrow area is filled
        // again before the arrows go on it.
        painter.fillRect(QRect(visibleRight(), 0, width() - visibleRight(), height()), background);
        paintScrollArrows(painter);
    }
}

void MdiTabStrip::paintTabText(QPainter& painter, int index, const QRect& area,
                               const QColor& colour) const {
    // A fixed width can be narrower than the text, which then ends in an ellipsis. The text is
    // drawn without mnemonic handling, so its ampersands need no escaping here.
    const QString shown = fontMetrics().elidedText(tabs_[index].text, Qt::ElideRight, area.width());
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

// The page edge the tabs stand on: a raised frame around the tab windows, of which the strip
// holds the side next to the tabs.
void MdiTabStrip::paintGradientFrame(QPainter& painter) const {
    const frame::Rgb unselected = frame::TabColour(ToRgb(palette().color(QPalette::Button)), false);
    const QColor light = ToQColor(frame::TabLightEdge(unselected));
    const QColor shadow = ToQColor(frame::TabShadowEdge(unselected));
    const int right = width() - 1;
    if (atBottom_) {
        // With the strip at the bottom the edge is the pixel row just above the tabs; at the top
        // it is the row just below them.
        const int edge = rowsTop() - 1;
        DrawVLine(painter, 0, 0, edge, light);
        DrawHLine(painter, 0, right, edge, shadow);
        DrawVLine(painter, right, 0, edge, shadow);
    } else {
        const int edge = rowsBottom();
        DrawHLine(painter, 0, right - 1, edge, light);
        DrawVLine(painter, 0, edge, height() - 1, light);
        DrawVLine(painter, right, edge, height() - 1, shadow);
    }
}

void MdiTabStrip::paintGradientTab(QPainter& painter, int index, bool selected) const {
    const frame::Rgb face = ToRgb(palette().color(QPalette::Button));
    const frame::Rgb top = frame::TabColour(face, selected);
    const frame::Rgb bottom = frame::TabGradientBottom(face, selected);
    const QRect item = tabRect(index);
    // The selected tab rises 2 pixels away from the page and covers 1 pixel of the page edge.
    QRect body = item;
    // A top tab whose item spans y 2 to 20 gets a body from 0 to 21. The 2 pixels are those kept
    // free by kHeadroom, so the first row is not cut off at the strip's border.
    if (selected)
        body = atBottom_ ? item.adjusted(0, -1, 0, 2) : item.adjusted(0, -2, 0, 1);

    // Bands run from the far side of the tab towards the page.
    const int h = body.height();
    if (frame::GradientFits(depth())) {
        for (int i = 0; i < h; i += frame::kGradientBandHeight) {
            // The last band is cut to what is left: if a band were 4 pixels, a height of 22 would
            // end in a band of 2.
            const int bandHeight = std::min(frame::kGradientBandHeight, h - i);
            // At the bottom the bands are stacked upwards. With a height of 22 and bands of 4, the
            // first lies at body.top() + 18, so the starting colour is on the lower side, away
            // from the page.
            const int y = atBottom_ ? body.top() + h - i - bandHeight : body.top() + i;
            painter.fillRect(QRect(body.left(), y, body.width(), bandHeight),
                             ToQColor(frame::GradientBand(top, bottom, i, h)));
        }
    } else {
        painter.fillRect(body, ToQColor(top));
    }

    const QColor light = ToQColor(frame::TabLightEdge(top));
    const QColor shadow = ToQColor(frame::TabShadowEdge(top));
    DrawVLine(painter, body.left(), body.top(), body.bottom(), light);
    DrawVLine(painter, body.right(), body.top(), body.bottom(), shadow);
    // No line is drawn on the side towards the page, so tab and page run together. The light top
    // line stops 1 pixel early and leaves the corner to the right shadow.
    if (atBottom_)
        DrawHLine(painter, body.left(), body.right(), body.bottom(), shadow);
    else
        DrawHLine(painter, body.left(), body.right() - 1, body.top(), light);

    // The text is centred in the item, not in the raised body, and the extra inset on the far side
    // shifts it towards the page.
    const int down = kTextInset + (selected ? 1 : 0);
    const QRect area = atBottom_ ? item.adjusted(kTextInset, 0, -kTextInset, -down)
                                 : item.adjusted(kTextInset, down, -kTextInset, 0);
    const QColor text =
        selected ? palette().color(QPalette::WindowText) : ToQColor(frame::TabTextColour(face));
    paintTabText(painter, index, area, text);
}

// Buttons in the gradient colours: raised, the selected one pressed in.
void MdiTabStrip::paintGradientButton(QPainter& painter, int index, bool selected) const {
    const frame::Rgb face = ToRgb(palette().color(QPalette::Button));
    const frame::Rgb top = frame::TabColour(face, selected);
    const frame::Rgb bottom = frame::TabGradientBottom(face, selected);
    const QRect body = tabRect(index);
    const int h = body.height();
    if (frame::GradientFits(depth())) {
        for (int i = 0; i < h; i += frame::kGradientBandHeight) {
            painter.fillRect(QRect(body.left(), body.top() + i, body.width(),
                                   std::min(frame::kGradientBandHeight, h - i)),
                             ToQColor(frame::GradientBand(top, bottom, i, h)));
        }
    } else {
        painter.fillRect(body, ToQColor(top));
    }
    const QColor light = ToQColor(frame::TabLightEdge(top));
    const QColor shadow = ToQColor(frame::TabShadowEdge(top));
    // Swapping light and shadow makes the selected button look pressed in; unlike a selected tab,
    // it keeps its size.
    const QColor topLeft = selected ? shadow : light;
    const QColor bottomRight = selected ? light : shadow;
    DrawHLine(painter, body.left(), body.right(), body.top(), topLeft);
    DrawVLine(painter, body.left(), body.top(), body.bottom(), topLeft);
    // These lines start 1 pixel in, so the lower left and upper right corners keep the colour of
    // the top and left lines.
    DrawHLine(painter, body.left() + 1, body.right(), body.bottom(), bottomRight);
    DrawVLine(painter, body.right(), body.top() + 1, body.bottom(), bottomRight);

    const int shift = selected ? 1 : 0;
    // Both sides move by the same amount, so the area keeps its width and a title is not elided
    // differently when selected.
    const QRect area = body.adjusted(kTextInset + shift, shift, -kTextInset + shift, shift);
    const QColor text =
        selected ? palette().color(QPalette::WindowText) : ToQColor(frame::TabTextColour(face));
    paintTabText(painter, index, area, text);
}

void MdiTabStrip::paintStyledFrame(QPainter& painter) const {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = atBottom_ ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // Only the side of the frame next to the tabs lies inside the strip.
    const int reach = frame::kTabRowHeight;
    // The frame is as tall as one tab row and placed so that its edge towards the tabs falls
    // inside the strip, overlapping them by the style's amount. What lies beyond the strip is
    // clipped by the widget.
    option.rect = atBottom_ ? QRect(0, rowsTop() + overlap - reach, width(), reach)
                            : QRect(0, rowsBottom() - overlap, width(), reach);
    // These rectangles let the style leave the frame open at the selected tab. Without a current
    // tab they stay empty.
    if (current_ >= 0) {
        option.selectedTabRect = rowBand(layout().tabs[current_]);
        option.tabBarRect = QRect(0, rowsTop(), visibleRight(), rowsBottom() - rowsTop());
    }
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

void MdiTabStrip::paintStyledTab(QPainter& painter, int index) const {
    const frame::StripLayout& placed = layout();
    // Neighbours count just within one row. The bounds cover the first tab, which asks for index
    // -1, and the last, which asks for count().
    auto sameRow = [&](int other) {
        return other >= 0 && other < count() && placed.tabs[other].top == placed.tabs[index].top;
    };
    QStyleOptionTab option;
    option.initFrom(this);
    // initFrom() takes the hover state of the whole strip, which would light up every tab; it is
    // cleared and set again for the hovered one alone.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (index == current_)
        option.state |= QStyle::State_Selected;
    if (index == hovered_)
        option.state |= QStyle::State_MouseOver;
    option.shape = atBottom_ ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
    option.rect = rowBand(placed.tabs[index]);
    const bool first = !sameRow(index - 1);
    const bool last = !sameRow(index + 1);
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    if (current_ >= 0 && current_ == index - 1 && sameRow(index - 1))
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (current_ >= 0 && current_ == index + 1 && sameRow(index + 1))
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    // Asked for after shape, position and selection are set, since the style may place the label
    // by them.
    const QRect label = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
    option.text = EscapeMnemonics(
        fontMetrics().elidedText(tabs_[index].text, Qt::ElideRight, std::max(label.width(), 0)));
    // The style draws a selected tab on towards the page without end; it may reach into the page
    // edge only from the row next to the page.
    const int row = placed.tabs[index].top / frame::kTabRowHeight;
    const bool nextToPage = atBottom_ ? row == 0 : row == placed.rows - 1;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    QRect clip = option.rect;
    if (nextToPage)
        clip = atBottom_ ? clip.adjusted(0, -overlap, 0, 0) : clip.adjusted(0, 0, 0, overlap);
    painter.save();
    // Intersecting keeps the clip set in paintEvent(), which holds the tabs off the arrows. The
    // clip is set before the translation because it is in strip coordinates.
    painter.setClipRect(clip, Qt::IntersectClip);
    // Tabs facing down are drawn flipped about their own row, which the style takes to start at 0.
    painter.translate(0, option.rect.top());
    option.rect.moveTop(0);
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    painter.restore();
}

void MdiTabStrip::paintStyledButton(QPainter& painter, int index) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.rect = tabRect(index);
    const bool selected = index == current_;
    option.state |= selected ? (QStyle::State_On | QStyle::State_Sunken) : QStyle::State_Raised;
    if (index == hovered_)
        option.state |= QStyle::State_MouseOver;
    // Just the bevel is left to the style; the text is drawn separately, so that it is elided like
    // that of the other looks.
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    QRect area = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
    if (selected) {
        // Moves the text by as much as the style moves it on its own pressed buttons.
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    paintTabText(painter, index, area, palette().color(QPalette::ButtonText));
}

void MdiTabStrip::paintScrollArrows(QPainter& painter) const {
    const frame::StripLayout& placed = layout();
    for (const bool forward : {false, true}) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.rect = scrollArrowRect(forward);
        // An arrow with nothing left to scroll is drawn disabled. A press on it is still taken,
        // but scrollBy() then changes nothing.
        const bool can =
            forward ? placed.firstVisible < placed.lastFirstVisible : placed.firstVisible > 0;
        option.state |= QStyle::State_Raised | QStyle::State_AutoRaise;
        if (!can)
            option.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        option.rect = option.rect.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(
            forward ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft, &option,
            &painter, this);
    }
}

// A blue frame around the dragged tab and a caret where it would land.
void MdiTabStrip::paintDragFeedback(QPainter& painter) const {
    if (!dragging_ || dragStart_ < 0)
        return;
    painter.setPen(kDragFrameColour);
    painter.setBrush(Qt::NoBrush);
    // A 1 pixel pen draws one pixel beyond the rectangle's width and height, so it is shrunk to
    // keep the frame within the tab.
    painter.drawRect(tabRect(dragStart_).adjusted(0, 0, -1, -1));

    QRect row;
    int x = 0;
    // A drop on a tab is marked at that tab's left edge, one behind the last tab at its right end.
    // Other targets show just the frame; a duplicate is told by the cursor.
    if (dropTarget_.kind == frame::DropKind::OnTab) {
        row = tabRect(dropTarget_.tab);
        x = row.left();
    } else if (dropTarget_.kind == frame::DropKind::AfterLast) {
        row = tabRect(count() - 1);
        x = row.left() + row.width();
    } else {
        return;
    }
    const QColor mark = palette().color(QPalette::Highlight);
    painter.fillRect(QRect(x - kMarkWidth / 2, row.top(), kMarkWidth, row.height()), mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    const double centre = x;
    // The heads point at each other from the two ends of the bar. With x at 100 the upper one
    // spans 96 to 104 at the top of the row and has its tip 4 pixels lower, at 100.
    const QPointF down[] = {{centre - kMarkArrow, double(row.top())},
                            {centre + kMarkArrow, double(row.top())},
                            {centre, double(row.top() + kMarkArrow)}};
    const QPointF up[] = {{centre - kMarkArrow, double(row.bottom() + 1)},
                          {centre + kMarkArrow, double(row.bottom() + 1)},
                          {centre, double(row.bottom() + 1 - kMarkArrow)}};
    painter.drawPolygon(down, 3);
    painter.drawPolygon(up, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace ferulo::ui

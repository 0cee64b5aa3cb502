/*
 * Lays out child widgets as bands in rows and lets the mouse resize and rearrange them. The order
 * of bands_ and the break bits in their styles define the rows; visibleRows() derives the shown
 * ones, and relayout() turns those into band rectangles, widget geometry and placedRows_. Painting
 * and hit testing read the rectangles and dragging reads placedRows_, so a change of order, width
 * or visibility has to end in relayout(). setStoredLayout() must come before the addBand() calls
 * it is meant to affect.
 */
#include "ui/frame/band_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace ferulo::ui {

namespace {
constexpr int kRowPadding = 1;  // above and below the contents of a row
}

CBandBar::CBandBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);  // for the cursor over the grippers
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Only keeps the two lists; bands already present do not move until a later addBand() applies the
// stored one.
void CBandBar::setStoredLayout(const std::vector<frame::BandEntry>& stored,
                               const std::vector<frame::BandEntry>& defaults) {
    stored_ = stored;
    defaults_ = defaults;
}

// Null content or a repeated id is ignored. The id must not be 0, which stands for "no band" in
// the hit test and in Drag.
void CBandBar::addBand(int id, QWidget* content, int minWidth, uint32_t style) {
    if (!content || findBand(id))
        return;
    // A band without bits of its own borrows those of the defaults, but not their row break or
    // hidden bit.
    if (style == 0) {
        for (const frame::BandEntry& entry : defaults_) {
            if (entry.id == id)
                style = entry.style & ~(frame::kBandBreak | frame::kBandHidden);
        }
    }
    Band band;
    band.id = id;
    band.content = content;
    band.minWidth = std::max(minWidth, 0);
    // cx includes the gripper: a minimum of 200 and a hint of 150 give 8 + 200 = 208.
    band.cx = kGripperWidth + std::max(band.minWidth, content->sizeHint().width());
    band.style = style & ~frame::kBandBreak;
    content->setParent(this);
    content->setVisible(!isHidden(band));
    bands_.push_back(band);
    if (stored_.empty()) {
        relayout();
    } else {
        // The whole stored layout is applied again at each arrival, so bands reach their stored
        // places in whatever order they are added.
        applyLayout(stored_);
    }
    for (const auto& [shownId, shown] : shownByOwner_)
        setBandVisible(shownId, shown);
}

void CBandBar::setBandVisible(int id, bool shown) {
    // Recorded before the lookup, so that isBandVisible() can answer for a band that has not been
    // added yet.
    std::erase_if(shownByOwner_, [id](const auto& entry) { return entry.first == id; });
    shownByOwner_.emplace_back(id, shown);
    Band* band = findBand(id);
    if (!band || isHidden(*band) == !shown)
        return;
    // Flipping the bit is enough, because the check above has returned unless the state really
    // changes.
    band->style ^= frame::kBandHidden;
    if (band->content)
        band->content->setVisible(shown);
    relayout();
}

bool CBandBar::isBandVisible(int id) const {
    if (const Band* band = findBand(id))
        return !isHidden(*band);
    // Not here yet: as its owner or the stored layout will have it.
    for (const auto& [shownId, shown] : shownByOwner_) {
        if (shownId == id)
            return shown;
    }
    for (const frame::BandEntry& entry : stored_) {
        if (entry.id == id)
            return !(entry.style & frame::kBandHidden);
    }
    // An id found nowhere counts as hidden.
    return false;
}

void CBandBar::applyLayout(const std::vector<frame::BandEntry>& entries) {
    // The result replaces bands_, so it must name each present band and no other: one left out
    // would vanish from the bar, and an unknown id would make the findBand() below return null.
    const std::vector<frame::BandEntry> restored =
        frame::RestoreBandLayout(layout(), frame::FormatBandLayout(entries));
    std::vector<Band> reordered;
    for (const frame::BandEntry& entry : restored) {
        Band band = *findBand(entry.id);
        band.cx = entry.cx;
        band.style = entry.style;
        if (band.content)
            band.content->setVisible(!isHidden(band));
        reordered.push_back(band);
    }
    if (!reordered.empty())
        reordered.front().style &= ~frame::kBandBreak;  // the first row needs no break
    bands_ = std::move(reordered);
    relayout();
}

std::vector<frame::BandEntry> CBandBar::layout() const {
    std::vector<frame::BandEntry> entries;
    for (const Band& band : bands_)
        entries.push_back({band.id, band.cx, band.style});
    return entries;
}

QRect CBandBar::gripperRect(int id) const {
    const Band* band = findBand(id);
    if (!band || isHidden(*band) || band->rect.isEmpty())
        return {};
    return QRect(band->rect.x(), band->rect.y(), kGripperWidth, band->rect.height());
}

QSize CBandBar::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const VisibleRow& row : visibleRows()) {
        int rowWidth = 0;
        // A restored cx can be narrower than the band's minimum, so the larger of the two counts.
        for (size_t index : row.bands)
            rowWidth += std::max(bands_[index].cx, smallestWidth(bands_[index]));
        width = std::max(width, rowWidth);
        height += row.height;
    }
    return {width, height};
}

// The same sums as sizeHint(), but with the smallest widths: the bar may be squeezed until its
// bands are at their minimum.
QSize CBandBar::minimumSizeHint() const {
    int width = 0;
    int height = 0;
    for (const VisibleRow& row : visibleRows()) {
        int rowWidth = 0;
        for (size_t index : row.bands)
            rowWidth += smallestWidth(bands_[index]);
        width = std::max(width, rowWidth);
        height += row.height;
    }
    return {width, height};
}

void CBandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Band& band : bands_) {
        const QRect gripper = gripperRect(band.id);
        if (gripper.isEmpty())
            continue;
        QStyleOption option;
        option.initFrom(this);
        // Insets the handle, so a gripper 8 wide is drawn 6 wide, with two pixels free above and
        // below.
        option.rect = gripper.adjusted(1, 2, -1, -2);
        option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
}

void CBandBar::resizeEvent(QResizeEvent*) {
    relayout();
}

void CBandBar::mousePressEvent(QMouseEvent* event) {
    const int id =
        event->button() == Qt::LeftButton ? bandAtGripper(event->position().toPoint()) : 0;
    if (id == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    beginDrag(id, event->position().toPoint());
    dragging_ = true;
}

void CBandBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!dragging_) {
        setCursor(bandAtGripper(pos) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    // A change of row is tried first; only while the band stays in its row does sideways movement
    // resize.
    if (moveBandToRow(drag_.bandId, pos)) {
        beginDrag(drag_.bandId, pos);  // widths are measured from the band's new place
        emit layoutChanged();
        return;
    }
    // resizedId is 0 when the dragged band is first in its row. The lookup then finds nothing, and
    // sideways movement has no effect.
    Band* resized = findBand(drag_.resizedId);
    if (!resized)
        return;
    // Measured from the start of the drag, not from the last move, so going past the limit and
    // back does not drift. With startCx 208 and start x 210, x 260 gives 258; x 50 gives 48, which
    // is raised to the minimum.
    const int cx = std::max(smallestWidth(*resized), drag_.startCx + pos.x() - drag_.start.x());
    if (cx == resized->cx)
        return;
    resized->cx = cx;
    relayout();
    emit layoutChanged();
}

void CBandBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
}

void CBandBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Deliberately no press: a double-click on a gripper neither resizes nor moves anything.
    event->accept();
}

bool CBandBar::isHidden(const Band& band) const {
    return (band.style & frame::kBandHidden) != 0;
}

int CBandBar::smallestWidth(const Band& band) const {
    return kGripperWidth + band.minWidth;
}

// The tallest content sets the height: contents 24 and 20 high give 24 + 2 = 26.
int CBandBar::rowHeight(const std::vector<size_t>& visibleBands) const {
    int height = 0;
    for (size_t index : visibleBands) {
        if (const QWidget* content = bands_[index].content)
            height = std::max({height, content->sizeHint().height(), content->minimumHeight()});
    }
    return height + 2 * kRowPadding;
}

// The first band opens a row with or without a break bit. Hidden bands are grouped too, so a
// hidden band that carries the break still keeps its row apart from the one above.
std::vector<std::vector<size_t>> CBandBar::rows() const {
    std::vector<std::vector<size_t>> result;
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (result.empty() || (bands_[i].style & frame::kBandBreak))
            result.emplace_back();
        result.back().push_back(i);
    }
    return result;
}

std::vector<CBandBar::VisibleRow> CBandBar::visibleRows() const {
    std::vector<VisibleRow> result;
    int top = 0;
    const std::vector<std::vector<size_t>> allRows = rows();
    for (size_t r = 0; r < allRows.size(); ++r) {
        VisibleRow row;
        // Keeps the index among all rows. If the middle one of three rows is hidden, the third has
        // row 2 here, though its top follows the first row directly.
        row.row = r;
        std::ranges::copy_if(allRows[r], std::back_inserter(row.bands),
                             [this](size_t index) { return !isHidden(bands_[index]); });
        if (row.bands.empty())
            continue;  // a row of hidden bands takes no space
        row.top = top;
        row.height = rowHeight(row.bands);
        top += row.height;
        result.push_back(std::move(row));
    }
    return result;
}

// The pointer is good only until bands_ is next rebuilt or grows.
CBandBar::Band* CBandBar::findBand(int id) {
    auto band = std::ranges::find(bands_, id, &Band::id);
    return band == bands_.end() ? nullptr : &*band;
}

const CBandBar::Band* CBandBar::findBand(int id) const {
    auto band = std::ranges::find(bands_, id, &Band::id);
    return band == bands_.end() ? nullptr : &*band;
}

int CBandBar::bandAtGripper(const QPoint& pos) const {
    for (const Band& band : bands_) {
        if (gripperRect(band.id).contains(pos))
            return band.id;
    }
    return 0;
}

// Needs placedRows_ to match bands_, so it runs after relayout(). The nearest shown band to the
// left is the one the drag will resize.
void CBandBar::beginDrag(int id, const QPoint& pos) {
    drag_ = Drag{id, pos, 0, 0};
    for (const VisibleRow& row : placedRows_) {
        auto dragged = std::ranges::find(row.bands, id, [this](size_t i) { return bands_[i].id; });
        if (dragged != row.bands.end() && dragged != row.bands.begin()) {
            const Band& previous = bands_[*std::prev(dragged)];
            drag_.resizedId = previous.id;
            // Starts from the width in effect, so a cx below the minimum does not leave a stretch
            // of the drag without effect.
            drag_.startCx = std::max(previous.cx, smallestWidth(previous));
        }
    }
}

// Returns true only when the band has changed rows; false leaves the movement to the caller as a
// possible resize.
bool CBandBar::moveBandToRow(int id, const QPoint& pos) {
    if (placedRows_.empty())
        return false;
    auto holdsBand = [&](const VisibleRow& row) {
        return std::ranges::any_of(row.bands, [&](size_t i) { return bands_[i].id == id; });
    };
    const auto current = std::ranges::find_if(placedRows_, holdsBand);
    if (current == placedRows_.end())
        return false;
    // A band alone in the first or last row would get the same place back, so no new row is opened
    // for it at that edge.
    const bool alone = current->bands.size() == 1;

    // A new row needs the pointer a whole row beyond the edge, so that a band whose row closes
    // as it leaves does not bounce between the rows that remain.
    enum class Target { Row, NewFirst, NewLast } target = Target::Row;
    const VisibleRow* into = nullptr;
    for (const VisibleRow& row : placedRows_) {
        if (pos.y() >= row.top && pos.y() < row.top + row.height)
            into = &row;
    }
    const VisibleRow& last = placedRows_.back();
    if (!into) {
        // A last row with top 26 and height 26 ends at 52, but a new row below needs y of at least
        // 78. Above a first row 26 high, y must be less than -26.
        if (pos.y() >= last.top + 2 * last.height && !(alone && &*current == &last))
            target = Target::NewLast;
        else if (pos.y() < -placedRows_.front().height &&
                 !(alone && current == placedRows_.begin()))
            target = Target::NewFirst;
        else
            return false;
    } else if (into == &*current) {
        return false;
    }

    // Works on copies grouped by rows(), hidden bands included, so that the row index kept in
    // placedRows_ fits.
    std::vector<std::vector<Band>> rowsOfBands;
    for (const std::vector<size_t>& row : rows()) {
        rowsOfBands.emplace_back();
        for (size_t index : row)
            rowsOfBands.back().push_back(bands_[index]);
    }
    Band moved = *findBand(id);
    for (std::vector<Band>& row : rowsOfBands)
        std::erase_if(row, [id](const Band& band) { return band.id == id; });

    if (target == Target::NewLast) {
        rowsOfBands.push_back({moved});
    } else if (target == Target::NewFirst) {
        rowsOfBands.insert(rowsOfBands.begin(), {moved});
    } else {
        // Before the first shown band whose middle lies right of the pointer.
        std::vector<Band>& row = rowsOfBands[into->row];
        // With shown bands centred at 100 and 300, a pointer at 150 puts the moved band between
        // them. With no centre to the right of the pointer it goes to the end.
        auto before = std::ranges::find_if(row, [&](const Band& band) {
            return !isHidden(band) && band.rect.center().x() > pos.x();
        });
        row.insert(before, moved);
    }
    // Emptied rows go only now, because dropping one before the insertion would shift the index in
    // into->row.
    std::erase_if(rowsOfBands, [](const std::vector<Band>& row) { return row.empty(); });
    setOrder(rowsOfBands);
    relayout();
    return true;
}

// Rewrites the break bits from position alone: rows {A, B} and {C} leave the break on C only.
void CBandBar::setOrder(const std::vector<std::vector<Band>>& rowsOfBands) {
    bands_.clear();
    for (const std::vector<Band>& row : rowsOfBands) {
        for (size_t i = 0; i < row.size(); ++i) {
            Band band = row[i];
            const bool startsRow = i == 0 && !bands_.empty();
            band.style =
                startsRow ? band.style | frame::kBandBreak : band.style & ~frame::kBandBreak;
            bands_.push_back(band);
        }
    }
}

void CBandBar::relayout() {
    // Cleared first, so that hidden bands end up with an empty rectangle and therefore no gripper
    // to draw or hit.
    for (Band& band : bands_)
        band.rect = {};
    placedRows_ = visibleRows();
    for (const VisibleRow& row : placedRows_) {
        int x = 0;
        for (size_t k = 0; k < row.bands.size(); ++k) {
            Band& band = bands_[row.bands[k]];
            // The last band of a row takes whatever the row has left.
            const int wanted = k + 1 == row.bands.size() ? width() - x : band.cx;
            // The stretched width goes into rect and not into cx, so layout() still reports the
            // width the band had. If the minimums do not fit, the row runs past the right edge.
            const int bandWidth = std::max(wanted, smallestWidth(band));
            band.rect = QRect(x, row.top, bandWidth, row.height);
            if (QWidget* content = band.content) {
                // Centres the content in its row: with 24 pixels inside the padding and a content
                // 20 high, it starts 2 pixels below the padding.
                const int inner = row.height - 2 * kRowPadding;
                const int height = std::min(
                    inner, std::max(content->sizeHint().height(), content->minimumHeight()));
                content->setGeometry(x + kGripperWidth,
                                     row.top + kRowPadding + (inner - height) / 2,
                                     bandWidth - kGripperWidth, height);
            }
            x += bandWidth;
        }
    }
    // The number or height of rows may have changed, so the parent layout has to ask for the size
    // hint again.
    updateGeometry();
    update();
}

}  // namespace ferulo::ui

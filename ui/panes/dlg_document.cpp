/*
 * Lists the open tabs, one row each, and turns mouse actions on the rows into signals or moves of
 * rows. A row holds the address of its tab's state and items_ leads from that address back to the
 * row, so callers mostly speak of tabs and the page finds the rows. The list widget judges
 * presses, releases and drags, then calls leftClicked(), runAction() or dropRows() on the page.
 * Drops and header sorts both go through applyOrder() and end with rowsReordered().
 */
#include "ui/panes/dlg_document.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/app_settings.h"
#include "core/frame/tab_set.h"
#include "core/panes/document_rows.h"
#include "core/tab/tab_state.h"
#include "ui/panes/dlg_doc_detail.h"

namespace ferulo::ui {
namespace {

// Kept in column 0 of each row: the tab state's address as an integer, then the number of the
// picture, which pictureOf() reads back.
constexpr int kTabRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kCountedWidthRole = Qt::UserRole + 2;  // per state column: the width counted
constexpr int kPictureSize = 8;
constexpr int kPictureCount = 11;
// Pixels of this colour in the picture strip are made transparent by LoadRowPictures().
const QRgb kTransparentColour = qRgb(0, 128, 128);
constexpr int kAutoScrollMs = 100;
constexpr int kLargestDragImageWidth = 420;

// The mouse settings hold these numbers and reach runAction() unchanged, so the order must stay: 2
// opens the details, 4 closes the tab.
enum Action { kActionNothing, kActionMenu, kActionDetails, kActionReload, kActionClose };

Qt::Alignment ToQt(panes::ColumnAlign align) {
    switch (align) {
        case panes::ColumnAlign::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case panes::ColumnAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case panes::ColumnAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Null without a row. The address is not checked in any way, so removeRow() has to be called
// before the tab's state is destroyed.
const tab::TabState* TabOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<const tab::TabState*>(item->data(0, kTabRole).value<quintptr>())
                : nullptr;
}

}  // namespace

// The list with the mouse behaviour of the page: a click activates, the right button and a
// double click run the chosen actions, and dragging the selected row moves it.
class DocumentListView : public QTreeWidget {
public:
    explicit DocumentListView(CDlgDocument& owner);

    int dropTarget() const { return dropTarget_; }
    bool isDragging() const { return dragging_; }
    void cancelDrag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int rowAt(int y) const;
    void startDrag(const QPoint& pos, const QPoint& globalPos);
    void followPointer(const QPoint& pos, const QPoint& globalPos);
    void scrollOneLine();
    void setDropTarget(int row);
    void endDrag(bool drop);
    QPixmap dragPicture(const std::vector<int>& rows) const;

    CDlgDocument& owner_;
    // Where the left button went down, in viewport coordinates; the drag distance and the hold on
    // the drag picture are measured from it.
    QPoint pressPos_;
    // Set by a left press on a selected row; without it no movement starts a drag.
    bool dragArmed_ = false;
    bool dragging_ = false;
    // Keeps the release that ends a double click from counting as one more click on the row.
    bool afterDoubleClick_ = false;
    // Held as tabs and not as row numbers; endDrag() looks their rows up again and leaves out
    // those that have gone.
    std::vector<const tab::TabState*> dragged_;
    // The row under the pointer, or -1 for the space below the rows, which dropRows() passes on as
    // no target.
    int dropTarget_ = -1;
    int scrollDirection_ = 0;  // -1 up, 1 down while the pointer is outside the rows
    QTimer autoScroll_;
    QLabel* dragImage_ = nullptr;
    QPoint dragHotSpot_;
};

namespace {

// Paints the drop target as selected without touching the real selection.
class DropTargetDelegate : public QStyledItemDelegate {
public:
    explicit DropTargetDelegate(DocumentListView& view) : QStyledItemDelegate(&view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (view_.isDragging() && index.row() == view_.dropTarget()) {
            option->state |= QStyle::State_Selected;
        }
    }

private:
    DocumentListView& view_;
};

}  // namespace

DocumentListView::DocumentListView(CDlgDocument& owner) : QTreeWidget(&owner), owner_(owner) {
    CDlgDocument::SetUpRowList(*this);
    setAutoScroll(false);  // the drag scrolls on its own timer
    setItemDelegate(new DropTargetDelegate(*this));

    autoScroll_.setInterval(kAutoScrollMs);
    connect(&autoScroll_, &QTimer::timeout, this, &DocumentListView::scrollOneLine);
}

// Probes just inside the left edge of the first column, so a row counts across the whole width,
// also to the right of its last column. The section position follows horizontal scrolling. Gives
// -1 where there is no row.
int DocumentListView::rowAt(int y) const {
    const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(0) + 1, y));
    return index.isValid() ? index.row() : -1;
}

void DocumentListView::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    // Another button pressed during a drag must change neither the selection nor the drag.
    if (dragging_) {
        return;
    }
    // The base class goes first because it selects the pressed row, and both the arming of a drag
    // and the right button's action work on the selection.
    QTreeWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const QTreeWidgetItem* item = itemAt(pos);
        // A press below the rows selects nothing; newer Qt keeps a single selection there.
        if (!item)
            clearSelection();
        pressPos_ = pos;
        dragArmed_ = item && item->isSelected();
    } else if (event->button() == Qt::RightButton) {
        owner_.runAction(owner_.settings_.bDocmouseR, event->globalPosition().toPoint());
    }
}

void DocumentListView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // Moving with the button down never drags a selection along as the base list would.
    const QPoint pos = event->position().toPoint();
    const QPoint globalPos = event->globalPosition().toPoint();
    if (!dragging_ && dragArmed_ &&
        (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        startDrag(pos, globalPos);
    }
    if (dragging_) {
        followPointer(pos, globalPos);
    }
}

void DocumentListView::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed_ = false;
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A release counts once: as a drop after a drag, as nothing after a double click, otherwise as
    // a click that activates the selected row.
    if (dragging_) {
        endDrag(true);
    } else if (!afterDoubleClick_) {
        owner_.leftClicked();
    }
    afterDoubleClick_ = false;
}

void DocumentListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragging_) {
        return;
    }
    afterDoubleClick_ = true;
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
        setCurrentItem(item);
    } else {
        // With the selection gone, runAction() finds no tab and does nothing.
        clearSelection();
    }
    owner_.runAction(owner_.settings_.bDocmouseDC, event->globalPosition().toPoint());
}

void DocumentListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // Swallowed so that the pane never closes; it only ends a drag.
            if (dragging_) {
                endDrag(false);
            }
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QTreeWidget::keyPressEvent(event);
    }
}

// The right button already ran its action on press.
void DocumentListView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

// Stacks pictures of those dragged rows that are in view, and gives a null pixmap if none is.
// Sizes are added up in logical pixels; the pixmap itself is larger by the device pixel ratio, so
// that it stays sharp.
QPixmap DocumentListView::dragPicture(const std::vector<int>& rows) const {
    // The least of the columns right of the scroll offset, the viewport and the limit: columns 900
    // wide, scrolled by 100 in a viewport of 600, give min(800, 600, 420) = 420.
    const int width = std::min(
        {header()->length() - header()->offset(), viewport()->width(), kLargestDragImageWidth});
    QList<QPixmap> pieces;
    int height = 0;
    for (const int row : rows) {
        const QRect rowRect = visualRect(model()->index(row, 0));
        if (!rowRect.isValid() || !viewport()->rect().intersects(rowRect)) {
            continue;
        }
        pieces.append(viewport()->grab(QRect(0, rowRect.top(), width, rowRect.height())));
        height += rowRect.height();
    }
    if (pieces.isEmpty() || width <= 0) {
        return {};
    }
    QPixmap picture(QSize(width, height) * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(palette().color(QPalette::Base));
    QPainter painter(&picture);
    int y = 0;
    for (const QPixmap& piece : pieces) {
        painter.drawPixmap(0, y, piece);
        // A piece's height is in device pixels: 32 at a ratio of 2 moves on by 16.
        y += piece.height() / piece.devicePixelRatio();
    }
    painter.setPen(palette().color(QPalette::Mid));
    // The outline's right and bottom edges fall one pixel beyond the size given, hence the 1 taken
    // off.
    painter.drawRect(0, 0, width - 1, height - 1);
    return picture;
}

// Turns an armed press into a drag: notes the selected tabs, shows the floating picture and sets
// the first target. With nothing selected it only disarms.
void DocumentListView::startDrag(const QPoint& pos, const QPoint& globalPos) {
    std::vector<int> rows;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        dragArmed_ = false;
        return;
    }
    dragged_.clear();
    for (const int row : rows) {
        dragged_.push_back(TabOf(topLevelItem(row)));
    }
    dragging_ = true;
    // Reset before the rows are grabbed, so that the picture shows no drop target mark.
    dropTarget_ = -1;

    const QPixmap picture = dragPicture(rows);
    if (!picture.isNull()) {
        const QRect first = visualRect(model()->index(rows.front(), 0));
        // The pointer holds the picture where it held the row: a press 5 pixels below the first
        // row's top stays 5 pixels below the picture's top.
        dragHotSpot_ = QPoint(pressPos_.x(), pressPos_.y() - first.top());
        dragHotSpot_.setX(std::clamp(dragHotSpot_.x(), 0, picture.width() - 1));
        // Made for the first drag and reused. It lets input through, so the list goes on getting
        // the mouse events while the picture lies under the pointer.
        if (!dragImage_) {
            dragImage_ =
                new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint |
                                     Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
            dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
            dragImage_->setAttribute(Qt::WA_ShowWithoutActivating);
            dragImage_->setWindowOpacity(0.7);
        }
        dragImage_->setPixmap(picture);
        // The pixmap counts device pixels, the label logical ones.
        dragImage_->resize(picture.size() / picture.devicePixelRatio());
        dragImage_->move(globalPos - dragHotSpot_);
        dragImage_->show();
    }
    followPointer(pos, globalPos);
}

// Inside the viewport the row under the pointer becomes the target and scrolling stops; outside,
// the timer takes over and sets the target at each tick. In a viewport 200 high, y = -1 scrolls
// up, 199 is still inside and 200 scrolls down.
void DocumentListView::followPointer(const QPoint& pos, const QPoint& globalPos) {
    if (dragImage_ && dragImage_->isVisible()) {
        dragImage_->move(globalPos - dragHotSpot_);
    }
    if (pos.y() < 0) {
        scrollDirection_ = -1;
    } else if (pos.y() >= viewport()->height()) {
        scrollDirection_ = 1;
    } else {
        scrollDirection_ = 0;
        autoScroll_.stop();
        setDropTarget(rowAt(pos.y()));
        return;
    }
    // Starting a running timer begins its interval again, so steady mouse movement could put off
    // the tick for as long as it lasted.
    if (!autoScroll_.isActive()) {
        autoScroll_.start();
    }
}

// One line per tick towards the pointer; the drop target moves to the row now at that edge.
void DocumentListView::scrollOneLine() {
    if (!dragging_ || scrollDirection_ == 0) {
        autoScroll_.stop();
        return;
    }
    verticalScrollBar()->triggerAction(scrollDirection_ < 0 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
    if (scrollDirection_ < 0) {
        setDropTarget(rowAt(0));
    } else {
        // Rows that do not fill the viewport leave no row at its bottom edge; the last row is the
        // target then.
        const int bottom = rowAt(viewport()->height() - 1);
        setDropTarget(bottom >= 0 ? bottom : topLevelItemCount() - 1);
    }
}

void DocumentListView::setDropTarget(int row) {
    if (row == dropTarget_) {
        return;
    }
    dropTarget_ = row;
    // The whole viewport, as both the old and the new target row change their look in
    // DropTargetDelegate.
    viewport()->update();
}

// Ends a drag, with or without a drop. All drag state is reset before dropRows() runs, because
// that moves rows and sends a signal, and a cancelDrag() reached from there must find no drag to
// end.
void DocumentListView::endDrag(bool drop) {
    autoScroll_.stop();
    scrollDirection_ = 0;
    if (dragImage_) {
        dragImage_->hide();
    }
    const int target = dropTarget_;
    const std::vector<const tab::TabState*> dragged = std::move(dragged_);
    dragged_.clear();
    dragging_ = false;
    dragArmed_ = false;
    dropTarget_ = -1;
    viewport()->update();
    std::vector<int> rows;
    for (const tab::TabState* tab : dragged) {
        if (QTreeWidgetItem* item = owner_.itemOf(tab)) {
            rows.push_back(indexOfTopLevelItem(item));
        }
    }
    if (!drop || rows.empty()) {
        return;
    }
    owner_.dropRows(rows, target);
}

// Called before rows are added, removed, moved or sorted, because the drop target is a row number
// and would then mean another row.
void DocumentListView::cancelDrag() {
    if (dragging_) {
        endDrag(false);
    }
}

CDlgDocument::CDlgDocument(const QString& profileDir, const app::AppSettings& settings,
                           QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"));
    list_ = new DocumentListView(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    pictures_ = LoadRowPictures(profileDir);
    setUpColumns();
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CDlgDocument::sortByColumn);
}

CDlgDocument::~CDlgDocument() {
    delete detail_;
}

QTreeWidget* CDlgDocument::list() const {
    return list_;
}

void CDlgDocument::SetUpRowList(QTreeWidget& list) {
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setAllColumnsShowFocus(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One scroll step is one whole row, which scrollOneLine() counts on.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Qt's own sorting stays off: the pages work out an order and move the rows themselves, and Qt
    // would otherwise sort each inserted row into a place of its own.
    list.setSortingEnabled(false);
    list.setIconSize(QSize(kPictureSize, kPictureSize));
    list.header()->setStretchLastSection(false);
    list.header()->setSectionsMovable(false);
    list.header()->setSectionsClickable(true);
    list.header()->setHighlightSections(false);
    // Lets a flag column be narrower than the style's usual minimum, down to the width of its
    // marks.
    list.header()->setMinimumSectionSize(1);

    // The selected row (the active tab) stays marked while the focus is elsewhere.
    QPalette colours = list.palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    list.setPalette(colours);
}

// Cuts the strip from left to right into squares of 8 pixels, 11 at most; a strip 50 wide gives 6,
// as the partial one is not used. If the image cannot be loaded the result is empty and the rows
// go without pictures.
QVector<QIcon> CDlgDocument::LoadRowPictures(const QString& profileDir) {
    QVector<QIcon> pictures;
    QImage strip(QDir(profileDir).filePath(QStringLiteral("Res/progress_status.bmp")));
    if (strip.isNull()) {
        return pictures;
    }
    // Gives the image an alpha channel and makes each scan line readable as 32-bit pixels, as the
    // loop below needs.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // The alpha byte is masked off on both sides, so the colour alone decides.
            if ((line[x] & RGB_MASK) == (kTransparentColour & RGB_MASK)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    for (int i = 0; i < kPictureCount && (i + 1) * kPictureSize <= strip.width(); ++i) {
        pictures.append(QIcon(QPixmap::fromImage(strip.copy(
            i * kPictureSize, 0, kPictureSize, std::min(kPictureSize, strip.height())))));
    }
    return pictures;
}

// An empty icon for a number out of range, as when the strip is missing or too short.
QIcon CDlgDocument::pictureIcon(int picture) const {
    return picture >= 0 && picture < pictures_.size() ? pictures_[picture] : QIcon();
}

// Widths are chosen once: a detail switched on shows its column from the next start.
void CDlgDocument::setUpColumns() {
    const auto columns = panes::DocumentColumns(settings_.wDocListViewState);
    list_->setColumnCount(static_cast<int>(columns.size()));
    QTreeWidgetItem* header = list_->headerItem();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const QString title = QString::fromUtf8(columns[c].header);
        header->setText(c, title);
        header->setToolTip(c, title);
        // A flag column is narrower than its name: its first characters show, the tip tells all.
        header->setTextAlignment(
            c, panes::IsStateColumn(c) ? Qt::AlignLeft | Qt::AlignVCenter : ToQt(columns[c].align));
        list_->setColumnWidth(c, columns[c].width);
        // A width of 0 marks a column that is switched off. It is hidden and not left out, so the
        // numbers of the columns after it do not shift.
        list_->setColumnHidden(c, columns[c].width == 0);
    }
}

// Null for a tab without a row, which the callers take as nothing to do.
QTreeWidgetItem* CDlgDocument::itemOf(const tab::TabState* tab) const {
    return items_.value(tab);
}

int CDlgDocument::rowCount() const {
    return list_->topLevelItemCount();
}

// The tabs from the top row down, read from the list each time, so that it holds after drops and
// sorts too.
QList<const tab::TabState*> CDlgDocument::rowOrder() const {
    QList<const tab::TabState*> order;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        order.append(TabOf(list_->topLevelItem(row)));
    }
    return order;
}

QString CDlgDocument::cellText(int row, int column) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? item->text(column) : QString();
}

int CDlgDocument::pictureOf(const tab::TabState* tab) const {
    const QTreeWidgetItem* item = itemOf(tab);
    return item ? item->data(0, kPictureRole).toInt() : -1;
}

// Writes the cells from first to last, both included, from the tab's present state. The row must
// already carry its tab, which is followed without a null check.
void CDlgDocument::fillColumns(QTreeWidgetItem* item, int first, int last) {
    const tab::TabState* tab = TabOf(item);
    const std::string userAgent = userAgent_.toStdString();
    for (int c = first; c <= last; ++c) {
        item->setText(c, QString::fromStdString(panes::DocumentCellText(
                             *tab, c, settings_.wDocListViewState, userAgent)));
    }
}

// Adds the row of a new tab, with the place clamped to the list: among 3 rows, 7 inserts at the
// end and -1 at the top. A null tab, or one that already has a row, is ignored.
void CDlgDocument::addRow(const tab::TabState* tab, int index) {
    if (!tab || itemOf(tab)) {
        return;
    }
    list_->cancelDrag();
    auto* item = new QTreeWidgetItem;
    item->setData(0, kTabRole, QVariant::fromValue(reinterpret_cast<quintptr>(tab)));
    const auto columns = panes::DocumentColumns(settings_.wDocListViewState);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        item->setTextAlignment(c, ToQt(columns[c].align));
    }
    // Only columns 0, 4 and 5 are filled now. refreshRow() later writes all but column 0, whose
    // text is therefore set just here.
    fillColumns(item, 0, 0);
    fillColumns(item, 4, 5);
    const int row = std::clamp(index, 0, rowCount());
    list_->insertTopLevelItem(row, item);
    items_.insert(tab, item);
    // Rows that come before the current one do not push it out of view.
    if (QTreeWidgetItem* current = list_->currentItem();
        current && current != item && list_->indexOfTopLevelItem(current) > row)
        list_->scrollToItem(current);
    // Comes after the insert into items_, through which setPicture() finds the row.
    setPicture(tab, kPictureNew);
    // The number and its picture must stay readable, also from tab 100 on.
    const int numberWidth = cellWidth(item, 0);
    if (numberWidth > list_->columnWidth(0)) {
        list_->setColumnWidth(0, numberWidth);
    }
}

void CDlgDocument::removeRow(const tab::TabState* tab) {
    QTreeWidgetItem* item = itemOf(tab);
    if (!item) {
        return;
    }
    // Done while the row is still in items_ and in the list, so that ending the drag finds
    // everything whole.
    list_->cancelDrag();
    items_.remove(tab);
    // The widths to take back are stored on the item, so this comes before its deletion. The flag
    // columns can shrink again afterwards.
    forgetStateWidths(item);
    delete list_->takeTopLevelItem(list_->indexOfTopLevelItem(item));
}

void CDlgDocument::refreshRow(const tab::TabState* tab) {
    QTreeWidgetItem* item = itemOf(tab);
    if (!item) {
        return;
    }
    fillColumns(item, 1, panes::kDocumentColumnCount - 1);
    // Follows the new texts, from which the widths are measured.
    fitStateColumns(item);
}

int CDlgDocument::cellWidth(QTreeWidgetItem* item, int column) const {
    const int width = list_->sizeHintForIndex(list_->indexFromItem(item, column)).width();
    return column == 0 && list_->rootIsDecorated() ? width + list_->indentation() : width;
}

// The flag columns are only as wide as their marks; the header tips give the full names.
void CDlgDocument::fitStateColumns(QTreeWidgetItem* item) {
    // For each flag column stateWidths_ maps a cell width to the number of rows that have it, so
    // the widest is known without measuring all rows again. Rows of 9, 9 and 14 give {9: 2, 14: 1}
    // and a column of 14; when the 14 becomes 9, the map is {9: 3} and the column shrinks to 9.
    // The row keeps the width it was counted with, so that exactly this one can be taken back.
    QList<QVariant> counted = item->data(0, kCountedWidthRole).toList();
    // A new row has an empty list; resizing fills it with invalid values, which mean not counted
    // yet.
    counted.resize(list_->columnCount());
    for (int c = 0; c < list_->columnCount(); ++c) {
        if (!panes::IsStateColumn(c) || list_->isColumnHidden(c)) {
            continue;
        }
        const int width = cellWidth(item, c);
        if (counted[c].isValid()) {
            const int old = counted[c].toInt();
            if (old == width) {
                continue;
            }
            uncountStateWidth(c, old);
        }
        ++stateWidths_[c][width];
        counted[c] = width;
        applyStateWidth(c);
    }
    item->setData(0, kCountedWidthRole, counted);
}

void CDlgDocument::forgetStateWidths(QTreeWidgetItem* item) {
    const QList<QVariant> counted = item->data(0, kCountedWidthRole).toList();
    for (int c = 0; c < counted.size(); ++c) {
        if (!counted[c].isValid()) {
            continue;
        }
        uncountStateWidth(c, counted[c].toInt());
        applyStateWidth(c);
    }
}

// A width whose count reaches 0 is erased, because applyStateWidth() takes the largest key as the
// widest row. The width must have been counted before: a missing key would start at 0, go to -1
// and stay in the map.
void CDlgDocument::uncountStateWidth(int column, int width) {
    std::map<int, int>& widths = stateWidths_[column];
    if (--widths[width] == 0) {
        widths.erase(width);
    }
}

// The map is sorted, so its last key is the largest width. With no widths counted, or none above
// 0, the column stays as it is.
void CDlgDocument::applyStateWidth(int column) {
    const std::map<int, int>& widths = stateWidths_[column];
    if (!widths.empty() && widths.rbegin()->first > 0 &&
        list_->columnWidth(column) != widths.rbegin()->first) {
        list_->setColumnWidth(column, widths.rbegin()->first);
    }
}

void CDlgDocument::setPicture(const tab::TabState* tab, int picture) {
    QTreeWidgetItem* item = itemOf(tab);
    if (!item || picture < 0 || picture >= kPictureCount) {
        return;
    }
    // Stored even when the strip has no such picture, so pictureOf() does not depend on the image
    // file.
    item->setData(0, kPictureRole, picture);
    item->setIcon(0, pictureIcon(picture));
}

// Selects the tab's row, brings it into view and gives it the active picture. It does not send
// rowActivated(), so a handler of that signal can call it without starting a loop.
void CDlgDocument::selectRow(const tab::TabState* tab) {
    QTreeWidgetItem* item = itemOf(tab);
    if (!item) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.size() != 1 || selected.front() != item) {
        list_->setCurrentItem(item);
    }
    list_->scrollToItem(item);
    setPicture(tab, kPictureActive);
}

// The second number is the place the row ends up in: moving 0 to 2 in A, B, C gives B, C, A.
// Either number out of range leaves the list alone.
void CDlgDocument::moveRow(int from, int to) {
    const int count = rowCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return;
    }
    list_->cancelDrag();
    QTreeWidgetItem* item = list_->takeTopLevelItem(from);
    list_->insertTopLevelItem(to, item);
    // Taking the row out also took away its selection, so it is selected again.
    list_->setCurrentItem(item);
}

void CDlgDocument::setUserAgent(const QString& userAgent) {
    userAgent_ = userAgent;
    // Only the last column is written again; the stored text also serves later refreshes and the
    // details dialog.
    const int column = panes::kDocumentColumnCount - 1;
    for (int row = 0; row < rowCount(); ++row) {
        fillColumns(list_->topLevelItem(row), column, column);
    }
}

// Null unless exactly one row is selected; clicks and actions then do nothing.
const tab::TabState* CDlgDocument::selectedTab() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.size() == 1 ? TabOf(selected.front()) : nullptr;
}

// Rows, with their texts, pictures and selection, put in `order` (old indexes, top first).
void CDlgDocument::applyOrder(const std::vector<int>& order) {
    const int count = rowCount();
    // The order must name each row once. A wrong length, an index out of range or a repeated one
    // returns before any row has moved. For A, B, C the order 2, 0, 1 gives C, A, B.
    if (static_cast<int>(order.size()) != count) {
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < count; ++row) {
        items.append(list_->topLevelItem(row));
    }
    // Emptying the list loses the selection, the current row and the scroll position, so they are
    // noted first.
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    QTreeWidgetItem* current = list_->currentItem();
    const int scroll = list_->verticalScrollBar()->value();

    QList<QTreeWidgetItem*> reordered;
    for (const int from : order) {
        if (from < 0 || from >= count || reordered.contains(items[from])) {
            return;
        }
        reordered.append(items[from]);
    }
    // Items taken out are not deleted, so the pointers in items_ and in the lists above stay
    // valid.
    while (list_->topLevelItemCount() > 0) {
        list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
    }
    list_->addTopLevelItems(reordered);
    if (current) {
        // Sets the current row alone; the selection is put back row by row below.
        list_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    for (QTreeWidgetItem* item : selected) {
        item->setSelected(true);
    }
    // Comes last, because making a row current may have scrolled the list.
    list_->verticalScrollBar()->setValue(scroll);
}

void CDlgDocument::sortByColumn(int column) {
    list_->cancelDrag();
    const QList<const tab::TabState*> rows = rowOrder();
    const std::vector<const tab::TabState*> tabs(rows.begin(), rows.end());
    const auto order = panes::SortedOrder(tabs, column, sortDescending_);
    // One flag for all columns, so a click on another header also turns the direction round.
    sortDescending_ = !sortDescending_;
    // Keeps the list from being painted while applyOrder() has it empty.
    list_->setUpdatesEnabled(false);
    applyOrder(order);
    list_->setUpdatesEnabled(true);
    emit rowsReordered();
}

// The row numbers in dragged are those before the move, so the items are fetched first. There must
// be at least one, as front() is used below; endDrag() returns early when none is left.
void CDlgDocument::dropRows(const std::vector<int>& dragged, int target) {
    QList<QTreeWidgetItem*> moved;
    for (const int row : dragged) {
        moved.append(list_->topLevelItem(row));
    }
    applyOrder(frame::OrderAfterDrop(rowCount(), dragged,
                                     target >= 0 ? std::optional<int>(target) : std::nullopt));
    // The dragged rows were the selected ones, whatever the button's release did meanwhile.
    list_->setCurrentItem(moved.front(), 0, QItemSelectionModel::ClearAndSelect);
    for (QTreeWidgetItem* item : moved) {
        item->setSelected(true);
    }
    emit rowsReordered();
}

// Also reached by a click below the rows, where the press has cleared the selection, so nothing is
// sent.
void CDlgDocument::leftClicked() {
    const tab::TabState* tab = selectedTab();
    if (!tab) {
        return;
    }
    setPicture(tab, kPictureActive);
    emit rowActivated(tab);
}

// The number comes straight from a setting, and any outside 1 to 4 does nothing. The action
// applies to the selected row; globalPos only tells where the menu should open.
void CDlgDocument::runAction(int action, const QPoint& globalPos) {
    if (action <= kActionNothing || action > kActionClose) {
        return;
    }
    const tab::TabState* tab = selectedTab();
    if (!tab) {
        return;
    }
    switch (action) {
        case kActionMenu:
            emit contextMenuRequested(tab, globalPos);
            break;
        case kActionDetails:
            openDetails(tab);
            break;
        case kActionReload:
            emit reloadActiveRequested();
            break;
        case kActionClose:
            emit closeRequested(tab);
            break;
    }
}

// A snapshot: the dialog does not follow later changes of the tab.
void CDlgDocument::openDetails(const tab::TabState* tab) {
    // One dialog per page: the previous one goes, whether still open or only hidden by its
    // buttons, and a new one is made with the present text.
    delete detail_;
    const std::string text =
        panes::DocDetailText(*tab, settings_.wDocListViewState, userAgent_.toStdString());
    detail_ = new CDlgDocDetail(QString::fromStdString(text), this);
    detail_->show();
    detail_->raise();
    detail_->activateWindow();
}

}  // namespace ferulo::ui

/*
 * Shows the closed tabs as rows of a list and turns a left double click into a request to open the
 * row's URL again. Each closed tab goes both into the record and into the list, where header
 * clicks may rearrange the rows. A number stored in each row ties the two together, so a sort asks
 * the record for an order and moves the existing rows into it. The list widget handles the mouse
 * and keys and calls back into the page that owns it.
 */
#include "ui/panes/dlg_closed_document.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <ctime>

#include "ui/panes/dlg_document.h"

namespace ferulo::ui {
namespace {

enum Column { kNumberColumn, kDateColumn, kTitleColumn, kUrlColumn };
constexpr int kColumnCount = panes::ClosedDocuments::kColumnCount;

// Each row remembers its place in the record of closed documents, which sorting leaves alone.
constexpr int kRecordRole = Qt::UserRole;

}  // namespace

// The list reacts to a left double click and a header click only: single and right clicks just
// select, Return and Escape do nothing, and moving with the button down neither drags nor
// carries the selection along.
class ClosedDocumentList : public QTreeWidget {
public:
    explicit ClosedDocumentList(CDlgClosedDocument& owner) : QTreeWidget(&owner), owner_(owner) {
        CDlgDocument::SetUpRowList(*this);
    }

    // Of one row: the columns only grow, so the new row is all that needs measuring.
    int cellWidth(QTreeWidgetItem* item, int column) const {
        const int width = sizeHintForIndex(indexFromItem(item, column)).width();
        // The size hint covers the cell alone; with root decoration the first column also has to
        // hold the indentation.
        return column == 0 && rootIsDecorated() ? width + indentation() : width;
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) {
            return;
        }
        QTreeWidget::mouseMoveEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (!item) {
            clearSelection();
            return;
        }
        setCurrentItem(item);
        owner_.reopen(indexOfTopLevelItem(item));
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Accepted, so that the key does not travel on to a parent widget.
                event->accept();
                return;
            default:
                QTreeWidget::keyPressEvent(event);
        }
    }

    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

private:
    CDlgClosedDocument& owner_;
};

CDlgClosedDocument::CDlgClosedDocument(const QString& profileDir, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("閉じたﾄﾞｷｭﾒﾝﾄ履歴"));
    list_ = new ClosedDocumentList(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    const QVector<QIcon> pictures = CDlgDocument::LoadRowPictures(profileDir);
    // value() gives an empty icon when the pictures could not be loaded, and the rows then have
    // none.
    closedPicture_ = pictures.value(CDlgDocument::kPictureClosed);

    list_->setColumnCount(kColumnCount);
    list_->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Date"), QStringLiteral("Title"),
                            QStringLiteral("URL")});
    list_->headerItem()->setTextAlignment(kNumberColumn, Qt::AlignRight | Qt::AlignVCenter);
    const int widths[kColumnCount] = {35, 120, 200, 250};
    for (int c = 0; c < kColumnCount; ++c) {
        list_->setColumnWidth(c, widths[c]);
    }
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CDlgClosedDocument::sortByColumn);
}

QTreeWidget* CDlgClosedDocument::list() const {
    return list_;
}

int CDlgClosedDocument::rowCount() const {
    return list_->topLevelItemCount();
}

QString CDlgClosedDocument::cellText(int row, int column) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CDlgClosedDocument::recordClosedTab(const QString& title, const QString& url) {
    // Read before the add: with three entries on record the new row stores 3, which sortByColumn()
    // matches against the record's order.
    const int record = static_cast<int>(documents_.rows().size());
    const panes::ClosedDocument& closed =
        documents_.add(title.toStdString(), url.toStdString(), std::time(nullptr));

    auto* item = new QTreeWidgetItem;
    item->setData(0, kRecordRole, record);
    item->setTextAlignment(kNumberColumn, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < kColumnCount; ++c) {
        item->setText(c, QString::fromStdString(panes::ClosedDocuments::CellText(closed, c)));
    }
    item->setIcon(kNumberColumn, closedPicture_);
    list_->addTopLevelItem(item);

    // The number with its picture and the whole date stay readable whatever the font, and the
    // number also from row 100 on.
    for (const int column : {kNumberColumn, kDateColumn}) {
        const int width = list_->cellWidth(item, column);
        if (width > list_->columnWidth(column)) {
            list_->setColumnWidth(column, width);
        }
    }
}

void CDlgClosedDocument::reopen(int row) {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item) {
        // The URL comes from the row's own cell, so a sorted list still opens the row that was
        // clicked.
        emit reopenRequested(item->text(kUrlColumn));
    }
}

void CDlgClosedDocument::sortByColumn(int column) {
    const std::vector<int> order = documents_.sortedOrder(column, sortDescending_);
    // One flag serves all columns: the first click on any header sorts with true, the next with
    // false, even on another column.
    sortDescending_ = !sortDescending_;

    // The rows by record number, since the order speaks in those and not in the places the rows
    // have now. A number out of range ends the sort before anything has moved.
    QVector<QTreeWidgetItem*> byRecord(rowCount(), nullptr);
    for (int row = 0; row < rowCount(); ++row) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        const int record = item->data(0, kRecordRole).toInt();
        if (record < 0 || record >= byRecord.size()) {
            return;
        }
        byRecord[record] = item;
    }
    QList<QTreeWidgetItem*> ordered;
    for (const int record : order) {
        if (record >= 0 && record < byRecord.size() && byRecord[record]) {
            ordered.append(byRecord[record]);
            byRecord[record] = nullptr;
        }
    }
    // The rows are taken out next, and one missing from the new order would not come back. For
    // three rows the order 2, 0 yields two items, so the list stays as it is.
    if (ordered.size() != rowCount()) {
        return;
    }
    // Taking rows out disturbs the current row and the selection, so both are noted first.
    QTreeWidgetItem* current = list_->currentItem();
    const bool currentSelected = current && current->isSelected();
    list_->setUpdatesEnabled(false);
    while (rowCount() > 0) {
        // takeTopLevelItem() hands the item over without deleting it, so its texts, icon and
        // record number live on.
        list_->takeTopLevelItem(rowCount() - 1);
    }
    list_->addTopLevelItems(ordered);
    if (current) {
        // A row can be current without being selected, as after a double click below the rows;
        // NoUpdate leaves it so.
        list_->setCurrentItem(
            current, 0,
            currentSelected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    }
    list_->setUpdatesEnabled(true);
}

}  // namespace ferulo::ui

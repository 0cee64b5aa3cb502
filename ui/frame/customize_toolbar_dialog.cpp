/*
 * Lets the user rearrange the toolbar in two lists, the buttons still available and the current
 * ones. Each row carries its command id, and a button stands in one list at a time, while
 * separators can be added without limit. setCurrent() fills both lists, the add, remove and move
 * slots change them, and updateButtons() then enables what is possible. The dialog does not touch
 * the toolbar: its user reads the result from layout().
 */
#include "ui/frame/customize_toolbar_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/frame/command_table.h"
#include "ui/app/qt_text.h"

namespace ferulo::ui {
namespace {

// Rows are told apart by the id stored here, not by their text.
constexpr int kIdRole = Qt::UserRole;

bool IsToolbarButton(int id) {
    const frame::CommandInfo* info = frame::FindCommand(id);
    return info && info->toolbar;
}

// Where the button stands in the default layout; the available list keeps that order.
int DefaultPosition(int id) {
    // Neither pointer is checked, so the id must be a toolbar button's; the separator must not get
    // here.
    return frame::FindCommand(id)->toolbar->position;
}

int ItemId(const QListWidgetItem* item) {
    return item->data(kIdRole).toInt();
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A QDialog would otherwise let Enter press whichever button has the focus. With this off,
    // Enter goes to the default button, which is the close button.
    button->setAutoDefault(false);
    return button;
}

QListWidget* MakeList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(220, 260);
    return list;
}

}  // namespace

CCustomizeDialog::CCustomizeDialog(std::vector<int> current, std::function<QIcon(int)> icon,
                                   QWidget* parent)
    : QDialog(parent), icon_(std::move(icon)) {
    setWindowTitle(QStringLiteral("ツールバーのカスタマイズ"));

    availableList_ = MakeList("availableList", this);
    currentList_ = MakeList("currentList", this);
    auto* availableLabel = new QLabel(QStringLiteral("利用できるボタン(&V):"), this);
    // The buddy makes the label's mnemonic, Alt+V here, move the focus to the list.
    availableLabel->setBuddy(availableList_);
    auto* currentLabel = new QLabel(QStringLiteral("現在のボタン(&T):"), this);
    currentLabel->setBuddy(currentList_);

    addButton_ = MakeButton(QStringLiteral("追加(&A) ->"), "addButton", this);
    removeButton_ = MakeButton(QStringLiteral("<- 削除(&R)"), "removeButton", this);
    upButton_ = MakeButton(QStringLiteral("上へ(&U)"), "upButton", this);
    downButton_ = MakeButton(QStringLiteral("下へ(&D)"), "downButton", this);
    auto* resetButton = MakeButton(QStringLiteral("リセット(&E)"), "resetButton", this);
    auto* closeButton = MakeButton(QStringLiteral("閉じる"), "closeButton", this);
    closeButton->setDefault(true);

    connect(addButton_, &QPushButton::clicked, this, &CCustomizeDialog::addSelected);
    connect(removeButton_, &QPushButton::clicked, this, &CCustomizeDialog::removeSelected);
    connect(upButton_, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(resetButton, &QPushButton::clicked, this, &CCustomizeDialog::reset);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The slots take no item and work on the current row, which the first click of the double
    // click has set.
    connect(availableList_, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::addSelected);
    connect(currentList_, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::removeSelected);
    connect(availableList_, &QListWidget::currentRowChanged, this,
            &CCustomizeDialog::updateButtons);
    connect(currentList_, &QListWidget::currentRowChanged, this, &CCustomizeDialog::updateButtons);

    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    moveColumn->addWidget(addButton_);
    moveColumn->addWidget(removeButton_);
    moveColumn->addStretch();

    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(closeButton);
    sideColumn->addWidget(resetButton);
    sideColumn->addSpacing(12);
    sideColumn->addWidget(upButton_);
    sideColumn->addWidget(downButton_);
    sideColumn->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(availableList_, 1, 0);
    grid->addLayout(moveColumn, 1, 1);
    grid->addWidget(currentList_, 1, 2);
    grid->addLayout(sideColumn, 1, 3);

    // Comes last, because it ends in updateButtons(), which needs both lists and all four buttons
    // to exist.
    setCurrent(current);
}

// Reads the rows from top to bottom, separators included, in the form setCurrent() accepts.
std::vector<int> CCustomizeDialog::layout() const {
    std::vector<int> order;
    for (int row = 0; row < currentList_->count(); ++row)
        order.push_back(ItemId(currentList_->item(row)));
    return order;
}

// Rebuilds both lists from a layout. With a button A and the separator S, the order A, S, A, S
// shows as A, S, S: the second A is dropped, the second separator stays.
void CCustomizeDialog::setCurrent(const std::vector<int>& order) {
    currentList_->clear();
    availableList_->clear();
    std::vector<int> shown;
    for (int id : order) {
        // Ids that are no toolbar button, or a button a second time, cannot be shown.
        if (id != frame::kToolbarSeparator &&
            (!IsToolbarButton(id) || std::ranges::find(shown, id) != shown.end()))
            continue;
        shown.push_back(id);
        currentList_->addItem(makeItem(id));
    }
    // The separator entry stays on top of the available list: it never runs out.
    availableList_->addItem(makeItem(frame::kToolbarSeparator));
    // Going through the default layout gives the available list its order.
    for (int id : frame::DefaultToolbarLayout()) {
        if (id != frame::kToolbarSeparator && std::ranges::find(shown, id) == shown.end())
            availableList_->addItem(makeItem(id));
    }
    availableList_->setCurrentRow(0);
    // Row -1 means no selection, for an empty layout.
    currentList_->setCurrentRow(currentList_->count() > 0 ? 0 : -1);
    // Called explicitly, since currentRowChanged stays silent when the row is the same as before.
    updateButtons();
}

// The item has no owner until the caller puts it into a list. Apart from the separator, the id
// must have a record, as the lookup is not checked.
QListWidgetItem* CCustomizeDialog::makeItem(int id) const {
    auto* item = new QListWidgetItem;
    item->setData(kIdRole, id);
    if (id == frame::kToolbarSeparator) {
        item->setText(QStringLiteral("区切り"));
        return item;
    }
    const std::string_view tooltip = frame::FindCommand(id)->tooltip;
    item->setText(QtText(tooltip));
    if (icon_)
        item->setIcon(icon_(id));
    return item;
}

void CCustomizeDialog::returnToAvailable(int id) {
    int row = 1;  // after the separator entry
    // Stops at the first button that stands later by default. With positions 2 and 5 in rows 1 and
    // 2, a button of position 4 passes row 1 and goes in at row 2; past the last row it is
    // appended.
    while (row < availableList_->count() &&
           DefaultPosition(ItemId(availableList_->item(row))) < DefaultPosition(id))
        ++row;
    availableList_->insertItem(row, makeItem(id));
}

void CCustomizeDialog::addSelected() {
    const int availableRow = availableList_->currentRow();
    if (availableRow < 0)
        return;
    const int id = ItemId(availableList_->item(availableRow));
    if (id != frame::kToolbarSeparator) {
        // takeItem() hands over ownership, so the item has to be deleted here.
        delete availableList_->takeItem(availableRow);
        // Selects the entry that moved up, or the new last one: after taking row 4 of five rows,
        // min(4, 3) selects row 3. The separator keeps this list from running empty.
        availableList_->setCurrentRow(std::min(availableRow, availableList_->count() - 1));
    }
    // Like the toolbar itself: the new slot goes before the selected one, so that repeated adds
    // keep their order; without a selection it goes to the end.
    const int currentRow = currentList_->currentRow();
    if (currentRow < 0) {
        currentList_->addItem(makeItem(id));
    } else {
        currentList_->insertItem(currentRow, makeItem(id));
        // The old selection has slid down by one and is selected again. With C selected in A, C,
        // adding X and then Y gives A, X, Y, C.
        currentList_->setCurrentRow(currentRow + 1);
    }
    updateButtons();
}

void CCustomizeDialog::removeSelected() {
    const int row = currentList_->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = currentList_->takeItem(row);
    // The id has to be read before the item is deleted.
    const int id = ItemId(item);
    delete item;
    // A separator is simply dropped, since its entry in the available list is still there.
    if (id != frame::kToolbarSeparator)
        returnToAvailable(id);
    // With the last row gone this gives min(0, -1) = -1, no selection.
    currentList_->setCurrentRow(std::min(row, currentList_->count() - 1));
    updateButtons();
}

void CCustomizeDialog::moveSelected(int step) {
    const int row = currentList_->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= currentList_->count())
        return;
    // The row is taken out before the insertion, so target counts in the shortened list and fits
    // both directions. Moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    currentList_->insertItem(target, currentList_->takeItem(row));
    currentList_->setCurrentRow(target);
    updateButtons();
}

// Discards the changes made so far and fills both lists anew from the default layout.
void CCustomizeDialog::reset() {
    const auto defaults = frame::DefaultToolbarLayout();
    setCurrent(std::vector<int>(defaults.begin(), defaults.end()));
}

// Mirrors the checks in the slots: up needs a row above the selected one, down a row below it.
// Each slot that changes the lists calls this, because a move can change what is possible.
void CCustomizeDialog::updateButtons() {
    const int row = currentList_->currentRow();
    addButton_->setEnabled(availableList_->currentRow() >= 0);
    removeButton_->setEnabled(row >= 0);
    upButton_->setEnabled(row > 0);
    downButton_->setEnabled(row >= 0 && row + 1 < currentList_->count());
}

}  // namespace ferulo::ui

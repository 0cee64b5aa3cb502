/*
 * Lists the plug-ins found in the profile's plug-in folder and lets the user register, delete,
 * tick, move and sort them. The tree itself is the working state: row order and check marks are
 * turned into the list file by apply(), and each row carries its path as raw bytes beside the
 * shown text. Registering and deleting work on the folder at once, before apply(), and call the
 * owner's callback to free the plug-ins before a file is replaced or removed. changed_ remembers
 * such work until apply() reports it.
 */
#include "ui/settings/plugin_settings_page.h"

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "core/plugins/document_snapshot.h"
#include "core/plugins/plugin_entry.h"
#include "core/plugins/plugin_registry.h"
#include "core/text/text_utils.h"
#include "ui/plugins/plugin_icon.h"
#include "ui/settings/keep_open_on_escape.h"

namespace ferulo::ui {
namespace {

// The path as plugin.dat holds it; the shown text may not carry every byte back.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIconSize = 16;

QString PathText(const std::string& path) {
    return QString::fromStdString(path);
}

// A null item gives an empty path, so rowPath() is harmless for a row number outside the list.
std::string PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(CDlgSetTab12::kPathColumn, kPathRole).toByteArray().toStdString()
                : std::string();
}

// Whether both paths name one file: copying a file onto itself would first remove it.
bool SameFile(const QString& a, const QString& b) {
    // The canonical path resolves links and is empty for a file that does not exist. Without the
    // emptiness test two missing files would compare as the same one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

QPushButton* AddButton(QHBoxLayout* row, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Push buttons inside a QDialog are auto-default and could take the Enter key from the
    // dialog's own OK button.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

CDlgSetTab12::CDlgSetTab12(app::AppSettings& settings, const QString& profileDir,
                           std::function<void()> freeAllPlugins, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      pluginFolder_(plugins::PluginFolderOf(profileDir.toStdString())),
      freeAllPlugins_(std::move(freeAllPlugins)) {
    setWindowTitle(QStringLiteral("プラグイン設定"));

    enableBox_ = new QCheckBox(QStringLiteral("プラグイン機能を利用する ※要再起動"), this);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setIconSize(QSize(kIconSize, kIconSize));
    // Row order is data here, as apply() writes the rows in the order shown. Automatic sorting
    // would undo moveSelected(); sortByColumn() sorts once per header click instead.
    list_->setSortingEnabled(false);
    list_->setColumnCount(kColumnCount);
    list_->setHeaderLabels({QStringLiteral("プラグイン名"), QStringLiteral("バージョン"),
                            QStringLiteral("著作権"), QStringLiteral("プラグインパス")});
    const int widths[kColumnCount] = {150, 80, 170, 400};
    for (int c = 0; c < kColumnCount; ++c)
        list_->setColumnWidth(c, widths[c]);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsMovable(false);
    // A tree widget's header is not clickable by default, and without this sectionClicked would
    // not be emitted.
    list_->header()->setSectionsClickable(true);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(buttons, QStringLiteral("プラグイン登録"), this);
    QPushButton* remove = AddButton(buttons, QStringLiteral("削除"), this);
    buttons->addStretch();
    QPushButton* up = AddButton(buttons, QStringLiteral("▲"), this);
    QPushButton* down = AddButton(buttons, QStringLiteral("▼"), this);
    // The arrows are half as wide again as they are high. Multiplying first matters in integers: a
    // height of 24 gives 72 / 2 = 36, while 3 / 2 taken first would be 1.
    for (QPushButton* arrow : {up, down})
        arrow->setFixedWidth(arrow->sizeHint().height() * 3 / 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enableBox_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CDlgSetTab12::registerPlugin);
    connect(remove, &QPushButton::clicked, this, &CDlgSetTab12::deleteSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &CDlgSetTab12::toggleCurrentRow);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CDlgSetTab12::sortByColumn);

    // Any nonzero value ticks the box, while apply() stores exactly 1 or 0, so a setting of 2
    // becomes 1 on apply.
    enableBox_->setChecked(settings_.bPlgEnable != 0);
    loadRows();
}

// Each plug-in is loaded only to read its texts and picture, and unloaded at once; whether
// plug-ins are on does not matter here.
void CDlgSetTab12::loadRows() {
    for (const plugins::FoundPlugin& found : plugins::FindPlugins(pluginFolder_)) {
        const std::unique_ptr<plugins::PluginEntry> entry = plugins::PluginEntry::Load(found.path);
        // An empty name means no row; registerPlugin() turns a chosen file away by the same test.
        if (!entry->name().empty())
            addRow(*entry, found.path, found.enabled);
    }
    for (int c = 0; c < kColumnCount; ++c)
        list_->resizeColumnToContents(c);
}

void CDlgSetTab12::addRow(const plugins::PluginEntry& entry, const std::string& path, bool ticked) {
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kNameColumn, ticked ? Qt::Checked : Qt::Unchecked);
    item->setIcon(kNameColumn, PluginIcon(entry));
    item->setText(kNameColumn, QString::fromStdString(text::WithoutMnemonicMarks(entry.name())));
    item->setText(kVersionColumn, QString::fromStdString(entry.version()));
    item->setText(kLegalColumn, QString::fromStdString(entry.legalText()));
    item->setText(kPathColumn, PathText(path));
    item->setData(kPathColumn, kPathRole, QByteArray::fromStdString(path));
    // The list takes ownership here; until this call the item has no parent.
    list_->addTopLevelItem(item);
}

std::string CDlgSetTab12::rowPath(int row) const {
    return PathOf(list_->topLevelItem(row));
}

QString CDlgSetTab12::choosePluginFile() {
    QFileDialog files(this, QStringLiteral("開く"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilters(
        {QStringLiteral("pluginﾌｧｲﾙ(*.so *.frp *.dll)"), QStringLiteral("全てのファイル(*)")});
    // An empty string stands for cancelling, and registerPlugin() then does nothing.
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    return files.selectedFiles().constFirst();
}

void CDlgSetTab12::registerPlugin() {
    const QString chosen = choosePluginFile();
    if (chosen.isEmpty())
        return;
    // The target depends on the file name alone: a.so picked from any directory maps to a.so in
    // the plug-in folder, and so counts as the plug-in already registered under that path.
    const std::string target =
        app::JoinPath(pluginFolder_, QFileInfo(chosen).fileName().toStdString());

    bool replace = false;
    // The loop has no step of its own because deleting a row moves the next one into the same
    // index; the counter advances only past rows that do not match. With matches at 1 and 2, both
    // are handled at index 1.
    for (int row = 0; row < list_->topLevelItemCount();) {
        if (rowPath(row) != target) {
            ++row;
            continue;
        }
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Ferulo"),
            QStringLiteral("既に登録されています。\n一度削除してから再登録を行いますか？\n"
                           "バージョンアップをする場合は、「はい」を押して下さい。"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        changed_ = true;
        delete list_->topLevelItem(row);
        // Runs before the old file is removed further down, so the file is no longer in use by a
        // loaded plug-in when it is replaced.
        freeAllPlugins_();
        replace = true;
    }

    // The texts and icon are read from the chosen file, not from the copy, so the row can be
    // filled whatever the copy does.
    const std::unique_ptr<plugins::PluginEntry> entry =
        plugins::PluginEntry::Load(chosen.toStdString());
    if (entry->name().empty())
        return;

    // A failed copy still adds the row; the folder scan of the next start sets things right.
    const QString targetPath = PathText(target);
    if (!SameFile(chosen, targetPath)) {
        // QFile::copy() does not overwrite an existing file, so the old one has to go first.
        // SameFile() has already ruled out that it is the chosen file itself.
        if (replace)
            QFile::remove(targetPath);
        QDir().mkpath(PathText(pluginFolder_));
        QFile::copy(chosen, targetPath);
    }
    addRow(*entry, target, true);
    for (int c = 0; c < kColumnCount; ++c)
        list_->resizeColumnToContents(c);
}

// Only files in the plug-in folder are deleted: a hand-edited plugin.dat may name any file.
void CDlgSetTab12::deleteSelected() {
    // The rows are gathered before anything is deleted, since each deletion shifts the indexes
    // after it.
    std::vector<QTreeWidgetItem*> selected;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (list_->topLevelItem(row)->isSelected())
            selected.push_back(list_->topLevelItem(row));
    }
    // Leaving here keeps a press without a selection from unloading the plug-ins.
    if (selected.empty())
        return;
    freeAllPlugins_();
    changed_ = true;
    const QString folder = QFileInfo(PathText(pluginFolder_)).canonicalFilePath();
    for (QTreeWidgetItem* item : selected) {
        const std::string path = PathOf(item);
        const QFileInfo file(PathText(path));
        // The file's own directory must be the plug-in folder, with links resolved on both sides;
        // a file in a subfolder is kept. If the folder does not exist, its canonical path is empty
        // and no file is removed. The row goes in every case.
        if (!folder.isEmpty() && QFileInfo(file.absolutePath()).canonicalFilePath() == folder)
            app::RemoveFile(path);
        delete item;
    }
}

// With several rows selected a double click changes nothing, so it cannot flip a row while a group
// is being picked.
void CDlgSetTab12::toggleCurrentRow() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || list_->selectedItems().size() != 1)
        return;
    item->setCheckState(kNameColumn,
                        item->checkState(kNameColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CDlgSetTab12::moveSelected(int step) {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem* item = selected.front();
    const int from = list_->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to < 0 || to >= list_->topLevelItemCount())
        return;
    // The target index also holds after the item is taken out: moving row 1 of 3 down gives 2,
    // which is the end of the remaining two rows.
    list_->takeTopLevelItem(from);
    list_->insertTopLevelItem(to, item);
    // Taking the item out dropped its selection; selecting it again lets repeated presses of an
    // arrow carry the same row on.
    list_->setCurrentItem(item);
}

// Cells compare as their code page 932 bytes, unsigned, as the plug-ins write them; rows with
// equal cells keep their order.
void CDlgSetTab12::sortByColumn(int column) {
    // Taking the rows out of the tree clears the selection and the current row, so both are noted
    // first and restored at the end.
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    QTreeWidgetItem* current = list_->currentItem();
    std::vector<std::pair<std::string, QTreeWidgetItem*>> rows;
    while (list_->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = list_->takeTopLevelItem(0);
        rows.emplace_back(plugins::PluginText(item->text(column).toStdString()), item);
    }
    const bool descending = sortDescending_;
    std::stable_sort(rows.begin(), rows.end(), [descending](const auto& a, const auto& b) {
        // Descending order swaps the operands instead of reversing the result, which would also
        // reverse equal rows: keys B1, A, B2 become B1, B2, A.
        return descending ? b.first < a.first : a.first < b.first;
    });
    // One flag serves all columns, so a click on another header also switches the direction.
    sortDescending_ = !sortDescending_;
    for (const auto& row : rows)
        list_->addTopLevelItem(row.second);
    // NoUpdate moves the current row without selecting it; the loop below then restores exactly
    // the earlier selection.
    if (current)
        list_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

bool CDlgSetTab12::apply() {
    settings_.bPlgEnable = enableBox_->isChecked() ? 1 : 0;

    const std::string listFile = plugins::PluginListPath(pluginFolder_);
    // Read before the write so the two contents can be compared; a file that cannot be read counts
    // as empty.
    const std::string before = app::ReadWholeFile(listFile).value_or(std::string());
    std::vector<plugins::RegisteredPlugin> rows;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const bool ticked = list_->topLevelItem(row)->checkState(kNameColumn) == Qt::Checked;
        rows.push_back({rowPath(row), ticked ? "1" : "0"});
    }
    plugins::WritePluginList(pluginFolder_, rows);
    const bool fileChanged = app::ReadWholeFile(listFile).value_or(std::string()) != before;

    // The flag covers what the comparison cannot see: replacing a plug-in by a newer file of the
    // same name may leave the list's text as it was. Clearing it makes a second apply() without
    // further edits depend on the file alone.
    if (changed_) {
        changed_ = false;
        return true;
    }
    return fileChanged;
}

// An Escape passed to QWidget would be ignored there and travel on to the parent; taking it stops
// it at the page.
void CDlgSetTab12::keyPressEvent(QKeyEvent* event) {
    if (!TakeEscape(event))
        QWidget::keyPressEvent(event);
}

}  // namespace ferulo::ui

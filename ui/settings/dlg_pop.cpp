#include "ui/settings/dlg_pop.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "core/text/cp932.h"
#include "ui/settings/keep_open_on_escape.h"
#include "ui/settings/popup_rule_dialog.h"

namespace ferulo::ui {
namespace {

enum Column { kTitleColumn, kUrlColumn, kTitleFlagColumn, kUrlFlagColumn, kColumnCount };

// The flag column keeps the byte as read, so that the rule in memory is found again even when
// the file held another non-zero value than 1.
constexpr int kFlagRole = Qt::UserRole;

QString FlagText(uint8_t flag) {
    return flag ? QStringLiteral("○") : QStringLiteral("－");
}

// Cells are compared as the bytes the file would hold; a character without a code page 932 form
// keeps its UTF-8 bytes.
std::string SortKey(const QString& text) {
    return text::Utf8ToCp932(text.toStdString(), [](char32_t cp) {
        std::string bytes;
        text::AppendUtf8(bytes, cp);
        return bytes;
    });
}

QPushButton* AddButton(QHBoxLayout* row, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

CDlgPop::CDlgPop(const QString& profileDir, tab::PopupRules& rules, ActiveTabSource activeTab,
                 QStringList completionUrls, QWidget* parent)
    : QWidget(parent),
      filePath_(QDir(profileDir).filePath(QString::fromLatin1(tab::kPopupRuleFile))),
      rules_(rules),
      activeTab_(std::move(activeTab)),
      completionUrls_(std::move(completionUrls)) {
    setWindowTitle(QStringLiteral("ポップアップ抑止設定"));

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(false);
    list_->setColumnCount(kColumnCount);
    list_->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("URL"),
                            QStringLiteral("Title有効"), QStringLiteral("URL有効")});
    const int widths[kColumnCount] = {100, 150, 60, 60};
    for (int c = 0; c < kColumnCount; ++c) {
        list_->setColumnWidth(c, widths[c]);
    }
    list_->headerItem()->setTextAlignment(kTitleFlagColumn, Qt::AlignCenter);
    list_->headerItem()->setTextAlignment(kUrlFlagColumn, Qt::AlignCenter);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsMovable(false);
    list_->header()->setSectionsClickable(true);

    auto* buttons = new QHBoxLayout;
    QPushButton* fromActiveTab = AddButton(buttons, QStringLiteral("アクティブタブを追加"), this);
    QPushButton* addNew = AddButton(buttons, QStringLiteral("新規登録"), this);
    QPushButton* remove = AddButton(buttons, QStringLiteral("削除"), this);
    buttons->addStretch();
    QPushButton* up = AddButton(buttons, QStringLiteral("▲"), this);
    QPushButton* down = AddButton(buttons, QStringLiteral("▼"), this);
    for (QPushButton* arrow : {up, down}) {
        arrow->setFixedWidth(arrow->sizeHint().height() * 3 / 2);
    }
    fromActiveTab->setEnabled(static_cast<bool>(activeTab_));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(fromActiveTab, &QPushButton::clicked, this, &CDlgPop::addFromActiveTab);
    connect(addNew, &QPushButton::clicked, this, &CDlgPop::addEmpty);
    connect(remove, &QPushButton::clicked, this, &CDlgPop::deleteSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRow(item); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CDlgPop::sortByColumn);

    for (const tab::PopupRule& rule :
         tab::ReadPopupRules(QFile::encodeName(filePath_).toStdString())) {
        addRow(rule);
    }
}

int CDlgPop::rowCount() const {
    return list_->topLevelItemCount();
}

tab::PopupRule CDlgPop::rowRule(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? ruleOf(item) : tab::PopupRule{};
}

void CDlgPop::addRow(const tab::PopupRule& rule) {
    auto* item = new QTreeWidgetItem;
    item->setTextAlignment(kTitleFlagColumn, Qt::AlignCenter);
    item->setTextAlignment(kUrlFlagColumn, Qt::AlignCenter);
    showRule(item, rule);
    list_->addTopLevelItem(item);
}

void CDlgPop::showRule(QTreeWidgetItem* item, const tab::PopupRule& rule) {
    item->setText(kTitleColumn, QString::fromStdString(rule.titlePattern));
    item->setText(kUrlColumn, QString::fromStdString(rule.urlPattern));
    item->setText(kTitleFlagColumn, FlagText(rule.titleEnabled));
    item->setText(kUrlFlagColumn, FlagText(rule.urlEnabled));
    item->setData(kTitleFlagColumn, kFlagRole, rule.titleEnabled);
    item->setData(kUrlFlagColumn, kFlagRole, rule.urlEnabled);
}

tab::PopupRule CDlgPop::ruleOf(const QTreeWidgetItem* item) const {
    tab::PopupRule rule;
    rule.titleEnabled = static_cast<uint8_t>(item->data(kTitleFlagColumn, kFlagRole).toUInt());
    rule.urlEnabled = static_cast<uint8_t>(item->data(kUrlFlagColumn, kFlagRole).toUInt());
    rule.titlePattern = item->text(kTitleColumn).toStdString();
    rule.urlPattern = item->text(kUrlColumn).toStdString();
    return rule;
}

bool CDlgPop::runRuleDialog(tab::PopupRule& rule) {
    PopupRuleDialog dialog(rule, completionUrls_, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    rule = dialog.rule();
    return true;
}

void CDlgPop::addFromActiveTab() {
    const auto [title, url] = activeTab_();
    tab::PopupRule rule;
    rule.titlePattern = title.toStdString();
    rule.urlPattern = url.toStdString();
    if (!runRuleDialog(rule)) {
        return;
    }
    addRow(rule);
    rules_.append(rule);
    emit activeTabRuleAdded();
}

void CDlgPop::addEmpty() {
    tab::PopupRule rule;
    if (!runRuleDialog(rule)) {
        return;
    }
    addRow(rule);
    rules_.append(rule);
}

void CDlgPop::editRow(QTreeWidgetItem* item) {
    if (!item) {
        return;
    }
    const tab::PopupRule old = ruleOf(item);
    tab::PopupRule edited = old;
    if (!runRuleDialog(edited)) {
        return;
    }
    showRule(item, edited);
    rules_.replaceFirstEqual(old, edited);
}

void CDlgPop::deleteSelected() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QTreeWidgetItem* item = selected.front();
    rules_.removeFirstEqual(ruleOf(item));
    delete item;
}

// Moves only the row: the order in memory changes with the file, on the next start.
void CDlgPop::moveSelected(int step) {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QTreeWidgetItem* item = selected.front();
    const int from = list_->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to < 0 || to >= rowCount()) {
        return;
    }
    list_->takeTopLevelItem(from);
    list_->insertTopLevelItem(to, item);
    list_->setCurrentItem(item);
}

void CDlgPop::sortByColumn(int column) {
    QTreeWidgetItem* selected = list_->selectedItems().value(0);
    std::vector<std::pair<std::string, QTreeWidgetItem*>> rows;
    while (rowCount() > 0) {
        QTreeWidgetItem* item = list_->takeTopLevelItem(0);
        rows.emplace_back(SortKey(item->text(column)), item);
    }
    const bool descending = sortDescending_;
    std::stable_sort(rows.begin(), rows.end(), [descending](const auto& a, const auto& b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    sortDescending_ = !sortDescending_;
    for (const auto& row : rows) {
        list_->addTopLevelItem(row.second);
    }
    if (selected) {
        list_->setCurrentItem(selected);
    }
}

bool CDlgPop::apply() {
    std::vector<tab::PopupRule> rules;
    for (int row = 0; row < rowCount(); ++row) {
        tab::PopupRule rule = rowRule(row);
        rule.titleEnabled = rule.titleEnabled ? 1 : 0;
        rule.urlEnabled = rule.urlEnabled ? 1 : 0;
        rules.push_back(std::move(rule));
    }
    return tab::WritePopupRules(QFile::encodeName(filePath_).toStdString(), rules);
}

void CDlgPop::keyPressEvent(QKeyEvent* event) {
    if (!TakeEscape(event))
        QWidget::keyPressEvent(event);
}

PopupSettingsDialog::PopupSettingsDialog(const QString& profileDir, tab::PopupRules& rules,
                                         CDlgPop::ActiveTabSource activeTab,
                                         QStringList completionUrls, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("ポップアップ抑止設定"));
    page_ = new CDlgPop(profileDir, rules, std::move(activeTab), std::move(completionUrls), this);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, page_,
            &CDlgPop::apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addWidget(buttons);
    resize(520, 360);
}

void PopupSettingsDialog::accept() {
    page_->apply();
    QDialog::accept();
}

void PopupSettingsDialog::keyPressEvent(QKeyEvent* event) {
    if (!TakeEscape(event))
        QDialog::keyPressEvent(event);
}

}  // namespace ferulo::ui

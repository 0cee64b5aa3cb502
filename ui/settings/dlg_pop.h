// The popup blocker's settings page: the rules of PopClose.dat as rows that can be added,
// edited, deleted, moved and sorted, written back to the file on apply.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

#include "core/tab/popup_rules.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ferulo::ui {

class CDlgPop : public QWidget {
    Q_OBJECT
public:
    // The active tab's title and URL; empty texts when there is none.
    using ActiveTabSource = std::function<std::pair<QString, QString>()>;

    // The rows come from the file, not from `rules`; `rules` (the application's list) follows
    // additions, edits and deletions at once.
    CDlgPop(const QString& profileDir, tab::PopupRules& rules, ActiveTabSource activeTab,
            QStringList completionUrls, QWidget* parent = nullptr);

    // Rewrites the file from the rows in their shown order; false when it could not be written.
    bool apply();

    QTreeWidget* list() const { return list_; }
    int rowCount() const;
    tab::PopupRule rowRule(int row) const;

signals:
    // A rule made from the active tab was added: the owner tests that tab again.
    void activeTabRuleAdded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addRow(const tab::PopupRule& rule);
    void showRule(QTreeWidgetItem* item, const tab::PopupRule& rule);
    tab::PopupRule ruleOf(const QTreeWidgetItem* item) const;
    bool runRuleDialog(tab::PopupRule& rule);

    void addFromActiveTab();
    void addEmpty();
    void editRow(QTreeWidgetItem* item);
    void deleteSelected();
    void moveSelected(int step);
    void sortByColumn(int column);

    QString filePath_;
    tab::PopupRules& rules_;
    ActiveTabSource activeTab_;
    QStringList completionUrls_;
    QTreeWidget* list_ = nullptr;
    bool sortDescending_ = true;
};

// The page in a dialog of its own, with OK, Cancel and Apply; OK and Apply write the file.
class PopupSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PopupSettingsDialog(const QString& profileDir, tab::PopupRules& rules,
                        CDlgPop::ActiveTabSource activeTab, QStringList completionUrls,
                        QWidget* parent = nullptr);

    CDlgPop* page() const { return page_; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDlgPop* page_;
};

}  // namespace ferulo::ui

// Lets the user choose which buttons the toolbar shows and in which order: available buttons on
// the left, the toolbar's slots on the right. The caller applies layout() only after exec()
// returns Accepted ("閉じる"); Esc or the window's close box drops the changes.
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ferulo::ui {

class CCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    // `current` holds command ids in toolbar order, 0 for a separator; `icon` gives a button's
    // picture.
    CCustomizeDialog(std::vector<int> current, std::function<QIcon(int)> icon,
                     QWidget* parent = nullptr);

    // The slots as arranged now, 0 for a separator.
    std::vector<int> layout() const;

private:
    void setCurrent(const std::vector<int>& order);
    QListWidgetItem* makeItem(int id) const;
    void returnToAvailable(int id);
    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void reset();
    void updateButtons();

    std::function<QIcon(int)> icon_;
    QListWidget* availableList_;
    QListWidget* currentList_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QPushButton* upButton_;
    QPushButton* downButton_;
};

}  // namespace ferulo::ui

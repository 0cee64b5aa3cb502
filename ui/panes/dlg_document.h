// The Document page: one row per open tab, in tab order, with its state and switches. The
// rows are arranged by the caller (the tab set decides); the page reports what the user does.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>
#include <map>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ferulo::app {
struct AppSettings;
}  // namespace ferulo::app
namespace ferulo::tab {
struct TabState;
}  // namespace ferulo::tab

namespace ferulo::ui {

class CDlgDocDetail;
class DocumentListView;

class CDlgDocument : public QWidget {
    Q_OBJECT
public:
    // Row pictures: 0 new, 1 loading, 2 loaded in the background, 3 closed, 4 active, 9 not
    // loaded (put off or discarded), 10 frozen.
    enum Picture {
        kPictureNew = 0,
        kPictureLoading = 1,
        kPictureLoaded = 2,
        kPictureClosed = 3,
        kPictureActive = 4,
        kPictureNotLoaded = 9,
        kPictureFrozen = 10
    };

    // Pictures come from `<profileDir>/Res/progress_status.bmp`; without it rows have none.
    // Column widths follow the settings' details switches as they are now.
    CDlgDocument(const QString& profileDir, const app::AppSettings& settings,
                 QWidget* parent = nullptr);
    ~CDlgDocument() override;

    // A row for the tab at `index` (clamped), numbered by its listNumber, picture 0.
    void addRow(const tab::TabState* tab, int index);
    // The calls below ignore a tab that has no row.
    void removeRow(const tab::TabState* tab);
    void refreshRow(const tab::TabState* tab);  // the state columns are fitted afterwards
    void setPicture(const tab::TabState* tab, int picture);
    void selectRow(const tab::TabState* tab);  // the active tab: selected, picture 4
    // The moved row becomes the selected one.
    void moveRow(int from, int to);

    QList<const tab::TabState*> rowOrder() const;  // top to bottom
    int rowCount() const;
    int pictureOf(const tab::TabState* tab) const;  // -1 when the tab has no row
    QString cellText(int row, int column) const;

    // The program's user agent, for its column and the details dialog.
    void setUserAgent(const QString& userAgent);

    QTreeWidget* list() const;
    CDlgDocDetail* detailDialog() const { return detail_; }
    QIcon pictureIcon(int picture) const;

    // Shared with the closed-document page: the row pictures of
    // `<profileDir>/Res/progress_status.bmp` (none without it) and the look of the list.
    static QVector<QIcon> LoadRowPictures(const QString& profileDir);
    static void SetUpRowList(QTreeWidget& list);

signals:
    void rowActivated(const ferulo::tab::TabState* tab);
    // After a sort or a drop; the new order is rowOrder().
    void rowsReordered();
    void closeRequested(const ferulo::tab::TabState* tab);
    void reloadActiveRequested();
    void contextMenuRequested(const ferulo::tab::TabState* tab, const QPoint& globalPos);

private:
    friend class DocumentListView;

    void setUpColumns();
    QTreeWidgetItem* itemOf(const tab::TabState* tab) const;
    const tab::TabState* selectedTab() const;  // null unless exactly one row is selected
    void fillColumns(QTreeWidgetItem* item, int first, int last);
    // The state columns are as wide as their widest mark; each row's widths are counted so that
    // a change costs the same with 5 rows or 500.
    void fitStateColumns(QTreeWidgetItem* item);
    void forgetStateWidths(QTreeWidgetItem* item);
    void uncountStateWidth(int column, int width);
    void applyStateWidth(int column);
    int cellWidth(QTreeWidgetItem* item, int column) const;
    void applyOrder(const std::vector<int>& order);
    void sortByColumn(int column);
    void dropRows(const std::vector<int>& dragged, int target);

    // Mouse actions of the list.
    void leftClicked();
    void runAction(int action, const QPoint& globalPos);
    void openDetails(const tab::TabState* tab);

    const app::AppSettings& settings_;
    DocumentListView* list_ = nullptr;
    QHash<const tab::TabState*, QTreeWidgetItem*> items_;
    QHash<int, std::map<int, int>> stateWidths_;  // column -> width -> rows that need it
    QVector<QIcon> pictures_;
    QString userAgent_;
    bool sortDescending_ = true;
    CDlgDocDetail* detail_ = nullptr;  // hidden, not deleted, by OK and Cancel
};

}  // namespace ferulo::ui

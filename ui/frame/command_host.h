// The owner of the window's commands. Features register a handler by command id; the command
// table gives each command its text, prompt, keys, picture and check rule; menus and the toolbar
// are built from the menu data. Commands nobody registered show and stay disabled, a command the
// table forwards follows the command it forwards to, and quick settings (check rule kSetting) flip
// their setting by themselves.
#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace ferulo::app {
struct AppSettings;
}
namespace ferulo::frame {
struct CommandInfo;
struct MenuItem;
enum class PictureUse;
}  // namespace ferulo::frame

namespace ferulo::ui {

// Key sequences from their portable texts: Keys({"Ctrl+Tab", "Ctrl+PgDown"}).
QList<QKeySequence> Keys(std::initializer_list<const char*> texts);

class CommandHost : public QObject {
    Q_OBJECT
public:
    // Actions are added to `window`, so that their keys work wherever the focus is in it.
    CommandHost(app::AppSettings& settings, const QString& profileDir, QWidget* window);

    // Registers the handler of `id`. `text` and `keys` stand until the command table names its
    // own. Registering an id a menu already showed takes over its placeholder.
    QAction* add(int id, const QString& text, const QList<QKeySequence>& keys,
                 std::function<void()> handler);
    QAction* add(int id, const QString& text, std::function<void()> handler);
    // The command's action; a placeholder when no feature registered it.
    QAction* action(int id);
    // Placeholders for every command of the table nobody registered.
    void completeFromTable();

    // Menu `menuId` of the menu data; the menu's items share the commands' actions.
    QMenu* buildMenu(int menuId, QWidget* parent);
    // Fills the menu bar from menu `menuId` (128 without tabs, 129 with them).
    void fillMenuBar(QMenuBar* bar, int menuId);
    // Opens menu `menuId` at `globalPos`; it is deleted when it closes.
    void popupMenu(int menuId, const QPoint& globalPos);
    // The buttons of `layout` (command ids, 0 for a separator), with the toolbar pictures.
    void fillToolBar(QToolBar* bar, const std::vector<int>& layout);
    // The drop-down of a toolbar button is filled by `filler` each time it opens.
    void setDropDownFiller(int id, std::function<void(QMenu*)> filler);
    // Wherever `after` shows in a menu, `id` follows it.
    void showAfter(int after, int id);
    // Wherever `after` shows in a menu, the commands `list` names follow it after a separator,
    // as they are each time the menu opens (nothing when the list is empty).
    void setListAfter(int after, std::function<std::vector<int>()> list);
    // Wherever `placeholder` shows in a menu, the commands `list` names stand in its place, as
    // they are each time the menu opens (nothing when the list is empty).
    void setListIn(int placeholder, std::function<std::vector<int>()> list);

    QIcon picture(int id, frame::PictureUse use) const;
    // The quick settings' check marks and enabled states, after their settings changed.
    void refreshChecks();

signals:
    // A quick setting was flipped by its command.
    void settingToggled(const QString& key);
    // A menu of the menu bar is about to show: `title` as in the menu data.
    void menuBarMenuAboutToShow(QMenu* menu, const QString& title);
    // The menu bar was filled afresh.
    void menuBarFilled(QMenuBar* bar);

private:
    // A switch of the settings record: a byte or, as bTabWidth, a word.
    struct SettingRef {
        uint8_t* byte = nullptr;
        uint16_t* word = nullptr;
        explicit operator bool() const { return byte || word; }
        uint32_t get() const { return byte ? *byte : word ? *word : 0; }
        void set(uint32_t value) const;
    };
    struct QuickSetting {
        QAction* action;
        const frame::CommandInfo* info;
        SettingRef value;
        SettingRef gate;  // the setting that enables the command, if any
    };

    SettingRef settingRef(std::string_view key) const;

    QAction* makeAction(int id, const QString& text, const QList<QKeySequence>& keys);
    void applyTable(QAction* action, const frame::CommandInfo& info);
    QAction* placeholder(int id);
    QAction* mirror(int id, const frame::CommandInfo& info, QAction* target);
    QMenu* buildItems(const QString& title, const std::vector<frame::MenuItem>& items,
                      QWidget* parent);
    void insertFollowers(QMenu* menu);
    void attachListAfter(QMenu* menu, QAction* anchor, int after);
    void attachListIn(QMenu* menu, int placeholder);
    QIcon pictureFor(const frame::CommandInfo& info, frame::PictureUse use) const;

    app::AppSettings& settings_;
    QString profileDir_;
    QWidget* window_;
    QHash<int, QAction*> actions_;
    QHash<int, std::function<void(QMenu*)>> dropDownFillers_;
    std::vector<std::pair<int, int>> followers_;  // (after, id)
    QHash<int, std::function<std::vector<int>()>> listsAfter_;
    QHash<int, std::function<std::vector<int>()>> listsIn_;
    std::vector<QuickSetting> quickSettings_;
    mutable QHash<QString, QList<QIcon>> strips_;
};

}  // namespace ferulo::ui

/*
 * Keeps one QAction per command id in actions_ and lets menus, the menu bar and the toolbar work
 * through it. add() gives a command its handler, action() finds the command or makes a placeholder
 * from the command table, and applyTable() puts the table's text, keys, icon and check rule on
 * either. buildItems() makes menus from these shared actions, while fillToolBar() makes separate
 * buttons that forward to them. Followers, lists and drop-down fillers are looked up while a menu
 * or bar is built, so they have to be set before that. refreshChecks() brings the quick settings'
 * marks back in line with the settings.
 */
#include "ui/frame/command_host.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <variant>

#include "core/app/app_settings.h"
#include "core/frame/command_table.h"
#include "core/frame/menu_data.h"
#include "ui/app/qt_text.h"
#include "ui/frame/menu_look.h"
#include "ui/frame/picture_strip.h"

namespace ferulo::ui {

namespace {
// "Ctrl+Alt+1", "Num+Ctrl+0" (the keypad), "Esc", "F4".
QKeySequence KeysFromText(std::string_view text) {
    // "Num+" is cut off by hand and comes back as a modifier bit: "Num+Ctrl+0" is parsed as
    // "Ctrl+0", then gets KeypadModifier. The prefix counts at the very start of the text, so
    // "Ctrl+Num+0" would not be taken for a keypad key.
    QString keys = QtText(text);
    Qt::KeyboardModifiers keypad;
    if (keys.startsWith(QStringLiteral("Num+"))) {
        keys = keys.mid(4);
        keypad = Qt::KeypadModifier;
    }
    const QKeySequence parsed(keys);
    // An empty sequence has no first key to put the modifier on, so it goes back as it is.
    if (parsed.isEmpty() || !keypad)
        return parsed;
    // Takes over the first chord alone; a keypad text with several chords would lose the rest.
    return QKeySequence(parsed[0].toCombined() | Qt::KeypadModifier);
}

// The menu text without the key text after the tab: the action shows its real keys itself.
QString MenuTextOf(const frame::CommandInfo& info) {
    // A text such as "Back\tAlt+Left" gives "Back"; one without a tab comes back whole.
    return QtText(info.menuText).section(QLatin1Char('\t'), 0, 0);
}

// The record of exactly this command; ranges are filled by their owners at run time.
const frame::CommandInfo* OwnRecord(int id) {
    // FindCommand may answer with a record that covers a range or has another id. Such a record's
    // text and keys must not land on a single command, hence both checks.
    const frame::CommandInfo* info = frame::FindCommand(id);
    return info && !info->IsRange() && info->id == id ? info : nullptr;
}

// The property of a toolbar button that names the command it stands for.
constexpr const char* kButtonCommand = "command";

// The toolbar's overflow menu (») lists the buttons that found no room. A switch's button shows
// no pressed look on the bar, but in that menu it shows whether the switch is on, as its menu
// item does; once the menu closes the buttons are plain again.
class OverflowChecks : public QObject {
public:
    explicit OverflowChecks(QToolBar* bar) : QObject(bar) {
        // fillToolBar() looks for this name, so that a bar filled again does not get a second
        // filter.
        setObjectName(QStringLiteral("overflowChecks"));
    }

    // A filter sees the press before the button does, so the marks are set by the time the button
    // opens its menu. Returning false lets the press go on to the button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            if (auto* extension = qobject_cast<QToolButton*>(watched);
                extension && extension->menu())
                mark(extension->menu());
        }
        return false;
    }

private:
    // Finds the command behind each item through the property fillToolBar() put there, and copies
    // its check state. Items that are checkable already, as buttons that stay pressed are, are
    // left alone and out of marked_, or closing the menu would take their check away for good.
    void mark(QMenu* menu) {
        for (QAction* item : menu->actions()) {
            auto* command =
                qobject_cast<QAction*>(item->property(kButtonCommand).value<QObject*>());
            if (!command || !command->isCheckable() || item->isCheckable())
                continue;
            item->setCheckable(true);
            item->setChecked(command->isChecked());
            marked_.append(item);
        }
        // One connection for each menu is enough. hooked_ is a QPointer, so it turns null when the
        // menu is deleted, and a new menu is hooked again even at the same address.
        if (hooked_ != menu) {
            hooked_ = menu;
            connect(menu, &QMenu::aboutToHide, this, [this] {
                for (const QPointer<QAction>& item : std::as_const(marked_)) {
                    if (item)
                        item->setCheckable(false);
                }
                marked_.clear();
            });
        }
    }

    QPointer<QMenu> hooked_;
    // Guarded pointers, as a button may be deleted between marking and closing.
    QList<QPointer<QAction>> marked_;
};

}  // namespace

QList<QKeySequence> Keys(std::initializer_list<const char*> texts) {
    // The order is kept, because setShortcuts() takes the first sequence as the primary one.
    QList<QKeySequence> keys;
    for (const char* text : texts)
        keys.append(QKeySequence(QString::fromLatin1(text)));
    return keys;
}

// Writes to whichever field the reference holds and does nothing when it holds none. The value is
// cut to the field's width: 256 written to a byte gives 0.
void CommandHost::SettingRef::set(uint32_t value) const {
    if (byte)
        *byte = static_cast<uint8_t>(value);
    else if (word)
        *word = static_cast<uint16_t>(value);
}

// Turns a setting's key into a pointer into settings_. An unknown key, or a member that is neither
// a byte nor a word, gives an empty reference, which tests false. quickSettings_ keeps these
// pointers, so the settings object must outlive the host and stay where it is.
CommandHost::SettingRef CommandHost::settingRef(std::string_view key) const {
    for (const app::SettingKey& entry : app::SettingsTable()) {
        if (entry.key != key)
            continue;
        if (auto member = std::get_if<uint8_t app::AppSettings::*>(&entry.member))
            return {.byte = &(settings_.**member)};
        if (auto member = std::get_if<uint16_t app::AppSettings::*>(&entry.member))
            return {.word = &(settings_.**member)};
    }
    return {};
}

CommandHost::CommandHost(app::AppSettings& settings, const QString& profileDir, QWidget* window)
    : QObject(window), settings_(settings), profileDir_(profileDir), window_(window) {}

// Makes the action and enters it under its id, replacing any entry there, so callers first check
// that the id has none. The action belongs to the window, not to the menus that show it, and
// therefore outlives them.
QAction* CommandHost::makeAction(int id, const QString& text, const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, window_);
    action->setData(id);
    action->setShortcuts(keys);  // the table's own keys win
    actions_.insert(id, action);
    window_->addAction(action);
    if (const frame::CommandInfo* info = OwnRecord(id))
        applyTable(action, *info);
    return action;
}

// Registers a handler, whether or not the id has an action. An existing action is kept, so menus
// and buttons that hold it stay valid, and its old handler is dropped: registering an id twice
// leaves the second handler in force.
QAction* CommandHost::add(int id, const QString& text, const QList<QKeySequence>& keys,
                          std::function<void()> handler) {
    QAction* action = actions_.value(id);
    if (action) {
        // A menu showed this command before its feature came: the feature takes it over.
        const frame::CommandInfo* info = OwnRecord(id);
        // Clears the quick setting's flip, the forwarding of a mirror or an earlier handler;
        // otherwise one click would run both the old and the new.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        if (QAction* target = info ? actions_.value(info->forwardsTo) : nullptr)
            disconnect(target, nullptr, action, nullptr);  // no longer a mirror
        // A change of the enabled state emits changed(), through which mirrors and toolbar buttons
        // of this command become enabled too.
        action->setEnabled(true);
        // An invalid QVariant removes a dynamic property altogether.
        action->setProperty("unavailable", QVariant());
        if (!info || info->menuText.empty())
            action->setText(text);
        // applyTable() set the table's keys when the action was made; the caller's keys fill in
        // where the table has none.
        if (frame::ActionKeys(id).empty())
            action->setShortcuts(keys);
    } else {
        action = makeAction(id, text, keys);
    }
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

QAction* CommandHost::add(int id, const QString& text, std::function<void()> handler) {
    return add(id, text, {}, std::move(handler));
}

// Puts the record's data on the action. An empty text or tooltip, missing keys and a null icon
// leave what the action has, so the values passed to makeAction() remain as the fallback.
void CommandHost::applyTable(QAction* action, const frame::CommandInfo& info) {
    if (!info.menuText.empty())
        action->setText(MenuTextOf(info));
    action->setStatusTip(QtText(info.prompt));
    if (!info.tooltip.empty())
        action->setToolTip(QtText(info.tooltip));
    // A key on two actions of the window would run neither: the table gives each key one.
    if (const std::vector<std::string> texts = frame::ActionKeys(info.id); !texts.empty()) {
        QList<QKeySequence> keys;
        for (const std::string& text : texts)
            keys.append(KeysFromText(text));
        action->setShortcuts(keys);
    }
    const QIcon icon = pictureFor(info, frame::PictureUse::kMainMenu);
    if (!icon.isNull())
        action->setIcon(icon);
    // The checks are refreshed often, so their settings are looked up once.
    if (info.check == frame::CheckSource::kSetting) {
        // A key that cannot be resolved leaves the action without a check mark and out of
        // quickSettings_.
        if (const SettingRef value = settingRef(info.checkKey)) {
            action->setCheckable(true);
            // The record's address is kept, so records must live as long as the host. The gate
            // takes effect in refreshChecks(), not here.
            quickSettings_.push_back({action, &info, value,
                                      info.enabledWhenSetting.empty()
                                          ? SettingRef()
                                          : settingRef(info.enabledWhenSetting)});
            // setChecked() emits toggled but not triggered, so no handler runs and the setting is
            // not flipped.
            action->setChecked(frame::CheckShown(info, value.get()));
        }
    }
}

// Makes an action for a command without a handler, trying three forms in turn: a quick setting
// that flips itself, a mirror of the command it forwards to, and a disabled entry. Ids without a
// record of their own give nullptr, and callers then leave the item out.
QAction* CommandHost::placeholder(int id) {
    const frame::CommandInfo* info = OwnRecord(id);
    if (!info)
        return nullptr;
    if (info->check == frame::CheckSource::kSetting) {
        if (const SettingRef value = settingRef(info->checkKey)) {
            const QString key = QtText(info->checkKey);
            return add(id, MenuTextOf(*info), [this, value, key] {
                // Any nonzero value becomes 0, and 0 becomes 1.
                value.set(value.get() ? 0 : 1);
                // Refreshed before the signal, so that listeners find marks and gates up to date.
                // It also corrects the check that QAction toggled itself on the click, which may
                // differ from what CheckShown gives.
                refreshChecks();
                emit settingToggled(key);
            });
        }
    }
    if (info->forwardsTo != 0) {
        // The target is made first if need be, by this same route. The table's forwards must not
        // form a circle: this id enters actions_ in mirror(), too late to stop the recursion. An
        // unknown target falls through to the disabled entry.
        if (QAction* target = action(info->forwardsTo))
            return mirror(id, *info, target);
    }
    // A feature of a later part of the program: shown, but not yet available.
    QAction* action = makeAction(id, MenuTextOf(*info), {});
    action->setEnabled(false);
    action->setProperty("unavailable", true);
    return action;
}

// Makes a second action that triggers the target and copies its enabled state now and on each
// change. The check state is not carried over. add() undoes both connections if the id later gets
// a handler of its own.
QAction* CommandHost::mirror(int id, const frame::CommandInfo& info, QAction* target) {
    // A menu may name a command by the tab frame's own id, which hands it to the main window.
    QAction* action = makeAction(id, MenuTextOf(info), {});
    connect(action, &QAction::triggered, target, &QAction::trigger);
    auto follow = [action, target] { action->setEnabled(target->isEnabled()); };
    connect(target, &QAction::changed, action, follow);
    follow();
    return action;
}

// May create the action as a side effect; code that wants existing ones alone reads actions_
// directly, as insertFollowers() does.
QAction* CommandHost::action(int id) {
    if (QAction* action = actions_.value(id))
        return action;
    return placeholder(id);
}

// Ranges are left out, having no single action. Commands already registered or shown keep the
// action they have, so this belongs after the features have registered.
void CommandHost::completeFromTable() {
    for (const frame::CommandInfo& info : frame::CommandTable()) {
        if (!info.IsRange())
            action(info.id);
    }
    refreshChecks();
}

void CommandHost::refreshChecks() {
    for (const QuickSetting& quick : quickSettings_) {
        quick.action->setChecked(frame::CheckShown(*quick.info, quick.value.get()));
        // A gate key that was named but not resolved reads as 0 and keeps the command disabled.
        if (!quick.info->enabledWhenSetting.empty())
            quick.action->setEnabled(quick.gate.get() != 0);
    }
}

// Returns the first picture for this use whose cell exists in its strip, or a null icon. Strips
// are kept by path, an empty one too, so a file is loaded once; its cell size is the one its first
// use asked for.
QIcon CommandHost::pictureFor(const frame::CommandInfo& info, frame::PictureUse use) const {
    for (const frame::PictureRef& ref : info.pictures) {
        if (ref.use != use)
            continue;
        const QString path = profileDir_ + QStringLiteral("/Res/") + QtText(ref.file);
        auto it = strips_.find(path);
        if (it == strips_.end()) {
            const bool ownCellSize =
                ref.use == frame::PictureUse::kToolbar || ref.use == frame::PictureUse::kGoButton;
            it = strips_.insert(path, LoadPictureStrip(path, ownCellSize ? 0 : 16));
        }
        // A cell past the end of the strip moves on to the next reference: cell 5 of a strip with
        // five pictures is not there.
        if (ref.cell < it->size())
            return it->at(ref.cell);
    }
    return QIcon();
}

QIcon CommandHost::picture(int id, frame::PictureUse use) const {
    // Unlike OwnRecord(), this accepts a range's record, so ids inside a range can have a picture.
    const frame::CommandInfo* info = frame::FindCommand(id);
    return info ? pictureFor(*info, use) : QIcon();
}

// Builds a menu from its data, calling itself for sub-menus. Each sub-menu has the outer menu as
// parent, which deletes it along with the outer one and lets attachListIn() find the outer one.
QMenu* CommandHost::buildItems(const QString& title, const std::vector<frame::MenuItem>& items,
                               QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    for (const frame::MenuItem& item : items) {
        switch (item.kind) {
            case frame::MenuItemKind::kSeparator:
                menu->addSeparator();
                break;
            case frame::MenuItemKind::kSubmenu: {
                QMenu* sub = buildItems(QtText(item.text), item.items, menu);
                if (!item.picture.empty()) {
                    const QList<QIcon> icons = LoadPictureStrip(
                        profileDir_ + QStringLiteral("/Res/") + QtText(item.picture), 16);
                    if (!icons.isEmpty())
                        sub->setIcon(icons.first());
                }
                menu->addMenu(sub);
                break;
            }
            case frame::MenuItemKind::kCommand: {
                // The placeholder command itself is not added; its list stands there instead.
                if (listsIn_.contains(item.commandId)) {
                    attachListIn(menu, item.commandId);
                    break;
                }
                QAction* command = action(item.commandId);
                if (!command)
                    break;
                QAction* shown = command;
                if (item.text.empty()) {
                    // The shared action itself goes in, so its text, check and enabled state show
                    // without any syncing.
                    menu->addAction(command);
                } else {
                    // This menu names the command its own way.
                    shown = menu->addAction(command->icon(), QtText(item.text).section('\t', 0, 0));
                    // An item with its own text has to be a separate action, as renaming the
                    // shared one would change it everywhere. Its icon is copied now, its enabled
                    // state at each opening.
                    connect(shown, &QAction::triggered, command, &QAction::trigger);
                    connect(menu, &QMenu::aboutToShow, shown,
                            [shown, command] { shown->setEnabled(command->isEnabled()); });
                }
                // The anchor is the item really in the menu; with a text of its own that is not
                // the command's action, and searching for the latter would fail.
                if (listsAfter_.contains(item.commandId))
                    attachListAfter(menu, shown, item.commandId);
                break;
            }
        }
    }
    return menu;
}

QMenu* CommandHost::buildMenu(int menuId, QWidget* parent) {
    const frame::MenuResource* resource = frame::FindMenu(menuId);
    return resource ? buildItems(QtText(resource->name), resource->items, parent) : nullptr;
}

void CommandHost::fillMenuBar(QMenuBar* bar, int menuId) {
    bar->clear();
    const frame::MenuResource* resource = frame::FindMenu(menuId);
    if (!resource)
        return;
    for (const frame::MenuItem& item : resource->items) {
        // A menu bar takes sub-menus alone; separators and plain commands on the top level are
        // skipped.
        if (item.kind != frame::MenuItemKind::kSubmenu)
            continue;
        const QString title = QtText(item.text);
        QMenu* menu = buildItems(title, item.items, bar);
        ApplyMenuLook(menu, settings_.MENU_STYLE, kMainMenuTitleBand);
        bar->addMenu(menu);
        insertFollowers(menu);
        // Connected after buildItems() made the list connections. Slots run in the order they were
        // connected, so listeners find the menu's own lists already filled.
        connect(menu, &QMenu::aboutToShow, this,
                [this, menu, title] { emit menuBarMenuAboutToShow(menu, title); });
    }
    emit menuBarFilled(bar);
}

void CommandHost::showAfter(int after, int id) {
    followers_.emplace_back(after, id);
}

void CommandHost::setListAfter(int after, std::function<std::vector<int>()> list) {
    listsAfter_.insert(after, std::move(list));
}

// Refills the list behind the anchor at each opening. What the last opening added is remembered in
// a list the closure shares, and is taken out first, or items would pile up.
void CommandHost::attachListAfter(QMenu* menu, QAction* anchor, int after) {
    auto added = std::make_shared<QList<QAction*>>();
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, anchor, after, added] {
        for (QAction* item : std::as_const(*added)) {
            menu->removeAction(item);
            if (item->parent() == menu)
                delete item;  // the separator; the commands' actions stay with the window
        }
        added->clear();
        // Looked up at each opening, so a list set again later for the same id takes effect in
        // menus already built.
        const std::vector<int> ids = listsAfter_.value(after)();
        if (ids.empty())
            return;
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(anchor);
        // Everything goes before the item after the anchor, which keeps the order: anchor,
        // separator, first id, second id. A null pointer, when the anchor is last, makes
        // insertAction() append.
        QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        menu->insertAction(before, separator);
        added->append(separator);
        for (int id : ids) {
            if (QAction* command = action(id)) {
                menu->insertAction(before, command);
                added->append(command);
            }
        }
    });
}

void CommandHost::setListIn(int placeholder, std::function<std::vector<int>()> list) {
    listsIn_.insert(placeholder, std::move(list));
}

void CommandHost::attachListIn(QMenu* menu, int placeholder) {
    // An invisible mark keeps the place; the list's items go in before it.
    auto* mark = new QAction(menu);
    mark->setVisible(false);
    menu->addAction(mark);
    auto added = std::make_shared<QList<QAction*>>();
    auto fill = [this, menu, mark, placeholder, added] {
        // Removed but not deleted: these are the commands' shared actions, which belong to the
        // window.
        for (QAction* item : std::as_const(*added))
            menu->removeAction(item);
        added->clear();
        for (int id : listsIn_.value(placeholder)()) {
            if (QAction* command = action(id)) {
                menu->insertAction(mark, command);
                added->append(command);
            }
        }
    };
    // With a sub-menu the fill runs twice, once for the parent and once for itself. That does no
    // harm, since each run first removes what the one before added.
    connect(menu, &QMenu::aboutToShow, menu, fill);
    // A sub-menu is filled as its parent opens too, so that it shows whether it holds anything.
    if (auto* parent = qobject_cast<QMenu*>(menu->parentWidget()))
        connect(parent, &QMenu::aboutToShow, menu, fill);
}

// Searches the menu's direct items, not its sub-menus, and needs both actions to exist already.
// Each follower goes right behind its anchor, so of two for the same anchor the later one stands
// nearer: after showAfter(A, X) and showAfter(A, Y) the menu reads A, Y, X.
void CommandHost::insertFollowers(QMenu* menu) {
    for (const auto& [after, id] : followers_) {
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(actions_.value(after));
        if (at >= 0 && actions_.value(id))
            menu->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, actions_.value(id));
    }
}

void CommandHost::popupMenu(int menuId, const QPoint& globalPos) {
    QMenu* menu = buildMenu(menuId, window_);
    if (!menu)
        return;
    ApplyMenuLook(menu, settings_.MENU_STYLE, kContextMenuTitleBand);
    // popup() returns while the menu is still open, so the menu has to delete itself. The
    // commands' actions survive, being the window's children.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CommandHost::setDropDownFiller(int id, std::function<void(QMenu*)> filler) {
    dropDownFillers_.insert(id, std::move(filler));
}

// Replaces the bar's content. Ids without a record or an action are skipped. Each button is an
// action of its own, so it can have the toolbar picture and its own pressed look while the
// command's action stays as the menus need it.
void CommandHost::fillToolBar(QToolBar* bar, const std::vector<int>& layout) {
    bar->clear();
    // The overflow button is a child of the bar that Qt names itself. Where it is not found, the
    // next fill tries again.
    if (!bar->findChild<QObject*>(QStringLiteral("overflowChecks"), Qt::FindDirectChildrenOnly)) {
        if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            extension->installEventFilter(new OverflowChecks(bar));
    }
    for (int id : layout) {
        if (id == frame::kToolbarSeparator) {
            bar->addSeparator();
            continue;
        }
        const frame::CommandInfo* info = frame::FindCommand(id);
        QAction* command = info ? action(id) : nullptr;
        if (!command)
            continue;
        // The button has its own picture from toolbar.bmp and forwards to the command.
        auto* button =
            new QAction(pictureFor(*info, frame::PictureUse::kToolbar), QtText(info->tooltip), bar);
        button->setToolTip(QtText(info->tooltip));
        button->setStatusTip(command->statusTip());
        button->setCheckable(info->toolbar && info->toolbar->staysPressed);
        button->setProperty(kButtonCommand, QVariant::fromValue<QObject*>(command));
        connect(button, &QAction::triggered, command, &QAction::trigger);
        // Copies the command's enabled state, and its check for buttons that stay pressed, on each
        // change. sync() is also called once below, as changed() does not report the state the
        // command already has.
        auto sync = [button, command] {
            button->setEnabled(command->isEnabled());
            if (button->isCheckable())
                button->setChecked(command->isChecked());
        };
        connect(command, &QAction::changed, button, sync);
        sync();
        bar->addAction(button);
        if (!info->toolbar || info->toolbar->dropDownMenu == 0)
            continue;
        const frame::MenuResource* resource = frame::FindMenu(info->toolbar->dropDownMenu);
        if (!resource)
            continue;
        // The bar makes the tool button as the action is added, so it can be asked for only after
        // addAction().
        auto* toolButton = qobject_cast<QToolButton*>(bar->widgetForAction(button));
        // As a child of the tool button, the drop-down goes when the button goes.
        QMenu* dropDown = buildItems(QtText(resource->name), resource->items, toolButton);
        if (auto filler = dropDownFillers_.value(id)) {
            connect(dropDown, &QMenu::aboutToShow, dropDown,
                    [dropDown, filler] { filler(dropDown); });
        }
        toolButton->setMenu(dropDown);
        // The arrow opens the menu, while a click on the rest of the button still triggers the
        // command.
        toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        // The pointer left while the menu was open: the button would keep its raised look
        // until hovered again.
        connect(dropDown, &QMenu::aboutToHide, toolButton, [toolButton] {
            // The zero timer puts the check off until the event loop runs again, after the menu
            // has finished hiding. With the button as context, nothing runs if it is deleted
            // first.
            QTimer::singleShot(0, toolButton, [toolButton] {
                const QPoint pointer = toolButton->mapFromGlobal(QCursor::pos());
                toolButton->setAttribute(Qt::WA_UnderMouse, toolButton->rect().contains(pointer));
                toolButton->update();
            });
        });
    }
}

}  // namespace ferulo::ui

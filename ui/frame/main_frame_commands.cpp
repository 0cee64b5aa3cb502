// The main window's commands as the command table describes them: texts, prompts, keys and
// pictures; the menu bars and the toolbar built from the menu data; the quick settings.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <variant>

#include "core/app/app_settings.h"
#include "core/frame/command_table.h"
#include "core/frame/menu_data.h"
#include "core/frame/toolbar_state.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/customize_toolbar_dialog.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mdi_tab_strip.h"
#include "ui/frame/menu_look.h"
#include "ui/frame/picture_strip.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

namespace {
// A string_view need not end in a zero, so its length is passed along.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Ctrl+Alt+1", "Num+Ctrl+0" (the keypad), "Esc", "F4".
QKeySequence KeysFromText(std::string_view text) {
    QString keys = Text(text);
    Qt::KeyboardModifiers keypad;
    if (keys.startsWith(QStringLiteral("Num+"))) {
        keys = keys.mid(4);
        keypad = Qt::KeypadModifier;
    }
    const QKeySequence parsed(keys);
    if (parsed.isEmpty() || !keypad)
        return parsed;
    // The keypad flag is put back by hand: "Num+Ctrl+0" is parsed as "Ctrl+0" and then combined
    // with KeypadModifier. Only the first key of a sequence survives this, and the empty check
    // above keeps parsed[0] valid.
    return QKeySequence(parsed[0].toCombined() | Qt::KeypadModifier);
}

// The menu text without the key text after the tab: the action shows its real keys itself.
QString MenuTextOf(const frame::CommandInfo& info) {
    return Text(info.menuText).section(QLatin1Char('\t'), 0, 0);
}

// Returns the address of the member inside `settings`, so callers can read and flip it for as long
// as that object lives. Null means the key is unknown or its setting is not a single byte.
uint8_t* ByteSetting(app::AppSettings& settings, std::string_view key) {
    for (const app::SettingKey& entry : app::SettingsTable()) {
        if (entry.key != key)
            continue;
        if (auto member = std::get_if<uint8_t app::AppSettings::*>(&entry.member))
            return &(settings.**member);
    }
    return nullptr;
}

// Settings that change the strip's look or place; toggling one of them calls for rebuildTabStrip,
// not just a refresh of the checks.
bool IsTabStripSetting(std::string_view key) {
    for (std::string_view k : {"bTabTop", "bOldStyle", "bTabButton", "bMLine", "bTabWidth"}) {
        if (k == key)
            return true;
    }
    return false;
}
}  // namespace

// Takes the first picture listed for this use whose cell lies inside its strip, or else an empty
// icon. Each strip is loaded once per path and kept in strips_; an empty result is kept too, so it
// is not loaded again.
QIcon CMainFrame::pictureFor(const frame::CommandInfo& info, int use) const {
    for (const frame::PictureRef& ref : info.pictures) {
        if (static_cast<int>(ref.use) != use)
            continue;
        const QString path = profileDir_ + QStringLiteral("/Res/") + Text(ref.file);
        auto it = strips_.find(path);
        if (it == strips_.end())
            it = strips_.insert(
                path, LoadPictureStrip(path, ref.use == frame::PictureUse::kToolbar ||
                                                     ref.use == frame::PictureUse::kGoButton
                                                 ? 0
                                                 : 16));
        if (ref.cell < it->size())
            return it->at(ref.cell);
    }
    return QIcon();
}

// Run this after the features have added their commands and before menus or toolbar are built. A
// command that already has an action keeps its handler and gets only its texts, keys and picture
// from here; one without gets a settings toggle or a disabled placeholder. A second run would
// enter the quick settings twice.
void CMainFrame::applyCommandTable() {
    for (const frame::CommandInfo& info : frame::CommandTable()) {
        if (info.IsRange())
            continue;
        QAction* action = command(info.id);
        if (!action && info.check == frame::CheckSource::kSetting) {
            uint8_t* value = ByteSetting(settings_, info.checkKey);
            if (value) {
                const std::string key(info.checkKey);
                // Any nonzero value counts as on, so 1 and 2 both become 0, and 0 becomes 1. The
                // lambda holds its own copy of the key and a pointer into settings_.
                action = addCommand(info.id, MenuTextOf(info), QKeySequence(), [this, value, key] {
                    *value = *value ? 0 : 1;
                    if (IsTabStripSetting(key))
                        rebuildTabStrip();
                    updateCommandStates();
                });
                action->setCheckable(true);
            }
        }
        if (!action) {
            // A feature of a later part of the program: shown, but not yet available.
            action = addCommand(info.id, MenuTextOf(info), QKeySequence(), [] {});
            action->setEnabled(false);
            action->setProperty("unavailable", true);
        }
        // Empty table fields are skipped here and below, so a text, tooltip, shortcut or icon the
        // feature set itself stays.
        if (!info.menuText.empty())
            action->setText(MenuTextOf(info));
        action->setStatusTip(Text(info.prompt));
        if (!info.tooltip.empty())
            action->setToolTip(Text(info.tooltip));
        if (!info.accelerators.empty()) {
            QList<QKeySequence> keys;
            for (const std::string& text : info.accelerators)
                keys.append(KeysFromText(text));
            action->setShortcuts(keys);
        }
        const QIcon icon = pictureFor(info, static_cast<int>(frame::PictureUse::kMainMenu));
        if (!icon.isNull())
            action->setIcon(icon);
        // The checks are refreshed on every state change, so their settings are looked up once.
        if (info.check == frame::CheckSource::kSetting) {
            if (uint8_t* value = ByteSetting(settings_, info.checkKey)) {
                action->setCheckable(true);
                // Holds pointers to the table entry and to the settings bytes, so both must
                // outlive the window's commands. The last field is null both for no gate and for a
                // gate key that was not found; updateQuickSettingChecks tells the two apart by the
                // key.
                quickSettings_.push_back({action, &info, value,
                                          info.enabledWhenSetting.empty()
                                              ? nullptr
                                              : ByteSetting(settings_, info.enabledWhenSetting)});
            }
        }
    }
}

// Calls itself for submenus, each owned by the menu above it, so deleting the outermost menu frees
// the whole tree. A command that has no action is left out.
QMenu* CMainFrame::buildMenu(const QString& title, const std::vector<frame::MenuItem>& items,
                             QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    for (const frame::MenuItem& item : items) {
        switch (item.kind) {
            case frame::MenuItemKind::kSeparator:
                menu->addSeparator();
                break;
            case frame::MenuItemKind::kSubmenu: {
                QMenu* sub = buildMenu(Text(item.text), item.items, menu);
                if (!item.picture.empty()) {
                    const QList<QIcon> icons = LoadPictureStrip(
                        profileDir_ + QStringLiteral("/Res/") + Text(item.picture), 16);
                    if (!icons.isEmpty())
                        sub->setIcon(icons.first());
                }
                menu->addMenu(sub);
                break;
            }
            case frame::MenuItemKind::kCommand: {
                QAction* action = command(item.commandId);
                if (!action)
                    break;
                if (item.text.empty()) {
                    // The command's own action is shared, so its text, check and enabled state
                    // follow without further work.
                    menu->addAction(action);
                    break;
                }
                // This menu names the command its own way.
                QAction* named =
                    menu->addAction(action->icon(), Text(item.text).section('\t', 0, 0));
                // A separate action is needed for the different text. Its clicks go on to the real
                // command, while the enabled state is copied only when the menu opens.
                connect(named, &QAction::triggered, action, &QAction::trigger);
                connect(menu, &QMenu::aboutToShow, named,
                        [named, action] { named->setEnabled(action->isEnabled()); });
                break;
            }
        }
    }
    return menu;
}

void CMainFrame::buildMenuBar() {
    // The bar changes only between no tabs and some: going from 0 to 1 tab rebuilds it, from 1 to
    // 2 does not. The id is noted before the lookup, so a menu that is not found leaves the bar
    // empty until the id changes again.
    const int id = tabSet_.size() > 0 ? frame::kTabMenu : frame::kNoTabMenu;
    if (id == menuBarId_)
        return;
    menuBarId_ = id;
    menuBar()->clear();
    // It pointed to a menu of the bar just cleared, and the new bar may have no such menu.
    windowMenu_ = nullptr;
    const frame::MenuResource* resource = frame::FindMenu(id);
    if (!resource)
        return;
    for (const frame::MenuItem& item : resource->items) {
        if (item.kind != frame::MenuItemKind::kSubmenu)
            continue;
        QMenu* menu = buildMenu(Text(item.text), item.items, menuBar());
        ApplyMenuLook(menu, settings_.MENU_STYLE, kMainMenuTitleBand);
        menuBar()->addMenu(menu);
        insertOwnCommands(menu);
        if (Text(item.text).startsWith(QStringLiteral("ウインドウ"))) {
            windowMenu_ = menu;
            // Counted after insertOwnCommands, so that an inserted item belongs to the fixed part
            // of the menu.
            windowMenuFixedCount_ = static_cast<int>(menu->actions().size());
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateWindowMenu);
        }
    }
}

void CMainFrame::insertOwnCommands(QMenu* menu) {
    // The popup-rule page has no place of its own until the settings sheet exists: it goes
    // right after "ポップアップ抑止に追加".
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        // Compares action pointers, so it finds the command only where the menu shares its action,
        // not under a text of its own or inside a submenu. With nothing after it, insertAction
        // gets null and appends.
        if (items[i] == command(cmd::kAddPopupRule)) {
            menu->insertAction(i + 1 < items.size() ? items[i + 1] : nullptr,
                               command(cmd::kPopupSettings));
            return;
        }
    }
}

void CMainFrame::showTabMenu(const QPoint& globalPos) {
    const frame::MenuResource* resource = frame::FindMenu(frame::kTabContextMenu);
    if (!resource)
        return;
    QMenu* menu = buildMenu(Text(resource->name), resource->items, this);
    ApplyMenuLook(menu, settings_.MENU_STYLE, kContextMenuTitleBand);
    // popup() returns at once while the menu is still open, so the menu lives on the heap and
    // deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CMainFrame::customizeToolBar() {
    CCustomizeDialog dialog(
        toolbarLayout_,
        [this](int id) {
            const frame::CommandInfo* info = frame::FindCommand(id);
            return info ? pictureFor(*info, static_cast<int>(frame::PictureUse::kToolbar))
                        : QIcon();
        },
        this);
    // Needs a toolbar built earlier, since toolBar_ is set by buildToolBar.
    if (dialog.exec() != QDialog::Accepted)
        return;
    toolbarLayout_ = dialog.layout();
    buildToolBar(toolBar_);
}

void CMainFrame::buildToolBar(QToolBar* bar) {
    toolBar_ = bar;
    // The saved state is read only once. Without the flag, a user who removes every button would
    // get the saved or default ones back, because an empty layout looks like one not yet loaded.
    if (toolbarLayout_.empty() && !toolbarLoaded_) {
        toolbarLoaded_ = true;
        const auto saved = frame::ReadToolbarState(sessionFile("toolbar.dat").toStdString());
        const auto defaults = frame::DefaultToolbarLayout();
        toolbarLayout_ = saved ? *saved : std::vector<int>(defaults.begin(), defaults.end());
    }
    bar->clear();
    for (int id : toolbarLayout_) {
        if (id == frame::kToolbarSeparator) {
            bar->addSeparator();
            continue;
        }
        const frame::CommandInfo* info = frame::FindCommand(id);
        QAction* action = command(id);
        // An id unknown to the table or without an action gets no button, but stays in
        // toolbarLayout_.
        if (!info || !action)
            continue;
        // The button has its own picture from toolbar.bmp and forwards to the command.
        auto* button = new QAction(pictureFor(*info, static_cast<int>(frame::PictureUse::kToolbar)),
                                   Text(info->tooltip), bar);
        button->setToolTip(Text(info->tooltip));
        button->setStatusTip(action->statusTip());
        button->setCheckable(info->toolbar && info->toolbar->staysPressed);
        connect(button, &QAction::triggered, action, &QAction::trigger);
        auto sync = [button, action] {
            button->setEnabled(action->isEnabled());
            if (button->isCheckable())
                button->setChecked(action->isChecked());
        };
        // Clicks go from button to command, and state comes back from command to button. With the
        // button as context the connection ends with it; the direct call after this sets the first
        // state, which no signal would bring.
        connect(action, &QAction::changed, button, sync);
        sync();
        bar->addAction(button);
        if (info->toolbar && info->toolbar->dropDownMenu != 0) {
            if (const frame::MenuResource* menu = frame::FindMenu(info->toolbar->dropDownMenu)) {
                // The tool button exists only once the action is on the bar, so this must follow
                // addAction.
                auto* toolButton = qobject_cast<QToolButton*>(bar->widgetForAction(button));
                QMenu* dropDown = buildMenu(Text(menu->name), menu->items, toolButton);
                // For these two the table's menu is only a shell: its items are replaced by the
                // tab's history each time it opens.
                if (id == cmd::kBack || id == cmd::kForward)
                    fillTravelMenu(dropDown, id == cmd::kBack);
                toolButton->setMenu(dropDown);
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
}

void CMainFrame::fillTravelMenu(QMenu* menu, bool back) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu, back] {
        menu->clear();
        CFeruloView* view = activeView();
        if (!view)
            return;
        const auto entries =
            back ? view->engine()->BackEntries() : view->engine()->ForwardEntries();
        // The step command ids set the limit: ids 10 to 18 would let i run from 0 to 8, nine
        // entries at most. Forward uses the same limit.
        for (int i = 0; i < entries.size() && i <= frame::kBackStepLast - frame::kBackStepFirst;
             ++i) {
            const QString title = entries[i].title.isEmpty() ? entries[i].url : entries[i].title;
            QAction* step = menu->addAction(title);
            // Offsets count from the current page: the first back entry is -1, the third -3, the
            // first forward entry 1.
            const int offset = back ? -(i + 1) : i + 1;
            connect(step, &QAction::triggered, this, [this, offset] {
                // The active view is asked for again on the click, as the one that filled the menu
                // may be gone by then.
                if (CFeruloView* v = activeView())
                    v->engine()->GoToTravelEntry(offset);
            });
        }
    });
}

// Needs an existing strip. It takes over the settings first, is then put above or below the tab
// windows, and is matched to the tabs last.
void CMainFrame::rebuildTabStrip() {
    tabStrip_->applySettings();
    placeTabStrip();
    syncTabStrip();
}

// Goes through the pointers applyCommandTable collected, without searching the settings table. A
// gate of 0, or a gate key that was not found, disables the action; without a gate key its enabled
// state is left alone.
void CMainFrame::updateQuickSettingChecks() {
    for (const QuickSetting& quick : quickSettings_) {
        quick.action->setChecked(frame::CheckShown(*quick.info, *quick.value));
        if (!quick.info->enabledWhenSetting.empty())
            quick.action->setEnabled(quick.gate && *quick.gate != 0);
    }
}

}  // namespace ferulo::ui

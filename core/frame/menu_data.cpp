/*
 * Builds the program's menus once, as a tree of plain values, and answers lookups on that tree.
 * Small helpers make single items, the shared lists give each menu its own copy of a common group,
 * and BuildMenus gathers the finished menus into one list. The first call of MenuResources
 * triggers the build; FindMenu then searches the list, ItemText resolves what an item shows, and
 * MenuCommandIds flattens a menu into its ids. Sub-menus are picked by index through the position
 * constants in the header, so adding or removing an item, separators included, has to be matched
 * there.
 */
#include "core/frame/menu_data.h"

#include <algorithm>
#include <initializer_list>

#include "core/frame/command_table.h"

namespace ferulo::frame {
namespace {

// The text is kept as a view and not copied, so it has to outlive the menu table; the string
// literals passed here do. Left empty, it makes ItemText take the text from the command table.
MenuItem Cmd(int id, std::string_view text = {}) {
    return {MenuItemKind::kCommand, id, text, {}, {}};
}

// A separator is an item like the others and takes up a position. In the tools menu of the tab
// bar, those at 7 and 10 count towards the auto-reload position 13.
MenuItem Sep() {
    return {MenuItemKind::kSeparator, 0, {}, {}, {}};
}

// Takes the items by value and moves them in, so a finished list can be handed over with
// std::move. The id stays 0 because a sub-menu is no command; code that reads ids has to look at
// the kind first, as CollectIds does.
MenuItem Sub(std::string_view text, std::vector<MenuItem> items, std::string_view picture = {}) {
    return {MenuItemKind::kSubmenu, 0, text, picture, std::move(items)};
}

// Chosen for a braced list of ids, which prefers an initializer_list parameter. The order written
// at the call is the order of the items.
std::vector<MenuItem> Cmds(std::initializer_list<int> ids) {
    std::vector<MenuItem> items;
    for (int id : ids) {
        items.push_back(Cmd(id));
    }
    return items;
}

// Both ends belong to the range: 32774 to 32778 gives five ids. If first is greater than last, the
// result is empty.
std::vector<int> IdRange(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Takes the vector that IdRange returns, which does not convert to the initializer_list of the
// other overload.
std::vector<MenuItem> Cmds(const std::vector<int>& ids) {
    std::vector<MenuItem> items;
    for (int id : ids) {
        items.push_back(Cmd(id));
    }
    return items;
}

// ---- Sub-menus shared by several menus ----

std::vector<MenuItem> NewPageItems() {
    // Shared by the file menu of the tab bar and the new-page drop-down. The bar without tabs
    // lists its own shorter set, which leaves out 1066.
    return Cmds({1066, 1067, 1065, 1064});
}
std::vector<MenuItem> FontSizeItems() {
    return Cmds(IdRange(32774, 32778));
}
// The seven fixed intervals; the user interval is added or filled in when shown.
// The fixed intervals and the user's own, which every auto-reload menu offers.
std::vector<MenuItem> AutoReloadItems() {
    // IdRange includes its last id, so the user's command ends the list, behind the fixed
    // intervals. The refresh relies on its index, kAutoReloadUserItemPosition.
    return Cmds(IdRange(36264, kUserReloadCommand));
}
// The number of items here has to equal kProxyFixedItemCount, because the proxy list is placed
// behind these modes.
std::vector<MenuItem> ProxyModeItems() {
    return Cmds({36057, 36058, 36059});
}
std::vector<MenuItem> MultimediaItems() {
    return Cmds({36279, 36280, 36281, 36282, 36283});
}
std::vector<MenuItem> SecurityItems() {
    return Cmds({36275, 36276, 36277, 36278, 36284, 36285});
}
std::vector<MenuItem> OtherDownloadItems() {
    return Cmds({36286, 36287});
}
std::vector<MenuItem> FavoritePageItems() {
    return Cmds({36027, 36028, 36030, 36031, 36029, 36033, 36034, 36032, 36235, 36236});
}
std::vector<MenuItem> FavoritePopupItems() {
    return Cmds({36039, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089});
}
std::vector<MenuItem> BarItems() {
    return Cmds({36043, 36054, 36055, 59393, 36296, 36402});
}

// Quick settings, grouped as their mnemonics run.
std::vector<MenuItem> QuickSettingSubmenus() {
    // The ids are written out where the shown order is not the numeric one: the third group starts
    // 36419, 36420, 36417. Just the first group runs in sequence and can use IdRange.
    return {
        Sub("タブ(&R)", Cmds(IdRange(36409, 36414))),
        Sub("新規タブで開く(&S)", Cmds({36415, 36416, 36422, 36418})),
        Sub("アクティブにする(&T)", Cmds({36419, 36420, 36417, 36421, 36423})),
        Sub("動作(&U)", Cmds({36403, 36404, 36405, 36407, 36406, 36408, 36040, 36045})),
    };
}

std::vector<MenuItem> HelpItems() {
    return {Cmd(32788), Sep(), Cmd(57664)};
}

// Appends the tail behind the head and keeps both orders. Both lists are taken by value and the
// items are moved, so nested sub-menus are not copied again here.
std::vector<MenuItem> Concat(std::vector<MenuItem> head, std::vector<MenuItem> tail) {
    for (MenuItem& item : tail) {
        head.push_back(std::move(item));
    }
    return head;
}

// ---- Menu bars ----

MenuResource TabMenuBar() {
    // Built apart from the bar because the list is put together in three steps. The indexes of
    // this first part are fixed by the header: kToolsFirstCommand has to be item 0, and the
    // auto-reload and proxy sub-menus have to stay at 13 and 18.
    std::vector<MenuItem> tools = {
        Cmd(32858),  // first item: the refresh finds the menu by it
        Cmd(32859),
        Cmd(36273),
        Cmd(36036),
        Cmd(36037),
        Sub("Favoriteページ(&F)", FavoritePageItems()),
        Sub("Favoriteポップアップ(&G)", FavoritePopupItems()),
        Sep(),
        Cmd(32860),
        Cmd(36026),
        Sep(),
        Cmd(1038),
        Cmd(1100),
        // Position 13; item 7 is the user interval, its text filled in by the refresh.
        Sub("自動再読込(&L)\tF10", AutoReloadItems(), "reloadtime_parent.bmp"),
        Cmd(36001),
        Sub("マルチメディア(&N)", MultimediaItems()),
        Sub("セキュリティ(&O)", SecurityItems()),
        Sub("その他(&P)", OtherDownloadItems()),
        Sub("Proxy設定(&Q)", ProxyModeItems()),  // position 18
        Sep(),
    };
    // The first part fills positions 0 to 19, so the four quick-setting groups land at 20 to 23
    // and the closing separator and commands at 24 to 26. Appending here leaves positions 13 and
    // 18 as they are.
    tools = Concat(std::move(tools), QuickSettingSubmenus());
    tools = Concat(std::move(tools), {Sep(), Cmd(32772), Cmd(32771)});

    // The name stays empty because a bar shows its sub-menus' texts. The plug-in menu below needs
    // its separator and kPluginMenuLastCommand at the end: they are the two items
    // kPluginMenuFixedTailCount keeps on a refill, and the last one identifies the menu.
    return {
        kTabMenu,
        true,
        {},
        {
            Sub("ファイル(&F)", {Sub("新規作成(&A)", NewPageItems(), "new_page_parent.bmp"),
                                 Cmd(36012),
                                 Cmd(36013),
                                 Sep(),
                                 Cmd(32793),
                                 Cmd(32794),
                                 Cmd(32865),
                                 Sep(),
                                 Cmd(32833),
                                 Cmd(32831),
                                 Cmd(32832),
                                 Cmd(32851),
                                 Sep(),
                                 Cmd(32854),
                                 Cmd(32855),
                                 Cmd(32867),
                                 Sep(),
                                 Cmd(36052),
                                 Sep(),
                                 Cmd(36398),
                                 Sep(),
                                 Cmd(57665)}),
            Sub("編集(&E)",
                {Cmd(36011), Sep(), Cmd(57635), Cmd(32856), Cmd(57634), Cmd(57637), Cmd(57642),
                 Sep(), Cmd(36290), Cmd(1068), Cmd(1057), Sep(), Cmd(36050), Cmd(36051)}),
            Sub("表示(&V)",
                Concat(BarItems(),
                       {Sep(), Cmd(36042), Sep(), Cmd(32816), Cmd(32817), Sep(),
                        Sub("フォントサイズ(&G)", FontSizeItems(), "fontsize_parent.bmp")})),
            Sub("移動(&G)", {Cmd(1013), Cmd(1014), Cmd(1044), Cmd(1015), Sep(), Cmd(1016),
                             Cmd(36046), Cmd(1017), Cmd(36047)}),
            Sub("ツール(&A)", std::move(tools)),
            Sub("ウインドウ(&W)", {Cmd(1058), Cmd(1059), Cmd(1060), Sep(), Cmd(1061), Cmd(1062),
                                   Cmd(36262), Cmd(36263), Cmd(1063), Sep(), Cmd(36020), Cmd(36021),
                                   Cmd(36022), Cmd(36023), Cmd(36024), Cmd(36025)}),
            // The refresh replaces the placeholder by the plug-ins, or drops the menu.
            Sub("プラグイン(&P)", {Cmd(kPluginCommandFirst), Sep(), Cmd(kPluginMenuLastCommand)}),
            Sub("ヘルプ(&H)", HelpItems()),
        },
    };
}

// Shown while no tab exists: only what works without a page.
MenuResource NoTabMenuBar() {
    // The position constants of the tools menu do not fit this list: it does not start with
    // kToolsFirstCommand, has no auto-reload sub-menu, and holds its proxy sub-menu at 9 instead
    // of 18.
    std::vector<MenuItem> tools = {
        Cmd(36273),
        Cmd(36036),
        Cmd(36037),
        Sub("Favoriteページ(&F)", FavoritePageItems()),
        Sub("Favoriteポップアップ(&G)", FavoritePopupItems()),
        Sep(),
        Cmd(32860),
        Cmd(36026),
        Sep(),
        Sub("Proxy設定(&Q)", ProxyModeItems()),
        Sep(),
    };
    tools = Concat(std::move(tools), QuickSettingSubmenus());
    tools = Concat(std::move(tools), {Sep(), Cmd(32772), Cmd(32771)});

    return {
        kNoTabMenu,
        true,
        {},
        {
            // The tray icon's right click shows this first menu.
            Sub("ファイル(&F)",
                {Sub("新規作成(&A)", Cmds({1067, 1065, 1064}), "new_page_parent.bmp"), Cmd(36012),
                 Sep(), Cmd(32794), Cmd(32865), Sep(), Cmd(36052), Sep(), Cmd(36398), Sep(),
                 Cmd(57665)}),
            Sub("表示(&V)", Concat(BarItems(), {Sep(), Cmd(36042), Sep(), Cmd(32816), Cmd(32817)})),
            Sub("ツール(&A)", std::move(tools)),
            Sub("ヘルプ(&H)", HelpItems()),
        },
    };
}

// ---- Context menus ----

MenuResource SelectionMenu() {
    // The plug-in sub-menu has to stay at kSelectionPluginPosition, 6: five commands and a
    // separator come before it. The commands given a text here show it in place of the command
    // table's.
    return {
        kSelectionMenu,
        false,
        "検索",
        {
            Cmd(32837),
            Cmd(32850),
            Cmd(57637, "貼り付け(&C)"),
            Cmd(57635, "切り取り(&D)"),
            Cmd(32855, "選択部分のソース表示(&E)"),
            Sep(),
            Sub("プラグイン(&H)", {Cmd(36400)}),
            Sep(),
            Cmd(32838),
            Sub("検索サイトの指定", Cmds(IdRange(32844, 32849))),
            Cmd(32840),
        },
    };
}

MenuResource TabContextMenu() {
    // The header's constants fix three places here: auto-reload at 8, proxy at 9 and plug-ins at
    // 10. The first four commands, the separator and the three sub-menus after it fill 0 to 7.
    return {
        kTabContextMenu,
        false,
        "タブコンテキスト",
        {
            Cmd(1061, "閉じる(&A)"),
            Cmd(1062, "これ以外を閉じる(&B)"),
            Cmd(36262),
            Cmd(36263),
            Sep(),
            Sub("マルチメディア(&E)", MultimediaItems()),
            Sub("セキュリティ(&F)", SecurityItems()),
            Sub("その他(&G)", OtherDownloadItems()),
            // The user interval is appended when shown.
            Sub("自動再読込(&H)", AutoReloadItems(), "reloadtime_parent.bmp"),
            Sub("Proxy設定(&I)", ProxyModeItems()),
            Sub("プラグイン(&J)", {Cmd(36400)}),
            Sep(),
            Cmd(1038),
            Cmd(1100),
            Sep(),
            Cmd(32858),
            Cmd(36001),
            Cmd(36290),
            Cmd(1074),
            Cmd(32832),
            Cmd(1076),
            Sep(),
            Cmd(36050),
            Cmd(36051),
        },
    };
}

// ---- Toolbar drop-downs ----

std::vector<MenuResource> BuildMenus() {
    std::vector<MenuResource> menus;
    // The order of these entries does not matter to FindMenu, which goes by id, but the ids have
    // to differ, since the first match wins.
    menus.push_back({kFontSizeMenu, false, "フォントサイズ", FontSizeItems()});
    menus.push_back(NoTabMenuBar());
    menus.push_back(TabMenuBar());
    // Filled from the tab's travel log with 33000+j and 35001+j when opened.
    menus.push_back({kBackMenu, false, "戻る", {}});
    // Without items the entry still has to exist, or FindMenu would return nullptr for this id.
    menus.push_back({kForwardMenu, false, "進む", {}});
    menus.push_back(SelectionMenu());
    menus.push_back({kNewPageMenu, false, "新規作成", NewPageItems()});
    menus.push_back({kPageSearchMenu, false, "ページ内検索", Cmds({36290, 1068, 1057})});
    menus.push_back(TabContextMenu());
    menus.push_back({kFavoritePopupMenu, false, "FAV_MENU", FavoritePopupItems()});
    // The proxy list is appended after a separator when shown.
    menus.push_back(
        {kSettingsMenu, false, "設定", Concat({Cmd(32772), Cmd(32771), Sep()}, ProxyModeItems())});
    // The user interval is appended when shown.
    menus.push_back({kAutoReloadMenu, false, "自動再読込", AutoReloadItems()});
    return menus;
}

// Walks depth first, so the ids of a sub-menu stand where the sub-menu stands. Separators and the
// sub-menus themselves add nothing, and an id listed twice is reported twice. The settings menu
// gives 32772, 32771, 36057, 36058, 36059.
void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::kCommand) {
            ids.push_back(item.commandId);
        } else if (item.kind == MenuItemKind::kSubmenu) {
            CollectIds(item.items, ids);
        }
    }
}

}  // namespace

// The local static is built on the first call, once even with several threads, and is const
// afterwards. Spans and pointers into it therefore stay valid while the program runs.
std::span<const MenuResource> MenuResources() {
    static const std::vector<MenuResource> menus = BuildMenus();
    return menus;
}

const MenuResource* FindMenu(int id) {
    std::span<const MenuResource> menus = MenuResources();
    auto it = std::find_if(menus.begin(), menus.end(),
                           [id](const MenuResource& menu) { return menu.id == id; });
    // Points into the static list, so the caller must not delete it and may keep it.
    return it == menus.end() ? nullptr : &*it;
}

std::string_view ItemText(const MenuItem& item) {
    // Sub-menus and separators return their own text even when it is empty, because their id 0 is
    // no command to look up.
    if (!item.text.empty() || item.kind != MenuItemKind::kCommand) {
        return item.text;
    }
    const CommandInfo* info = FindCommand(item.commandId);
    // A command that the table does not know shows an empty text instead of failing.
    return info == nullptr ? std::string_view() : info->menuText;
}

std::vector<int> MenuCommandIds(const MenuResource& menu) {
    std::vector<int> ids;
    CollectIds(menu.items, ids);
    return ids;
}

}  // namespace ferulo::frame

/*
 * Checks the command table and the menu data against each other and against a frozen list of ids.
 * Most tests walk a whole table and look each entry up from the other side, so a command, key,
 * picture or menu item changed in one place alone shows up as a failure. Others pin exact values:
 * menu positions, toolbar cells, check mark rules and label texts. The helpers at the top read the
 * id list, walk nested menus and look up setting keys. The tests share no state and can run in any
 * order.
 */
#include "core/frame/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/frame/menu_data.h"

namespace ferulo::frame {
namespace {

// Both ends are inclusive, and a single id is stored with first equal to last.
struct IdRangeLine {
    int first;
    int last;
};

// The frozen list of command ids beside the tests.
std::vector<IdRangeLine> ReadFixtureIds() {
    // Two steps up from this source file lead to the tests directory, so moving the file to
    // another depth loses the fixture. A file that cannot be opened yields an empty list, not an
    // error.
    std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() /
                                 "fixtures" / "command_ids.txt";
    std::ifstream in(path);
    std::vector<IdRangeLine> ids;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // "33000-33050" becomes {33000, 33050}. Without a dash, find returns npos, substr takes
        // the whole line, and last repeats first. A line that does not start with a number makes
        // stoi throw.
        size_t dash = line.find('-');
        int first = std::stoi(line.substr(0, dash));
        int last = dash == std::string::npos ? first : std::stoi(line.substr(dash + 1));
        ids.push_back({first, last});
    }
    return ids;
}

bool IsKnownSettingKey(std::string_view key) {
    for (const app::SettingKey& setting : app::SettingsTable()) {
        if (setting.key == key) {
            return true;
        }
    }
    return false;
}

// Visits a parent before its children, at every depth. The recursion ends at items whose own list
// is empty.
void ForEachItem(const std::vector<MenuItem>& items,
                 const std::function<void(const MenuItem&)>& visit) {
    for (const MenuItem& item : items) {
        visit(item);
        ForEachItem(item.items, visit);
    }
}

// Merges all menus, with the ids inside sub-menus, so a command offered several times counts once.
std::set<int> IdsInAnyMenu() {
    std::set<int> ids;
    for (const MenuResource& menu : MenuResources()) {
        for (int id : MenuCommandIds(menu)) {
            ids.insert(id);
        }
    }
    return ids;
}

// The text must match in full, mnemonic included. The result refers into the bar, so the bar has
// to outlive it.
const MenuItem& TopMenu(const MenuResource& bar, std::string_view text) {
    auto it = std::find_if(bar.items.begin(), bar.items.end(),
                           [text](const MenuItem& item) { return item.text == text; });
    EXPECT_NE(it, bar.items.end()) << text;
    return *it;
}

// ---- The table against the frozen id list ----

TEST(CommandTable, EveryListedIdHasItsRecord) {
    std::vector<IdRangeLine> ids = ReadFixtureIds();
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(ids.empty()) << "fixture not found";
    // Ids with a line of their own are collected first, because such an id may lie inside a listed
    // range and then has its own record rather than the range's.
    std::set<int> ownIds;
    for (const IdRangeLine& line : ids) {
        if (line.first == line.last) {
            ownIds.insert(line.first);
        }
    }
    for (const IdRangeLine& line : ids) {
        // Probes both ends and the middle of a range; for a single id all three are the same
        // number. Each probe must lead to the one record that spans the whole line.
        for (int id : {line.first, (line.first + line.last) / 2, line.last}) {
            if (line.first != line.last && ownIds.contains(id)) {
                continue;
            }
            const CommandInfo* info = FindCommand(id);
            ASSERT_NE(info, nullptr) << id;
            EXPECT_EQ(info->id, line.first) << id;
            EXPECT_EQ(info->lastId, line.last) << id;
        }
        const CommandInfo& info = *FindCommand(line.first);
        EXPECT_FALSE(info.owner.empty()) << line.first;
        // Hidden commands and ranges need no texts of their own. Every other command needs a
        // prompt and at least one of menu text and tooltip.
        if (!info.hidden && !info.IsRange()) {
            EXPECT_TRUE(!info.menuText.empty() || !info.tooltip.empty()) << line.first;
            EXPECT_FALSE(info.prompt.empty()) << line.first;
        }
    }
}

// The reverse of the test above: a new record fails here until its exact first and last id are
// added to the fixture. Widening a range counts as a change too.
TEST(CommandTable, HoldsNoIdOutsideTheList) {
    std::set<std::pair<int, int>> listed;
    for (const IdRangeLine& line : ReadFixtureIds()) {
        listed.insert({line.first, line.last});
    }
    for (const CommandInfo& info : CommandTable()) {
        EXPECT_TRUE(listed.contains({info.id, info.lastId})) << info.id;
    }
}

// Lookups just inside and just outside the borders catch an error of one. 33050 still belongs to
// the record of 33000 while 33051 has none, and 36260 ends one range where 36261 is a gap.
TEST(CommandTable, RangesEndExactlyWhereTheirNeighboursBegin) {
    struct Case {
        int id;
        int expectedRecord;  // 0: no command
    };
    const Case cases[] = {
        {32999, 0},     {33000, 33000}, {33050, 33000}, {33051, 0},     {35000, 0},
        {35001, 35001}, {35050, 35001}, {35051, 0},     {36059, 36059}, {36060, 36060},
        {36260, 36060}, {36261, 0},     {36262, 36262}, {36296, 36296}, {36297, 36297},
        {36397, 36297}, {36398, 36398}, {36035, 0},     {1012, 0},      {57636, 57636},
    };
    for (const Case& c : cases) {
        const CommandInfo* info = FindCommand(c.id);
        EXPECT_EQ(info == nullptr ? 0 : info->id, c.expectedRecord) << c.id;
    }
}

// ---- Accelerators ----

bool IsWellFormedKeys(std::string_view keys) {
    // The order of this list is the required order of modifiers in a key text.
    static const std::vector<std::string_view> kModifierOrder = {"Num", "Ctrl", "Alt", "Shift"};
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Cuts off one modifier per plus sign. What follows the last plus is the key itself, so
    // "Ctrl+" leaves an empty key, which no test below accepts.
    for (size_t plus; (plus = keys.find('+', start)) != std::string_view::npos; start = plus + 1) {
        parts.push_back(keys.substr(start, plus - start));
    }
    std::string_view key = keys.substr(start);
    size_t next = 0;
    for (std::string_view modifier : parts) {
        // The search starts behind the last modifier found. For "Alt+Ctrl+1", Alt is at index 2,
        // so Ctrl is looked for from index 3 on and is missed; a repeated modifier fails the same
        // way.
        auto it = std::find(kModifierOrder.begin() + next, kModifierOrder.end(), modifier);
        if (it == kModifierOrder.end()) {
            return false;  // unknown, repeated or out of order
        }
        next = it - kModifierOrder.begin() + 1;
    }
    bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    bool letter = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
    // The digit check has to come before stoi, which would throw on text such as "Fx". The length
    // limit also keeps the number small. A lone "F" is a letter, not a function key.
    bool function =
        key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
        std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoi(std::string(key.substr(1))) >= 1 && std::stoi(std::string(key.substr(1))) <= 12;
    bool named = key == "Esc" || key == "Tab" || key == "Home" || key == "Up" || key == "PageUp" ||
                 key == "PageDown";
    // Num can only stand in front, since it is first in the modifier order. With it the key must
    // be a digit, so "Num+Ctrl+A" is refused.
    bool keypad = !parts.empty() && parts.front() == "Num";
    return (digit || letter || function || named) && (!keypad || digit);
}

TEST(CommandTable, AcceleratorsAreWellFormedUniqueAndKnown) {
    std::map<std::string_view, int> seen;
    for (const AcceleratorEntry& entry : AcceleratorTable()) {
        EXPECT_TRUE(IsWellFormedKeys(entry.keys)) << entry.keys;
        // emplace refuses a key that is already there, so two entries with one key text fail even
        // if they name the same command.
        EXPECT_TRUE(seen.emplace(entry.keys, entry.commandId).second) << "twice: " << entry.keys;
        const CommandInfo* info = FindCommand(entry.commandId);
        ASSERT_NE(info, nullptr) << entry.keys;
        // The link must hold in both directions: the command an entry points to has to list that
        // key among its own accelerators.
        EXPECT_NE(std::find(info->accelerators.begin(), info->accelerators.end(), entry.keys),
                  info->accelerators.end())
            << entry.keys;
    }
    // These samples show that the checker does refuse bad texts; otherwise the loop above would
    // prove little.
    for (std::string_view bad :
         {"Alt+Ctrl+1", "Ctrl+Ctrl+A", "Num+Ctrl+A", "Ctrl+F13", "Ctrl+", "Super+A", "ctrl+a"}) {
        EXPECT_FALSE(IsWellFormedKeys(bad)) << bad;
    }
}

TEST(CommandTable, AcceleratorsReachTheirCommands) {
    const AcceleratorEntry cases[] = {
        {"Ctrl+Alt+1", 32778},
        {"Ctrl+Alt+5", 32774},
        {"Num+Ctrl+Alt+1", 32778},
        {"Num+Ctrl+0", 1089},
        {"Num+Alt+9", 36235},
        {"Esc", 32817},
        {"F1", 32816},
        {"F10", 1036},
        {"Ctrl+Tab", 1053},
        {"Ctrl+Shift+Tab", 1050},
        {"Ctrl+PageUp", 1050},
        {"Ctrl+Shift+F4", 32828},
        {"Alt+D", 36014},
        {"Ctrl+Alt+Up", 1044},
        {"Ctrl+Shift+W", 32865},
    };
    for (const AcceleratorEntry& c : cases) {
        auto entries = AcceleratorTable();
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&c](const AcceleratorEntry& e) { return e.keys == c.keys; });
        ASSERT_NE(it, entries.end()) << c.keys;
        EXPECT_EQ(it->commandId, c.commandId) << c.keys;
    }
    const CommandInfo* nextTab = FindCommand(1053);
    // The vectors are compared in order, so this also fixes the sequence in which the command
    // lists its keys.
    EXPECT_EQ(nextTab->accelerators,
              (std::vector<std::string>{"Ctrl+F6", "Ctrl+Tab", "Ctrl+PageDown"}));
}

// Every key a menu names works: it is carried by the action of the command the item shows, so
// pressing it runs that command. Two keys hand on by design: Ctrl+F runs 36288, which opens
// 36290's page by default (CtrlF 0), and the auto-reload sub-menu names the key of its switch.
TEST(CommandTable, EveryKeyAMenuNamesReachesItsCommand) {
    // Maps a shown id and key to the command that really carries the key. A pair not listed here
    // must be carried by the shown command itself.
    const std::map<std::pair<int, std::string>, int> handedOn = {
        {{36290, "Ctrl+F"}, 36288},
    };
    auto carries = [](int id, const std::string& key) {
        const std::vector<std::string> keys = ActionKeys(id);
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    // Counts the key texts found, for the check at the end.
    int named = 0;
    auto check = [&](int id, std::string_view text) {
        for (const std::string& key : KeysNamedIn(text)) {
            ++named;
            auto it = handedOn.find({id, key});
            EXPECT_TRUE(carries(it == handedOn.end() ? id : it->second, key))
                << id << " " << text << ": " << key;
        }
    };
    for (const CommandInfo& info : CommandTable()) {
        check(info.id, info.menuText);
    }
    for (const MenuResource& menu : MenuResources()) {
        // Command items with an empty text are skipped here; the command's own menu text was
        // checked in the loop above.
        ForEachItem(menu.items, [&](const MenuItem& item) {
            if (item.kind == MenuItemKind::kCommand && !item.text.empty()) {
                check(item.commandId, item.text);
            }
            if (item.kind != MenuItemKind::kSubmenu) {
                // Leaves the lambda only, and the walk goes on with the next item.
                return;
            }
            // A sub-menu's key belongs to the command of the same name.
            for (const std::string& key : KeysNamedIn(item.text)) {
                ++named;
                // A sub-menu has no command id to look up, so the owner is found through the key:
                // the first command whose action carries it.
                const auto owner = std::find_if(
                    CommandTable().begin(), CommandTable().end(), [&key](const CommandInfo& info) {
                        const std::vector<std::string> keys = ActionKeys(info.id);
                        return std::find(keys.begin(), keys.end(), key) != keys.end();
                    });
                ASSERT_NE(owner, CommandTable().end()) << item.text;
                // The labels are compared without mnemonic and key text, because the two places
                // may use different mnemonic letters.
                EXPECT_EQ(MenuLabel(owner->menuText), MenuLabel(item.text)) << item.text;
            }
        });
    }
    // If KeysNamedIn returned nothing, every loop above would pass without a single comparison.
    EXPECT_GT(named, 40);  // the key texts were read at all
}

// The close keys: the shown commands carry the keys of the hidden ones they hand on to, and
// Ctrl+W closes the tab as Ctrl+F4 does.
TEST(CommandTable, ShownCommandsCarryTheKeysOfWhatTheyHandOnTo) {
    using Keys = std::vector<std::string>;
    // An id with an empty list must carry no key: this covers hidden commands, shown ones without
    // a key, the plugin range and an id that does not exist. The order of keys counts, as in 1061
    // with Ctrl+F4 before Ctrl+W.
    const std::pair<int, Keys> cases[] = {
        {1061, {"Ctrl+F4", "Ctrl+W"}},
        {57602, {}},
        {1062, {"Ctrl+Shift+F4"}},
        {32828, {}},
        {1063, {"F4"}},
        {32773, {}},
        {1013, {"Alt+Left"}},
        {1017, {"F5"}},
        {32832, {"Ctrl+P"}},
        {1053, {"Ctrl+F6", "Ctrl+Tab", "Ctrl+PageDown"}},
        {32817, {"Ctrl+Shift+D", "Esc"}},
        {1069, {}},  // hidden: hands on, carries nothing
        {kPluginCommandFirst, {}},
        {99999, {}},
    };
    for (const auto& [id, keys] : cases) {
        EXPECT_EQ(ActionKeys(id), keys) << id;
    }
}

// No key belongs to two actions: the window would then run neither.
TEST(CommandTable, NoKeyIsCarriedByTwoCommands) {
    std::map<std::string, int> owners;
    for (const CommandInfo& info : CommandTable()) {
        for (const std::string& key : ActionKeys(info.id)) {
            // When the key is already taken, emplace returns the earlier entry, so the message can
            // name both commands.
            const auto [it, added] = owners.emplace(key, info.id);
            EXPECT_TRUE(added) << key << ": " << it->second << " and " << info.id;
        }
    }
    // Guards against an empty map, with which the loop would have found no conflict.
    EXPECT_TRUE(owners.contains("Ctrl+W"));
}

TEST(CommandTable, KeysNamedInReadsTheMenusSpelling) {
    using Keys = std::vector<std::string>;
    // Keys follow the tab and are separated by commas, with or without a space. Blanks around the
    // plus go and arrow signs become names, so "Alt + ←" reads as "Alt+Left". No tab, or nothing
    // behind it, gives an empty list.
    const std::pair<std::string_view, Keys> cases[] = {
        {"印刷(&I)\tCtrl+P", {"Ctrl+P"}},
        {"前に戻る(&A)\tAlt + ←", {"Alt+Left"}},
        {"次に進む(&B)\tAlt + →", {"Alt+Right"}},
        {"親ディレクトリへ移動(&C)\tCtrl+Alt+↑", {"Ctrl+Alt+Up"}},
        {"Favoriteウインドウ(&H)\tCtrl+Shift+F,F1", {"Ctrl+Shift+F", "F1"}},
        {"Documentウインドウ(&I)\tCtrl+Shift+D, Esc", {"Ctrl+Shift+D", "Esc"}},
        {"自動再読込(&L)\tF10", {"F10"}},
        {"ページの編集(&A)", {}},
        {"", {}},
        {"x\t", {}},
    };
    for (const auto& [text, keys] : cases) {
        EXPECT_EQ(KeysNamedIn(text), keys) << text;
    }
}

// ---- Pictures ----

TEST(CommandTable, PicturesAreWellFormed) {
    for (const CommandInfo& info : CommandTable()) {
        // A new set for each command: it may have one picture per place, but two for the same
        // place would leave the choice open.
        std::set<PictureUse> uses;
        for (const PictureRef& picture : info.pictures) {
            EXPECT_TRUE(picture.file.ends_with(".bmp")) << info.id;
            // The file must be a bare name without any directory part.
            EXPECT_EQ(picture.file.find_first_of("\\/"), std::string_view::npos) << info.id;
            EXPECT_GE(picture.cell, 0) << info.id;
            EXPECT_TRUE(uses.insert(picture.use).second)
                << "two pictures for one place: " << info.id;
        }
    }
}

// A command can show different pictures in different places: 32858 has cell 2 of the tab menu
// strip but cell 0 of reload.bmp in the main menu. The lookup therefore goes by place as well as
// by id.
TEST(CommandTable, PicturesSitInTheirStripCells) {
    struct Case {
        int id;
        PictureUse use;
        std::string_view file;
        int cell;
    };
    const Case cases[] = {
        {1066, PictureUse::kMainMenu, "new_page.bmp", 0},
        {1064, PictureUse::kMainMenu, "new_page.bmp", 3},
        {57665, PictureUse::kMainMenu, "window_close.bmp", 3},
        {1089, PictureUse::kMainMenu, "fav_tabs.bmp", 9},
        {36236, PictureUse::kMainMenu, "fav_tabs.bmp", 9},
        {36029, PictureUse::kMainMenu, "fav_tabs.bmp", 4},
        {1015, PictureUse::kMainMenu, "browser_function.bmp", 6},
        {36263, PictureUse::kTabMenu, "popup_menu.bmp", 9},
        {32858, PictureUse::kTabMenu, "popup_menu.bmp", 2},
        {32858, PictureUse::kMainMenu, "reload.bmp", 0},
        {32849, PictureUse::kSelectionMenu, "ext_popup_menu.bmp", 12},
        {32790, PictureUse::kToolbar, "toolbar.bmp", 0},
        {32832, PictureUse::kToolbar, "toolbar.bmp", 3},
        {36286, PictureUse::kToolbar, "toolbar.bmp", 49},
        {kGoButtonCommand, PictureUse::kGoButton, "Go.bmp", 0},
    };
    for (const Case& c : cases) {
        const CommandInfo* info = FindCommand(c.id);
        ASSERT_NE(info, nullptr);
        auto it = std::find_if(info->pictures.begin(), info->pictures.end(),
                               [&c](const PictureRef& p) { return p.use == c.use; });
        ASSERT_NE(it, info->pictures.end()) << c.id;
        EXPECT_EQ(it->file, c.file) << c.id;
        EXPECT_EQ(it->cell, c.cell) << c.id;
    }
}

// ---- Toolbar ----

TEST(CommandTable, DefaultToolbarMatchesItsButtons) {
    // The position counts every entry of the layout, while the cell counts buttons only. A button
    // behind the first separator thus has a position one higher than its cell.
    std::span<const int> layout = DefaultToolbarLayout();
    int buttons = 0;
    int separators = 0;
    for (size_t position = 0; position < layout.size(); ++position) {
        if (layout[position] == kToolbarSeparator) {
            ++separators;
            // A separator may neither open the toolbar nor follow another one.
            EXPECT_NE(position, 0u);
            EXPECT_NE(layout[position - 1], kToolbarSeparator);
            continue;
        }
        const CommandInfo* info = FindCommand(layout[position]);
        ASSERT_NE(info, nullptr) << layout[position];
        ASSERT_TRUE(info->toolbar.has_value()) << info->id;
        EXPECT_EQ(info->toolbar->position, static_cast<int>(position));
        EXPECT_EQ(info->toolbar->cell, buttons);
        EXPECT_FALSE(info->tooltip.empty()) << info->id;
        // Zero means the button opens no menu; any other value must name an existing one.
        if (info->toolbar->dropDownMenu != 0) {
            EXPECT_NE(FindMenu(info->toolbar->dropDownMenu), nullptr) << info->id;
        }
        ++buttons;
    }
    // The 50 buttons use cells 0 to 49, and with the 9 separators the layout has 59 entries. A new
    // button has to change these counts as well.
    EXPECT_EQ(buttons, 50);
    EXPECT_EQ(separators, 9);

    // Collected from the whole command table and compared as exact sets, so a flag set on one
    // command too many fails just like a missing one.
    std::set<int> dropDowns, pressed;
    for (const CommandInfo& info : CommandTable()) {
        if (info.toolbar && info.toolbar->dropDownMenu != 0) {
            dropDowns.insert(info.id);
        }
        if (info.toolbar && info.toolbar->staysPressed) {
            pressed.insert(info.id);
        }
    }
    EXPECT_EQ(dropDowns, (std::set<int>{32790, 1013, 1014, 1042, 36039, 36288, 32772, 1036}));
    EXPECT_EQ(pressed, (std::set<int>{1038, 1036}));
    EXPECT_EQ(FindCommand(36039)->toolbar->dropDownMenu, kFavoritePopupMenu);
    EXPECT_EQ(FindCommand(32772)->toolbar->dropDownMenu, kSettingsMenu);
}

// A button such as 36012 has the same text for both, while 1042 and 32817 have a prompt of their
// own.
TEST(CommandTable, PromptIsTheTooltipUnlessListedOtherwise) {
    struct Case {
        int id;
        std::string_view prompt;
        std::string_view tooltip;
    };
    const Case cases[] = {
        {32790, "現在のページのコピー", "新規"},
        {1042, "フォントサイズの変更", "ｻｲｽﾞ変更"},
        {32817, "Documentウインドウの表示・非表示", "Documentウインドウ表示"},
        {36012, "開く", "開く"},
        {36286, "キャッシュを使用しない", "キャッシュを使用しない"},
        {kGoButtonCommand, "移動", "移動"},
        // Menu-only commands prompt with their plain label and have no tooltip.
        {32833, "ページ設定", ""},
        {36052, "スタートアップURLに追加", ""},
    };
    for (const Case& c : cases) {
        const CommandInfo* info = FindCommand(c.id);
        EXPECT_EQ(info->prompt, c.prompt) << c.id;
        EXPECT_EQ(info->tooltip, c.tooltip) << c.id;
    }
}

// ---- Check marks ----

TEST(CommandTable, CheckKeysNameRealSettings) {
    for (const CommandInfo& info : CommandTable()) {
        // What checkKey may hold depends on the source of the check mark. A misspelt key would
        // name no setting, so the text is tested against the settings table or a short fixed list.
        switch (info.check) {
            case CheckSource::kSetting:
                EXPECT_TRUE(IsKnownSettingKey(info.checkKey)) << info.id;
                break;
            case CheckSource::kUiState:
                EXPECT_TRUE(IsKnownSettingKey(info.checkKey) || info.checkKey == "GoBand" ||
                            info.checkKey == "Offline")
                    << info.id;
                break;
            case CheckSource::kTabState:
                EXPECT_TRUE(info.checkKey == "autoReload" || info.checkKey == "navigateLock" ||
                            info.checkKey == "domainLock")
                    << info.id;
                break;
            case CheckSource::kDownloadFlags:
                // These marks come from bits of the flag word, and a mask of zero would select
                // none.
                EXPECT_NE(info.flagMask, 0u) << info.id;
                break;
            case CheckSource::kRadio:
                EXPECT_FALSE(info.checkKey.empty()) << info.id;
                break;
            case CheckSource::kNone:
                EXPECT_TRUE(info.checkKey.empty()) << info.id;
                break;
        }
        // The setting that enables a command is independent of its check mark, so it is tested for
        // every source.
        if (!info.enabledWhenSetting.empty()) {
            EXPECT_TRUE(IsKnownSettingKey(info.enabledWhenSetting)) << info.id;
        }
    }
}

// Some items are checked when their bits are set, others when they are clear. 36285 needs all four
// bits of 0x780; 0x380 lacks 0x400, so the mark is gone. 36282 and 36283 are both unchecked at
// 0x30, as the bits of 0x70 are then neither all set nor all clear.
TEST(CommandTable, DownloadChecksFollowTheFlagWord) {
    struct Case {
        uint32_t flags;
        int id;
        bool checked;
    };
    const Case cases[] = {
        // Scripts off: its own item and "allow all" of security are unchecked.
        {0x80, 36275, false},
        {0x80, 36284, false},
        {0x80, 36285, false},
        {0x780, 36285, true},
        {0x380, 36285, false},
        {0x0, 36284, true},
        {0x0, 36276, true},
        // Multimedia 0x70: "allow all" checked, "forbid all" not.
        {0x70, 36282, true},
        {0x70, 36283, false},
        {0x30, 36282, false},
        {0x30, 36283, false},
        {0x0, 36283, true},
        {0x10, 36279, true},
        {0x60, 36279, false},
        {0x40000000, 36287, true},
        {0x4000, 36286, true},
        {0xBFFFFFFF, 36287, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckShown(*FindCommand(c.id), c.flags), c.checked)
            << c.id << " with " << std::hex << c.flags;
    }
}

// The same value can mean opposite marks: 36403 is checked at 1 and 36411 at 0. A change of
// polarity in the table would show the user the reverse of the stored setting.
TEST(CommandTable, SettingChecksShowSetOrClear) {
    struct Case {
        int id;
        uint32_t value;
        bool checked;
    };
    const Case cases[] = {
        {36403, 1, true},  {36403, 0, false},  // bMailToNotOpen: set
        {36411, 0, true},  {36411, 1, false},  // bOldStyle: clear means gradient
        {36419, 0, true},  {36423, 1, false},  // activation items: clear means activate
        {1038, 1, true},   {32816, 0, false},
        {32774, 1, false},  // radio items are checked by their group, not by a value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckShown(*FindCommand(c.id), c.value), c.checked) << c.id;
    }
    EXPECT_EQ(FindCommand(36413)->enabledWhenSetting, "bTabButton");
}

// ---- Menus ----

TEST(MenuData, AllMenusExistAndReferenceOnlyShownCommands) {
    // Only 128 and 129 are menu bars; the others must not be flagged as such.
    for (int id : {127, 128, 129, 166, 167, 171, 172, 173, 174, 176, 204, 205}) {
        const MenuResource* menu = FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_EQ(menu->isMenuBar, id == 128 || id == 129) << id;
        ForEachItem(menu->items, [id](const MenuItem& item) {
            switch (item.kind) {
                case MenuItemKind::kCommand: {
                    const CommandInfo* info = FindCommand(item.commandId);
                    // Inside the lambda a failed assertion ends the check of this item only, and
                    // the remaining items are still visited.
                    ASSERT_NE(info, nullptr) << "menu " << id << ": " << item.commandId;
                    EXPECT_FALSE(info->hidden) << "menu " << id << ": " << item.commandId;
                    // ItemText is asked instead of the text field, because a command item may
                    // leave its own text empty.
                    EXPECT_FALSE(ItemText(item).empty()) << "menu " << id << ": " << item.commandId;
                    EXPECT_TRUE(item.items.empty());
                    break;
                }
                case MenuItemKind::kSubmenu:
                    EXPECT_FALSE(item.text.empty()) << "menu " << id;
                    EXPECT_FALSE(item.items.empty()) << "menu " << id << ": " << item.text;
                    break;
                case MenuItemKind::kSeparator:
                    EXPECT_EQ(item.commandId, 0);
                    break;
            }
        });
        if (menu->isMenuBar) {
            for (const MenuItem& item : menu->items) {
                // The top level of a bar holds nothing but sub-menus, so other tests can read the
                // item list of each entry.
                EXPECT_EQ(item.kind, MenuItemKind::kSubmenu) << id;
            }
        }
    }
    // An unknown id gives null instead of some neighbouring menu.
    EXPECT_EQ(FindMenu(175), nullptr);
}

TEST(MenuData, NoMenuRepeatsACommandInOneList) {
    for (const MenuResource& menu : MenuResources()) {
        // A std::function, because the lambda has to call itself for nested lists.
        std::function<void(const std::vector<MenuItem>&)> check =
            [&](const std::vector<MenuItem>& items) {
                // The set is new for each list, so a command may appear both in a menu and in its
                // sub-menu. Separators are left out, since they all share id 0.
                std::set<int> seen;
                for (const MenuItem& item : items) {
                    if (item.kind == MenuItemKind::kCommand) {
                        EXPECT_TRUE(seen.insert(item.commandId).second)
                            << menu.id << ": " << item.commandId;
                    }
                    check(item.items);
                }
            };
        check(menu.items);
    }
}

TEST(MenuData, EveryShownCommandIsOfferedSomewhere) {
    std::set<int> inMenus = IdsInAnyMenu();
    for (const CommandInfo& info : CommandTable()) {
        bool onGoBand =
            std::any_of(info.pictures.begin(), info.pictures.end(),
                        [](const PictureRef& p) { return p.use == PictureUse::kGoButton; });
        // A menu, the toolbar, a key or the go button each count as a way to reach the command.
        bool offered = inMenus.contains(info.id) || info.toolbar.has_value() ||
                       !info.accelerators.empty() || onGoBand;
        // A hidden command may still have accelerators, but must not be visible in a menu or on
        // the toolbar.
        if (info.hidden) {
            EXPECT_FALSE(inMenus.contains(info.id) || info.toolbar.has_value()) << info.id;
        } else if (!info.IsRange() || info.id == kPluginCommandFirst) {
            EXPECT_TRUE(offered) << info.id;
        }
    }
}

TEST(MenuData, ToolsMenuKeepsThePositionsTheRefreshUses) {
    const MenuResource& bar = *FindMenu(kTabMenu);
    const MenuItem& tools = TopMenu(bar, "ツール(&A)");
    // Makes sure the item at the proxy position exists before it is read by index.
    ASSERT_GT(tools.items.size(), static_cast<size_t>(kToolsProxyPosition));
    EXPECT_EQ(tools.items.front().commandId, kToolsFirstCommand);

    const MenuItem& reload = tools.items[kToolsAutoReloadPosition];
    EXPECT_EQ(reload.text, "自動再読込(&L)\tF10");
    EXPECT_EQ(reload.picture, "reloadtime_parent.bmp");
    ASSERT_EQ(reload.items.size(), 8u);
    // The seven fixed intervals have consecutive ids, 36264 to 36270, and the user's own interval
    // comes last. Inserting an item among them shifts the position of the user item.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(reload.items[i].commandId, 36264 + i);
    }
    EXPECT_EQ(reload.items[kAutoReloadUserItemPosition].commandId, kUserReloadCommand);

    const MenuItem& proxy = tools.items[kToolsProxyPosition];
    EXPECT_EQ(proxy.text, "Proxy設定(&Q)");
    // The count is exact: anything added to the resource would move the border between fixed and
    // further items.
    ASSERT_EQ(proxy.items.size(), static_cast<size_t>(kProxyFixedItemCount));
    EXPECT_EQ(proxy.items[0].commandId, 36057);
    EXPECT_EQ(proxy.items[2].commandId, 36059);

    // Only the tab menu's tools menu starts with 32858: the refresh must not find another.
    for (const MenuItem& top : FindMenu(kNoTabMenu)->items) {
        EXPECT_NE(top.items.front().commandId, kToolsFirstCommand);
    }
}

TEST(MenuData, PluginMenuEndsWithSeparatorAndSettings) {
    const MenuItem& plugins = TopMenu(*FindMenu(kTabMenu), "プラグイン(&P)");
    // The fixed tail must be there before the last two items are read.
    ASSERT_GE(plugins.items.size(), static_cast<size_t>(kPluginMenuFixedTailCount));
    EXPECT_EQ(plugins.items.back().commandId, kPluginMenuLastCommand);
    EXPECT_EQ(plugins.items[plugins.items.size() - 2].kind, MenuItemKind::kSeparator);
    EXPECT_EQ(ItemText(plugins.items.back()), "プラグイン設定");
    // Exactly one top menu of the bar may end with this command, otherwise the last item would no
    // longer identify the plugin menu.
    int lastItemCount = 0;
    for (const MenuItem& top : FindMenu(kTabMenu)->items) {
        lastItemCount += top.items.back().commandId == kPluginMenuLastCommand ? 1 : 0;
    }
    EXPECT_EQ(lastItemCount, 1);
}

TEST(MenuData, SelectionMenuFollowsItsPositions) {
    const MenuResource& menu = *FindMenu(kSelectionMenu);
    EXPECT_EQ(menu.name, "検索");
    struct Case {
        MenuItemKind kind;
        int id;
        std::string_view text;
    };
    const Case cases[] = {
        {MenuItemKind::kCommand, 32837, "コピー[テキストのみ](&A)"},
        {MenuItemKind::kCommand, 32850, "コピー[IE互換](&B)"},
        {MenuItemKind::kCommand, 57637, "貼り付け(&C)"},
        {MenuItemKind::kCommand, 57635, "切り取り(&D)"},
        {MenuItemKind::kCommand, 32855, "選択部分のソース表示(&E)"},
        {MenuItemKind::kSeparator, 0, ""},
        {MenuItemKind::kSubmenu, 0, "プラグイン(&H)"},
        {MenuItemKind::kSeparator, 0, ""},
        {MenuItemKind::kCommand, 32838, "検索(&F)"},
        {MenuItemKind::kSubmenu, 0, "検索サイトの指定"},
        {MenuItemKind::kCommand, 32840, "辞書(&G)"},
    };
    // Equal lengths are required first, since the loop uses one index for both lists.
    ASSERT_EQ(menu.items.size(), std::size(cases));
    for (size_t i = 0; i < menu.items.size(); ++i) {
        EXPECT_EQ(menu.items[i].kind, cases[i].kind) << i;
        EXPECT_EQ(menu.items[i].commandId, cases[i].id) << i;
        EXPECT_EQ(ItemText(menu.items[i]), cases[i].text) << i;
    }
    EXPECT_EQ(menu.items[kSelectionPluginPosition].items.front().commandId, 36400);
    // The count includes sub-menus: seven commands in the menu itself, one placeholder under the
    // plugin entry and six under the search sites.
    EXPECT_EQ(MenuCommandIds(menu).size(), 14u);  // 13 with pictures and the placeholder
    // Every item of the menu has its picture in the menu's own strip.
    for (int id : MenuCommandIds(menu)) {
        // The plugin placeholder has no picture in the strip.
        if (id == 36400) {
            continue;
        }
        const auto& pictures = FindCommand(id)->pictures;
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const PictureRef& p) {
            return p.use == PictureUse::kSelectionMenu;
        })) << id;
    }
}

TEST(MenuData, TabContextMenuHoldsItsSubmenusAndPictures) {
    const MenuResource& menu = *FindMenu(kTabContextMenu);
    EXPECT_EQ(menu.name, "タブコンテキスト");
    const MenuItem& reload = menu.items[kTabContextAutoReloadPosition];
    EXPECT_EQ(reload.text, "自動再読込(&H)");
    EXPECT_EQ(reload.picture, "reloadtime_parent.bmp");
    ASSERT_EQ(reload.items.size(), 8u);
    EXPECT_EQ(reload.items.back().commandId, 36271);  // the user's own interval too
    const MenuItem& proxy = menu.items[kTabContextProxyPosition];
    EXPECT_EQ(proxy.text, "Proxy設定(&I)");
    EXPECT_EQ(proxy.items.size(), static_cast<size_t>(kProxyFixedItemCount));
    const MenuItem& plugins = menu.items[kTabContextPluginPosition];
    EXPECT_EQ(plugins.text, "プラグイン(&J)");
    EXPECT_EQ(plugins.items.front().commandId, 36400);
    EXPECT_EQ(ItemText(menu.items[0]), "閉じる(&A)");

    // Works from the table back to the menu: a command with a tab menu picture that is missing
    // from this menu would have a picture nobody sees.
    std::vector<int> ids = MenuCommandIds(menu);
    for (const CommandInfo& info : CommandTable()) {
        bool tabPicture =
            std::any_of(info.pictures.begin(), info.pictures.end(),
                        [](const PictureRef& p) { return p.use == PictureUse::kTabMenu; });
        if (tabPicture) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), info.id), ids.end()) << info.id;
        }
    }
    // All thirteen download commands, 36275 to 36287, must be offered here, at whatever depth they
    // sit.
    for (int id = 36275; id <= 36287; ++id) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
}

TEST(MenuData, DropDownsHoldTheirCommands) {
    struct Case {
        int menu;
        std::vector<int> ids;
    };
    // The ids are compared in order, so moving an item fails as well as losing one. The back and
    // forward menus exist but hold no commands of their own.
    const Case cases[] = {
        {kFontSizeMenu, {32774, 32775, 32776, 32777, 32778}},
        {kNewPageMenu, {1066, 1067, 1065, 1064}},
        {kPageSearchMenu, {36290, 1068, 1057}},
        {kFavoritePopupMenu, {36039, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089}},
        {kSettingsMenu, {32772, 32771, 36057, 36058, 36059}},
        {kAutoReloadMenu, {36264, 36265, 36266, 36267, 36268, 36269, 36270, 36271}},
        {kBackMenu, {}},
        {kForwardMenu, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuCommandIds(*FindMenu(c.menu)), c.ids) << c.menu;
    }
    EXPECT_EQ(FindMenu(kFavoritePopupMenu)->name, "FAV_MENU");
}

TEST(MenuData, TrayMenuIsTheFileMenuOfTheNoTabBar) {
    const MenuResource& bar = *FindMenu(kNoTabMenu);
    const MenuItem& file = bar.items.front();
    EXPECT_EQ(file.text, "ファイル(&F)");
    // 57665 has to stay the last item of the file menu.
    EXPECT_EQ(file.items.back().commandId, 57665);
    // 1066 copies the active tab, so the bar without tabs does not offer it.
    std::vector<int> ids = MenuCommandIds(bar);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 1066), ids.end());
}

// ---- Texts ----

TEST(CommandTable, MenuLabelDropsMnemonicKeysAndEllipsis) {
    struct Case {
        std::string_view text;
        std::string_view label;
    };
    // The label ends before the tab and loses the mnemonic in parentheses and the dots. Square
    // brackets belong to the name and stay, as in "コピー[IE互換]".
    const Case cases[] = {
        {"印刷(&I)\tCtrl+P", "印刷"},
        {"ページ設定(&G)...", "ページ設定"},
        {"キーワードハイライト(&J)...\tCtrl+Alt+F", "キーワードハイライト"},
        {"コピー[IE互換](&D)", "コピー[IE互換]"},
        {"自動再読込", "自動再読込"},
        {"Favoriteウインドウ(&H)\tCtrl+Shift+F,F1", "Favoriteウインドウ"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuLabel(c.text), c.label) << c.text;
    }
    // The minutes are put in front of a fixed text. The two variants differ in their mnemonic, H
    // in one menu and G in the other.
    EXPECT_EQ(UserReloadItemText(5), "5分 ユーザー設定(&H)");
    EXPECT_EQ(ToolbarUserReloadItemText(255), "255分 ユーザー設定(&G)");
}

}  // namespace
}  // namespace ferulo::frame

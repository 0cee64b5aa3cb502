#include "core/panes/favorite_window_pages.h"

#include <array>

namespace ferulo::panes {

namespace {
using S = app::AppSettings;

constexpr int kPopupStagger = 23;

struct PaneFunction {
    int command;
    const char* function;
};
constexpr std::array<PaneFunction, 11> kPaneFunctions{{
    {kShowBookmarkCommand, "SetFocusBookmark"},
    {36028, "SetFocusBookmarkAll"},
    {36030, "SetFocusSearch"},
    {36031, "SetFocusYahoo"},
    {36029, "SetFocusTR"},
    {36033, "SetFocusSoft"},
    {36034, "SetFocusMap"},
    {kShowHistoryCommand, "SetFocusIEHistory"},
    {36235, "SetFocusTextFind"},
    {36236, "SetFocusHyperFind"},
    {36036, "OpenFavTab"},
}};

const std::array<PopupPage, kPopupPageCount> kPopupPages{{
    {"index.htm", "Favoliteウインドウ", &S::POPUP_F2_W, &S::POPUP_F2_H},
    {"bookmark.htm", "お気に入り", &S::POPUP_FAV_W, &S::POPUP_FAV_H},
    {"bookallopen.htm", "お気に入り一括オープン", &S::POPUP_FAVA_W, &S::POPUP_FAVA_H},
    {"search.htm", "通常検索", &S::POPUP_FIND_W, &S::POPUP_FIND_H},
    {"yahoo_serch.htm", "Yahoo！", &S::POPUP_Y_W, &S::POPUP_Y_H},
    {"tr_serch.htm", "翻訳", &S::POPUP_TR_W, &S::POPUP_TR_H},
    {"soft_serch.htm", "ソフト検索", &S::POPUP_SOFT_W, &S::POPUP_SOFT_H},
    {"mapfan_serch.htm", "MapFan", &S::POPUP_MAP_W, &S::POPUP_MAP_H},
    {"history.htm", "IE履歴", &S::POPUP_IEH_W, &S::POPUP_IEH_H},
    {"text_search.htm", "ページ内検索", &S::POPUP_TEXT_FIND_W, &S::POPUP_TEXT_FIND_H},
    {"hsearch.htm", "ハイパー検索", &S::POPUP_HYPER_FIND_W, &S::POPUP_HYPER_FIND_H},
}};

constexpr int kWholeFavoriteCommand = 36037;
constexpr int kBookmarkCommand = 36039;
constexpr int kTextSearchCommand = 36290;
constexpr int kFirstPageCommand = 1080;  // 1080 and 1081..1089 for pages 1 and 2..10
constexpr int kTextSearchPageCommand = 1088;
}  // namespace

const char* PaneFunctionForCommand(int commandId) {
    for (const PaneFunction& entry : kPaneFunctions) {
        if (entry.command == commandId)
            return entry.function;
    }
    return nullptr;
}

std::vector<int> PaneFunctionCommands() {
    std::vector<int> commands;
    for (const PaneFunction& entry : kPaneFunctions)
        commands.push_back(entry.command);
    return commands;
}

const PopupPage* PopupPageAt(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= kPopupPageCount)
        return nullptr;
    return &kPopupPages[static_cast<std::size_t>(pageIndex)];
}

std::optional<int> PopupIndexForCommand(int commandId) {
    if (commandId == kWholeFavoriteCommand)
        return kWholeFavoritePopup;
    if (commandId == kBookmarkCommand || commandId == kFirstPageCommand)
        return kBookmarkPopup;
    if (commandId == kTextSearchCommand)
        return kTextSearchPopup;
    if (commandId > kFirstPageCommand && commandId <= kFirstPageCommand + 9)
        return commandId - kFirstPageCommand + 1;
    return std::nullopt;
}

bool ReloadsShownPopup(int commandId) {
    return commandId >= kFirstPageCommand && commandId <= kFirstPageCommand + 9 &&
           commandId != kTextSearchPageCommand;
}

bool RemakesPopup(int commandId) {
    return commandId == kTextSearchPageCommand || commandId == kTextSearchCommand;
}

bool CentresPopup(int commandId) {
    return commandId == kWholeFavoriteCommand || commandId == kTextSearchCommand;
}

bool SavesPageBack(int pageIndex) {
    switch (pageIndex) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
            return true;
        default:
            return false;
    }
}

Point PopupOrigin(Point anchor, int pageIndex, bool newStyle) {
    return {anchor.x, anchor.y + (newStyle ? kPopupStagger * pageIndex : 0)};
}

Point CentreIn(int left, int top, int areaWidth, int areaHeight, int width, int height) {
    return {left + (areaWidth - width) / 2, top + (areaHeight - height) / 2};
}

}  // namespace ferulo::panes

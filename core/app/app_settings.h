// The settings record of the application and its file, Ferulo.ini. Members carry the names of
// their keys in the file, so that every part of the program names a setting the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ferulo::app {

// Widths: uint8_t flags and small choices, uint16_t words, dwDLControlFlags signed 32 bits.
// Every member starts at its default from SettingsTable().
struct AppSettings {
    AppSettings();

    uint8_t iReload;  // minutes of the user-set auto-reload
    uint8_t bTabOpen;
    uint8_t bTaskTray;
    uint8_t bClickOpen;
    uint8_t bMouseJ;
    // Gesture actions: 0 back, 1 forward, 2 reload, 3 folder up, 4 previous tab, 5 next tab,
    // 6 close, 7 nothing.
    uint16_t mouseL;
    uint16_t mouseR;
    uint16_t mouseU;
    uint16_t mouseD;
    uint16_t mouseLR;
    uint16_t mouseRL;
    uint16_t mouseDC;
    uint16_t SearchIndex;  // command id of the search engine
    uint8_t bFavView;
    uint8_t bDocView;
    uint8_t bTabTop;
    uint16_t iTabStrLen;  // most code page 932 bytes of a tab title
    uint8_t bMailToNotOpen;
    uint8_t InitMode;  // 0 nothing, 1 home, 2 blank, 3 last state, 4 start-up URLs
    uint8_t bWindowChangeLoop;
    uint8_t bWheelChange;
    uint16_t bTabmouseR;
    uint16_t bTabmouseDC;
    uint16_t bTabmouseWC;
    uint16_t bDocmouseR;
    uint16_t bDocmouseDC;
    uint8_t bOpenNewTab_FAV;
    uint8_t bOpenNewTab_AddBar;
    uint8_t bOpenNewTab_DocHistory;
    // bTabActivate_*: 1 opens such a tab in the background.
    uint8_t bTabActivate_FAV;
    uint8_t bTabActivate_AddBar;
    uint8_t bTabActivate_DocHistory;
    uint8_t bTabActivate_WC;
    uint8_t bOpenNewWindowWC;
    uint8_t bWindowMaxCnt;
    uint16_t iWindowMaxCnt;
    uint8_t bClipBordCheck;
    uint8_t bDoubleInstance;
    uint8_t bAddBar_AutoCompEnable;
    uint16_t iMouseJSence;
    uint8_t bOpenDlg_AutoCompEnable;
    // Tabs behind the front: a list's tabs load when first shown (1) or one after another in the
    // background (0); tabs unseen for so many seconds freeze, and after longer are discarded.
    uint8_t bLoadTabsWhenShown;
    uint8_t bFreezeTabs;
    int32_t iFreezeTabsSeconds;
    uint8_t bDiscardTabs;
    int32_t iDiscardTabsSeconds;
    // Favorite popup sizes in pixels.
    uint16_t POPUP_F2_H;
    uint16_t POPUP_F2_W;
    uint16_t POPUP_FAV_H;
    uint16_t POPUP_FAV_W;
    uint16_t POPUP_FAVA_H;
    uint16_t POPUP_FAVA_W;
    uint16_t POPUP_FIND_H;
    uint16_t POPUP_FIND_W;
    uint16_t POPUP_Y_H;
    uint16_t POPUP_Y_W;
    uint16_t POPUP_TR_H;
    uint16_t POPUP_TR_W;
    uint16_t POPUP_SOFT_H;
    uint16_t POPUP_SOFT_W;
    uint16_t POPUP_MAP_H;
    uint16_t POPUP_MAP_W;
    uint16_t POPUP_IEH_H;
    uint16_t POPUP_IEH_W;
    uint16_t POPUP_TEXT_FIND_H;
    uint16_t POPUP_TEXT_FIND_W;
    uint16_t POPUP_HYPER_FIND_H;
    uint16_t POPUP_HYPER_FIND_W;
    uint8_t MENU_STYLE;
    uint8_t Bar_Tool;
    uint8_t Bar_Address;
    uint8_t Bar_Fer;
    uint8_t Bar_Status;
    uint8_t Bar_Plg;
    uint8_t bFavViewAutoHide;
    uint16_t iFavViewAutoDelay;  // milliseconds
    uint16_t iFavViewAutoSence;  // pixels
    uint8_t bDocViewAutoHide;
    uint16_t iDocViewAutoDelay;
    uint16_t iDocViewAutoSence;
    std::string strUserAgent;  // empty: the engine's own
    uint8_t bDelCache;
    uint8_t bDelCookie;
    uint8_t bDelHistory;
    uint8_t bReCompFav;
    uint8_t bReCompFavAll;
    uint8_t bReCompIEHistory;
    uint8_t bDiffDomainNewWnd;
    uint8_t bLightRefresh;
    int32_t dwDLControlFlags;
    uint8_t bTabActivate_LINK;
    uint8_t bPopUpNewStyle;
    uint8_t bStatusBar_URL_Only;
    uint16_t bPopUpNewStyle_nnn;  // popup opacity
    uint8_t TabClosePos;
    uint8_t TabAppendPos;
    uint16_t CtrlN;
    uint16_t CtrlF;
    uint8_t bLinkActivateSetting;
    uint16_t dwDLControlFlags_LinkActivate;  // a flag despite its name
    uint16_t dwTool_LinkActivate;
    uint8_t bTabButton;
    uint8_t bOldStyle;
    uint8_t bFixedWidth;  // the fixed tab width in pixels
    uint16_t bTabWidth;   // the on/off flag of the fixed width
    uint8_t bMLine;
    uint8_t bPlgEnable;
    uint16_t wDocListViewState;
    // The editor of page sources: a program with its arguments; "notepad.exe" means the
    // desktop's own text editor.
    std::string ViewSourceEditor;

    // Kept beside the record.
    std::string startUserAgent;  // the user agent as it was at start; the band layout is kept
                                 // with the window layout
    // The engine's home page (section InternetOption, key StartPage). Written only through
    // SaveSingleKey by its own dialog, never by SaveSettings.
    std::string strHomePage;

    bool operator==(const AppSettings&) const = default;
};

// The member's type is the width of the value in the record.
using SettingMember = std::variant<uint8_t AppSettings::*, uint16_t AppSettings::*,
                                   int32_t AppSettings::*, std::string AppSettings::*>;

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingMember member;
    int32_t defaultValue = 0;
    // Start value when there is no settings file at all.
    std::optional<int32_t> noFileValue = std::nullopt;
    std::string_view textDefault = {};  // text values
};

// Every key of the record in file order: the order of saving and of sections in a new file.
std::span<const SettingKey> SettingsTable();

// Returns whether the file existed. Without it (or when the path is a folder) the no-file values
// apply; otherwise a missing or empty key keeps its default.
bool LoadSettings(AppSettings& settings, const std::string& iniPath);

// An empty user agent becomes the engine's own; the result is recorded as the start agent.
void ApplyUserAgentFallback(AppSettings& settings, std::string_view engineUserAgent);

// Writes every key of the table, keeping the rest of the file. False when it fails.
bool SaveSettings(const AppSettings& settings, const std::string& iniPath);

bool SaveSingleKey(const std::string& iniPath, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace ferulo::app

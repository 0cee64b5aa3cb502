#include "core/app/app_settings.h"

#include <type_traits>

#include "core/app/file_io.h"
#include "core/app/profile_file.h"
#include "core/app/window_layout.h"
#include "core/text/cp932.h"

namespace ferulo::app {
namespace {

using S = AppSettings;

constexpr std::size_t kUserAgentMaxBytes = 499;
constexpr std::string_view kDefaultHomePage = "about:blank";

// clang-format off
constexpr SettingKey kTable[] = {
    {"Reload", "iReload", &S::iReload, 1},
    {"TabOpen", "bTabOpen", &S::bTabOpen, 1},
    {"TaskTray", "bTaskTray", &S::bTaskTray, 0},
    {"bClickOpen", "bClickOpen", &S::bClickOpen, 0},
    {"bMouseJ", "bMouseJ", &S::bMouseJ, 0},
    {"bMouseJ", "mouseL", &S::mouseL, 0, 0},
    {"bMouseJ", "mouseR", &S::mouseR, 0, 1},
    {"bMouseJ", "mouseU", &S::mouseU, 0, 3},
    {"bMouseJ", "mouseD", &S::mouseD, 0, 2},
    {"bMouseJ", "mouseLR", &S::mouseLR, 0, 5},
    {"bMouseJ", "mouseRL", &S::mouseRL, 0, 4},
    {"bMouseJ", "mouseDC", &S::mouseDC, 0, 7},
    {"SearchIndex", "SearchIndex", &S::SearchIndex, 32844},
    {"bFavView", "bFavView", &S::bFavView, 1},
    {"bDocView", "bDocView", &S::bDocView, 1},
    {"bTabTop", "bTabTop", &S::bTabTop, 1},
    {"iTabStrLen", "iTabStrLen", &S::iTabStrLen, 50},
    {"bMailToNotOpen", "bMailToNotOpen", &S::bMailToNotOpen, 0},
    {"InitMode", "InitMode", &S::InitMode, 0, 1},
    {"bWindowChangeLoop", "bWindowChangeLoop", &S::bWindowChangeLoop, 1},
    {"bWheelChange", "bWheelChange", &S::bWheelChange, 1},
    {"bTabmouse", "bTabmouseR", &S::bTabmouseR, 0, 5},
    {"bTabmouse", "bTabmouseDC", &S::bTabmouseDC, 0, 1},
    {"bTabmouse", "bTabmouseWC", &S::bTabmouseWC, 0, 3},
    {"bDocmouse", "bDocmouseR", &S::bDocmouseR, 0, 4},
    {"bDocmouse", "bDocmouseDC", &S::bDocmouseDC, 0, 2},
    {"bOpenNewTab", "bOpenNewTab_FAV", &S::bOpenNewTab_FAV, 1},
    {"bOpenNewTab", "bOpenNewTab_AddBar", &S::bOpenNewTab_AddBar, 0},
    {"bOpenNewTab", "bOpenNewTab_DocHistory", &S::bOpenNewTab_DocHistory, 1},
    {"bTabActivate", "bTabActivate_FAV", &S::bTabActivate_FAV, 0},
    {"bTabActivate", "bTabActivate_AddBar", &S::bTabActivate_AddBar, 0},
    {"bTabActivate", "bTabActivate_DocHistory", &S::bTabActivate_DocHistory, 0},
    {"bTabActivate", "bTabActivate_WC", &S::bTabActivate_WC, 0},
    {"bOpenNewWindowWC", "bOpenNewWindowWC", &S::bOpenNewWindowWC, 1},
    {"WindowMaxCnt", "bWindowMaxCnt", &S::bWindowMaxCnt, 0},
    {"WindowMaxCnt", "iWindowMaxCnt", &S::iWindowMaxCnt, 100},
    {"bClipBordCheck", "bClipBordCheck", &S::bClipBordCheck, 0},
    {"bDoubleInstance", "bDoubleInstance", &S::bDoubleInstance, 0},
    {"bAddBar_AutoCompEnable", "bAddBar_AutoCompEnable", &S::bAddBar_AutoCompEnable, 1},
    {"iMouseJSence", "iMouseJSence", &S::iMouseJSence, 20},
    {"bOpenDlg_AutoCompEnable", "bOpenDlg_AutoCompEnable", &S::bOpenDlg_AutoCompEnable, 1},
    {"TabLife", "bLoadTabsWhenShown", &S::bLoadTabsWhenShown, 1},
    {"TabLife", "bFreezeTabs", &S::bFreezeTabs, 1},
    {"TabLife", "iFreezeTabsSeconds", &S::iFreezeTabsSeconds, 300},
    {"TabLife", "bDiscardTabs", &S::bDiscardTabs, 1},
    {"TabLife", "iDiscardTabsSeconds", &S::iDiscardTabsSeconds, 1800},
    {"POPUP_POS", "POPUP_F2_H", &S::POPUP_F2_H, 450},
    {"POPUP_POS", "POPUP_F2_W", &S::POPUP_F2_W, 225},
    {"POPUP_POS", "POPUP_FAV_H", &S::POPUP_FAV_H, 450},
    {"POPUP_POS", "POPUP_FAV_W", &S::POPUP_FAV_W, 225},
    {"POPUP_POS", "POPUP_FAVA_H", &S::POPUP_FAVA_H, 450},
    {"POPUP_POS", "POPUP_FAVA_W", &S::POPUP_FAVA_W, 225},
    {"POPUP_POS", "POPUP_FIND_H", &S::POPUP_FIND_H, 261},
    {"POPUP_POS", "POPUP_FIND_W", &S::POPUP_FIND_W, 211},
    {"POPUP_POS", "POPUP_Y_H", &S::POPUP_Y_H, 346},
    {"POPUP_POS", "POPUP_Y_W", &S::POPUP_Y_W, 240},
    {"POPUP_POS", "POPUP_TR_H", &S::POPUP_TR_H, 445},
    {"POPUP_POS", "POPUP_TR_W", &S::POPUP_TR_W, 220},
    {"POPUP_POS", "POPUP_SOFT_H", &S::POPUP_SOFT_H, 165},
    {"POPUP_POS", "POPUP_SOFT_W", &S::POPUP_SOFT_W, 210},
    {"POPUP_POS", "POPUP_MAP_H", &S::POPUP_MAP_H, 374},
    {"POPUP_POS", "POPUP_MAP_W", &S::POPUP_MAP_W, 203},
    {"POPUP_POS", "POPUP_IEH_H", &S::POPUP_IEH_H, 450},
    {"POPUP_POS", "POPUP_IEH_W", &S::POPUP_IEH_W, 225},
    {"POPUP_POS", "POPUP_TEXT_FIND_H", &S::POPUP_TEXT_FIND_H, 350},
    {"POPUP_POS", "POPUP_TEXT_FIND_W", &S::POPUP_TEXT_FIND_W, 220},
    {"POPUP_POS", "POPUP_HYPER_FIND_H", &S::POPUP_HYPER_FIND_H, 400},
    {"POPUP_POS", "POPUP_HYPER_FIND_W", &S::POPUP_HYPER_FIND_W, 200},
    {"MENU_STYLE", "MENU_STYLE", &S::MENU_STYLE, 2},
    {"BAR_VIEW", "Bar_Tool", &S::Bar_Tool, 1},
    {"BAR_VIEW", "Bar_Address", &S::Bar_Address, 1},
    {"BAR_VIEW", "Bar_Fer", &S::Bar_Fer, 1},
    {"BAR_VIEW", "Bar_Status", &S::Bar_Status, 1},
    {"BAR_VIEW", "Bar_Plg", &S::Bar_Plg, 1},
    {"AutoHide", "bFavViewAutoHide", &S::bFavViewAutoHide, 0},
    {"AutoHide", "iFavViewAutoDelay", &S::iFavViewAutoDelay, 250},
    {"AutoHide", "iFavViewAutoSence", &S::iFavViewAutoSence, 25},
    {"AutoHide", "bDocViewAutoHide", &S::bDocViewAutoHide, 0},
    {"AutoHide", "iDocViewAutoDelay", &S::iDocViewAutoDelay, 250},
    {"AutoHide", "iDocViewAutoSence", &S::iDocViewAutoSence, 25},
    {"UserAgent", "strUserAgent", &S::strUserAgent},
    {"bDelCache", "bDelCache", &S::bDelCache, 0},
    {"bDelCookie", "bDelCookie", &S::bDelCookie, 0},
    {"bDelHistory", "bDelHistory", &S::bDelHistory, 0},
    {"bReCompFav", "bReCompFav", &S::bReCompFav, 1},
    {"bReCompFavAll", "bReCompFavAll", &S::bReCompFavAll, 0},
    {"bReCompIEHistory", "bReCompIEHistory", &S::bReCompIEHistory, 0},
    {"bDiffDomainNewWnd", "bDiffDomainNewWnd", &S::bDiffDomainNewWnd, 0},
    {"bLightRefresh", "bLightRefresh", &S::bLightRefresh, 1},
    {"dwDLControlFlags", "dwDLControlFlags", &S::dwDLControlFlags, 112},
    {"bTabActivate", "bTabActivate_LINK", &S::bTabActivate_LINK, 0},
    {"bPopUpNewStyle", "bPopUpNewStyle", &S::bPopUpNewStyle, 1},
    {"bStatusBar_URL_Only", "bStatusBar_URL_Only", &S::bStatusBar_URL_Only, 0},
    {"bPopUpNewStyle", "bPopUpNewStyle_nnn", &S::bPopUpNewStyle_nnn, 200},
    {"TabClosePos", "TabClosePos", &S::TabClosePos, 0},
    {"TabAppendPos", "TabAppendPos", &S::TabAppendPos, 0},
    {"CtrlN", "CtrlN", &S::CtrlN, 0},
    {"CtrlF", "CtrlF", &S::CtrlF, 0},
    {"bLinkActivateSetting", "bLinkActivateSetting", &S::bLinkActivateSetting, 1},
    {"bLinkActivateSetting", "dwDLControlFlags_LinkActivate", &S::dwDLControlFlags_LinkActivate, 112},
    {"bLinkActivateSetting", "dwTool_LinkActivate", &S::dwTool_LinkActivate, 0},
    {"TabSet", "bTabButton", &S::bTabButton, 0},
    {"TabSet", "bOldStyle", &S::bOldStyle, 0},
    {"TabSet", "bFixedWidth", &S::bFixedWidth, 60},
    {"TabSet", "bTabWidth", &S::bTabWidth, 1},
    {"TabSet", "bMLine", &S::bMLine, 0},
    {"bPlgEnable", "bPlgEnable", &S::bPlgEnable, 1},
    {"wDocListViewState", "wDocListViewState", &S::wDocListViewState, 0},
    {"Editor", "ViewSourceEditor", &S::ViewSourceEditor, 0, std::nullopt, "notepad.exe"},
};
// clang-format on

// Stores only the low bits that the member's width holds.
void StoreNumber(AppSettings& s, const SettingMember& member, int64_t value) {
    std::visit(
        [&](auto AppSettings::*m) {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_integral_v<T>)
                s.*m = static_cast<T>(value);
        },
        member);
}

void StoreDefault(AppSettings& s, const SettingKey& k) {
    if (std::holds_alternative<std::string AppSettings::*>(k.member)) {
        s.*std::get<std::string AppSettings::*>(k.member) = k.textDefault;
    } else {
        StoreNumber(s, k.member, k.defaultValue);
    }
}

// Bytes and words as unsigned decimals, dwDLControlFlags signed, text as it is.
std::string FormatValue(const AppSettings& s, const SettingMember& member) {
    return std::visit(
        [&](auto AppSettings::*m) -> std::string {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return s.*m;
            } else {
                return std::to_string(s.*m);
            }
        },
        member);
}

bool IsText(const SettingMember& member) {
    return std::holds_alternative<std::string AppSettings::*>(member);
}

// A file we cannot read must not be replaced by one that lacks its other content.
bool LoadForUpdate(ProfileFile& file, const std::string& iniPath) {
    return file.Load(iniPath) || !IsRegularFile(iniPath);
}

}  // namespace

AppSettings::AppSettings() : strHomePage(kDefaultHomePage) {
    for (const SettingKey& k : kTable)
        StoreDefault(*this, k);
}

std::span<const SettingKey> SettingsTable() {
    return kTable;
}

bool LoadSettings(AppSettings& s, const std::string& iniPath) {
    s = AppSettings{};
    if (!IsRegularFile(iniPath)) {
        for (const SettingKey& k : kTable) {
            if (k.noFileValue)
                StoreNumber(s, k.member, *k.noFileValue);
        }
        return false;
    }
    ProfileFile file;
    file.Load(iniPath);  // unreadable: every key keeps its default
    for (const SettingKey& k : kTable) {
        if (IsText(k.member)) {
            const std::string value = file.Get(k.section, k.key).value_or("");
            if (!value.empty())  // every text shares the user agent's limit
                s.*std::get<std::string AppSettings::*>(k.member) =
                    text::Cp932Prefix(value, kUserAgentMaxBytes);
        } else if (std::optional<int64_t> number = GetNumber(file, k.section, k.key)) {
            StoreNumber(s, k.member, *number);
        }
    }
    std::optional<std::string> homePage = file.Get("InternetOption", "StartPage");
    if (homePage && !homePage->empty())
        s.strHomePage = *homePage;
    return true;
}

void ApplyUserAgentFallback(AppSettings& s, std::string_view engineUserAgent) {
    if (s.strUserAgent.empty()) {
        s.strUserAgent = text::Cp932Prefix(engineUserAgent, kUserAgentMaxBytes);
    }
    s.startUserAgent = s.strUserAgent;
}

bool SaveSettings(const AppSettings& s, const std::string& iniPath) {
    ProfileFile file;
    if (!LoadForUpdate(file, iniPath))
        return false;
    for (const SettingKey& k : kTable)
        file.Set(k.section, k.key, FormatValue(s, k.member));
    return file.Save(iniPath);
}

bool SaveSingleKey(const std::string& iniPath, std::string_view section, std::string_view key,
                   std::string_view value) {
    ProfileFile file;
    if (!LoadForUpdate(file, iniPath))
        return false;
    file.Set(section, key, value);
    return file.Save(iniPath);
}

}  // namespace ferulo::app

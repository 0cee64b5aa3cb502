// Command ids of menus, toolbar buttons and accelerators.
#pragma once

namespace ferulo::ui::cmd {

// Names the integer ids that CommandHost uses as keys for actions, table records and menu items.
// Menu data and toolbar layouts refer to a command by its number, so a value changed here alone
// would no longer meet its record there. Two names must not share a value, since registering an id
// a second time replaces the first handler. Some names mark the two ends of a run of ids, and the
// order of the lines carries no meaning.
inline constexpr int kBack = 1013;
inline constexpr int kForward = 1014;
inline constexpr int kHome = 1015;
inline constexpr int kStop = 1016;
inline constexpr int kReload = 1017;
inline constexpr int kPreviousWindow = 1050;
inline constexpr int kNextWindow = 1053;
inline constexpr int kAutoReload = 1036;
inline constexpr int kNavigateLock = 1038;
inline constexpr int kTextSizeStep = 1042;
inline constexpr int kCascade = 1058;
inline constexpr int kTileHorizontally = 1059;
inline constexpr int kTileVertically = 1060;
inline constexpr int kCloseTab = 1061;
inline constexpr int kCloseOthers = 1062;
inline constexpr int kCloseAll = 1063;
inline constexpr int kNewBlank = 1064;
inline constexpr int kNewFromClipboard = 1065;
inline constexpr int kNewThisPage = 1066;
inline constexpr int kNewHome = 1067;
inline constexpr int kDomainLock = 1100;
inline constexpr int kCloseAllAsk = 32773;
// Both ends belong to the run: 32778 - 32774 + 1 = 5 sizes, the three in between without a name
// here.
inline constexpr int kTextSizeLargest = 32774;  // to 32778, the smallest
inline constexpr int kTextSizeSmallest = 32778;
inline constexpr int kNewPageByCtrlN = 32790;
inline constexpr int kDocumentWindow = 32817;
// Separate from kCloseOthers (1062): the host keeps one action per id, so a handler added for one
// is not reached through the other unless the table forwards it.
inline constexpr int kCloseOthersMain = 32828;
inline constexpr int kOpenUrl = 36012;
inline constexpr int kGoTo = 36013;
inline constexpr int kTabSize1024 = 36020;
inline constexpr int kTabSize800 = 36021;
inline constexpr int kTabSizeAsk = 36022;
inline constexpr int kMainSize1024 = 36023;
inline constexpr int kMainSize800 = 36024;
inline constexpr int kMainSizeAsk = 36025;
inline constexpr int kStopAll = 36046;
inline constexpr int kReloadAll = 36047;
inline constexpr int kCopyUrl = 36050;
inline constexpr int kCopyTitle = 36051;
inline constexpr int kCloseLeft = 36262;
inline constexpr int kCloseRight = 36263;
inline constexpr int kReloadNone = 36264;  // 36265-36270 fixed intervals, 36271 the user's
// Last of the run that starts at kReloadNone, 36271 - 36264 + 1 = 8 ids. A loop over the fixed
// intervals has to stop before it.
inline constexpr int kReloadUser = 36271;
inline constexpr int kCloseActive = 57602;
inline constexpr int kParentDirectory = 1044;
inline constexpr int kAddPopupRule = 36001;
inline constexpr int kClickOnlyNewWindow = 36045;
inline constexpr int kIgnoreMailTo = 36403;
inline constexpr int kStatusBarUrlOnly = 36404;
inline constexpr int kWheelClickNewTab = 36422;
inline constexpr int kCopyTextOnly = 32837;
inline constexpr int kCopyCompatible = 32850;
inline constexpr int kSelectionSource = 32855;
inline constexpr int kCopySelectionText = 32856;
inline constexpr int kPageEdit = 36011;
inline constexpr int kSearch = 32838;
inline constexpr int kDictionary = 32840;
// Six ids, both ends included; the four between are reached by counting up.
inline constexpr int kSearchGoogle = 32844;  // to 32849, excite
inline constexpr int kSearchExcite = 32849;
// Ours: the popup-rule page on its own, until the settings sheet holds it.
inline constexpr int kPopupSettings = 39001;
inline constexpr int kInternetOptions = 32771;
inline constexpr int kPrintPreview = 32831;
inline constexpr int kPrint = 32832;
inline constexpr int kPageSetup = 32833;
inline constexpr int kSaveAs = 32851;
inline constexpr int kViewSource = 32854;
inline constexpr int kSaveWindowSet = 32793;
inline constexpr int kRestoreWindowSet = 32794;
inline constexpr int kRestoreLastExit = 32865;
inline constexpr int kAddStartUpUrl = 36052;
inline constexpr int kAllowDoubleInstance = 36408;
inline constexpr int kFocusAddress = 36014;
inline constexpr int kGo = 36401;
inline constexpr int kFind = 57636;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kSelectAll = 57642;
inline constexpr int kVersion = 57664;
inline constexpr int kExit = 57665;

}  // namespace ferulo::ui::cmd

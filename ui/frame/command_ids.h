// Command ids of menus, toolbar buttons and accelerators.
#pragma once

namespace ferulo::ui::cmd {

inline constexpr int kBack = 1013;
inline constexpr int kForward = 1014;
inline constexpr int kHome = 1015;
inline constexpr int kStop = 1016;
inline constexpr int kReload = 1017;
inline constexpr int kPreviousWindow = 1050;
inline constexpr int kNextWindow = 1053;
inline constexpr int kCloseTab = 1061;
inline constexpr int kNewBlank = 1064;
inline constexpr int kNewHome = 1067;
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
inline constexpr int kExit = 57665;

}  // namespace ferulo::ui::cmd

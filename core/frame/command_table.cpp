#include "core/frame/command_table.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace ferulo::frame {
namespace {

using enum CheckSource;

// One command as its owning feature describes it; keys, pictures and toolbar places are added
// from their own lists below.
struct RawCommand {
    int id = 0;
    int lastId = 0;
    std::string_view text;
    std::string_view owner;
    CheckSource check = kNone;
    std::string_view key;
    uint32_t mask = 0;
    bool whenSet = true;
    std::string_view enabledWhen;
    int forwardsTo = 0;
    bool hidden = false;
};

// GCC 12 warns about designated initializers that leave defaulted members out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
const RawCommand kRawCommands[] = {
    // Browser view: navigation and text size.
    {.id = 1013, .text = "前に戻る(&A)\tAlt + ←", .owner = "view"},
    {.id = 1014, .text = "次に進む(&B)\tAlt + →", .owner = "view"},
    {.id = 1015, .text = "ホーム(&D)\tAlt + Home", .owner = "view"},
    {.id = 1016, .text = "読込中止(&E)", .owner = "view"},
    {.id = 1017, .text = "更新(&G)\tF5", .owner = "view"},
    {.id = 1019, .owner = "view", .hidden = true},  // auto reload start
    {.id = 1020, .owner = "view", .hidden = true},  // auto reload stop
    {.id = 1044, .text = "親ディレクトリへ移動(&C)\tCtrl+Alt+↑", .owner = "view"},
    {.id = 1050, .text = "前のウインドウに切替る", .owner = "tabs"},
    {.id = 1053, .text = "次のウインドウに切替る", .owner = "tabs"},
    {.id = 32774, .text = "最大(&A)", .owner = "view", .check = kRadio, .key = "font-size"},
    {.id = 32775, .text = "大(&B)", .owner = "view", .check = kRadio, .key = "font-size"},
    {.id = 32776, .text = "中(&C)", .owner = "view", .check = kRadio, .key = "font-size"},
    {.id = 32777, .text = "小(&D)", .owner = "view", .check = kRadio, .key = "font-size"},
    {.id = 32778, .text = "最小(&E)", .owner = "view", .check = kRadio, .key = "font-size"},
    {.id = 32786, .owner = "view", .hidden = true},  // navigate lock on
    {.id = 32787, .owner = "view", .hidden = true},  // navigate lock off
    {.id = kBackStepFirst, .lastId = kBackStepLast, .owner = "view"},
    {.id = kForwardStepFirst, .lastId = kForwardStepLast, .owner = "view"},

    // Tab frame.
    {.id = 1036, .text = "自動再読込", .owner = "tab-frame", .check = kTabState, .key = "autoReload"},
    {.id = 1038, .text = "ナビゲートロック(&J)\tF12", .owner = "tab-frame", .check = kTabState,
     .key = "navigateLock"},
    {.id = 1100, .text = "ドメインロック(&K)\tF11", .owner = "tab-frame", .check = kTabState,
     .key = "domainLock"},
    {.id = 1042, .text = "フォントサイズの変更", .owner = "tab-frame"},
    {.id = 36264, .text = "自動再読込なし(&A)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36265, .text = "15秒(&B)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36266, .text = "30秒(&C)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36267, .text = "1分(&D)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36268, .text = "2分(&E)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36269, .text = "3分(&F)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = 36270, .text = "5分(&G)", .owner = "tab-frame", .check = kRadio, .key = "auto-reload"},
    {.id = kUserReloadCommand, .text = "ユーザー設定", .owner = "tab-frame", .check = kRadio,
     .key = "auto-reload"},
    {.id = 1069, .owner = "tab-frame", .forwardsTo = 57602, .hidden = true},
    {.id = 1070, .owner = "tab-frame", .forwardsTo = 32828, .hidden = true},
    {.id = 1071, .owner = "tab-frame", .forwardsTo = 32858, .hidden = true},
    {.id = 1072, .owner = "tab-frame", .forwardsTo = 36001, .hidden = true},
    {.id = 1073, .owner = "tab-frame", .forwardsTo = 57636, .hidden = true},
    {.id = 1074, .text = "キーワードハイライト(&P)...", .owner = "tab-frame", .forwardsTo = 1057},
    {.id = 1075, .owner = "tab-frame", .forwardsTo = 32832, .hidden = true},
    {.id = 1076, .text = "印刷プレビュー(&Q)", .owner = "tab-frame", .forwardsTo = 32831},
    {.id = 1068, .text = "ページ内検索[IE互換](&I)...", .owner = "tab-frame", .forwardsTo = 57636},
    {.id = 36013, .text = "移動(&C)...\tCtrl+L", .owner = "tab-frame"},
    {.id = 36050, .text = "URLをコピー(&R)", .owner = "tab-frame"},
    {.id = 36051, .text = "タイトルをコピー(&S)", .owner = "tab-frame"},
    {.id = 36274, .owner = "tab-frame", .hidden = true},  // one-time menu refresh

    // Tab set: new tabs, closing, switching, arranging.
    {.id = 1058, .text = "重ねて表示(&A)", .owner = "tabs", .forwardsTo = 57650},
    {.id = 1059, .text = "上下に並べて表示(&B)", .owner = "tabs", .forwardsTo = 57651},
    {.id = 1060, .text = "左右に並べて表示(&C)", .owner = "tabs", .forwardsTo = 57652},
    {.id = 57650, .owner = "tabs", .hidden = true},  // cascade
    {.id = 57651, .owner = "tabs", .hidden = true},  // tile horizontally
    {.id = 57652, .owner = "tabs", .hidden = true},  // tile vertically
    {.id = 1061, .text = "ウインドウを閉じる(&K)\tCtrl+F4", .owner = "tabs", .forwardsTo = 57602},
    {.id = 1062, .text = "これ以外を閉じる(&F)\tCtrl+Shift+F4", .owner = "tabs", .forwardsTo = 32828},
    {.id = 1063, .text = "全て閉じる(&I)\tF4", .owner = "tabs", .forwardsTo = 32773},
    {.id = 57602, .text = "作業中のﾌｧｲﾙを閉じる", .owner = "tabs", .hidden = true},
    {.id = 32828, .owner = "tabs", .hidden = true},  // Ctrl+Shift+F4
    {.id = 32773, .owner = "tabs", .hidden = true},  // F4, asks first
    {.id = 36262, .text = "これより左を閉じる(&C)", .owner = "tabs"},
    {.id = 36263, .text = "これより右を閉じる(&D)", .owner = "tabs"},
    {.id = 1064, .text = "空白(&C)\tCtrl+Shift+B", .owner = "tabs"},
    {.id = 1065, .text = "クリップボードから開く(&B)\tCtrl+Shift+V", .owner = "tabs"},
    {.id = 1066, .text = "このページ(&A)", .owner = "tabs"},
    {.id = 1067, .text = "ホーム(&A)", .owner = "tabs"},
    {.id = 32790, .text = "現在のページのコピー", .owner = "tabs"},
    {.id = 36046, .text = "全て中止(&F)", .owner = "tabs", .forwardsTo = 36048},
    {.id = 36047, .text = "全て更新(&H)", .owner = "tabs", .forwardsTo = 36049},
    {.id = 36048, .owner = "tabs", .hidden = true},  // stop every tab
    {.id = 36049, .owner = "tabs", .hidden = true},  // reload every tab

    // Application and sessions.
    {.id = 57600, .text = "新規", .owner = "app", .hidden = true},
    {.id = 57665, .text = "アプリケーションの終了(&E)", .owner = "app"},
    {.id = 32793, .text = "ウインドウの保存(&D)\tCtrl+S", .owner = "session"},
    {.id = 32794, .text = "ウインドウの復元(&E)\tCtrl+Shift+S", .owner = "session"},
    {.id = 32865, .text = "前回終了時に復元(&F)\tCtrl+Shift+W", .owner = "session"},
    {.id = 36052, .text = "スタートアップURLに追加(&N)...", .owner = "session"},
    {.id = 36012, .text = "開く(&B)...\tCtrl+O", .owner = "dialogs"},

    // Main window: bars, panes, system, favorites folder, about.
    {.id = 32771, .text = "インターネットオプション(&C)...", .owner = "page-tools"},
    {.id = 32788, .text = "Feruloホームページを開く(&B)", .owner = "frame"},
    {.id = 36398, .text = "オフライン作業(&E)", .owner = "frame", .check = kUiState, .key = "Offline"},
    {.id = 36043, .text = "ツールバー(&A)", .owner = "frame", .check = kUiState, .key = "Bar_Tool"},
    {.id = 36054, .text = "アドレスバー(&B)", .owner = "frame", .check = kUiState, .key = "Bar_Address"},
    {.id = 36055, .text = "Ferアニメーションバー(&C)", .owner = "frame", .check = kUiState, .key = "Bar_Fer"},
    {.id = 36296, .text = "Goボタン(&E)", .owner = "frame", .check = kUiState, .key = "GoBand"},
    {.id = 59393, .text = "ステータスバー(&D)", .owner = "frame", .check = kUiState, .key = "Bar_Status"},
    {.id = 36042, .text = "ツールバーのカスタマイズ(&G)", .owner = "frame"},
    {.id = 32816, .text = "Favoriteウインドウ(&H)\tCtrl+Shift+F,F1", .owner = "favorite-window",
     .check = kUiState, .key = "bFavView"},
    {.id = 32817, .text = "Documentウインドウ(&I)\tCtrl+Shift+D,Esc", .owner = "document-window",
     .check = kUiState, .key = "bDocView"},
    {.id = 36425, .owner = "favorite-window", .hidden = true},  // side-bar button
    {.id = 36426, .owner = "document-window", .hidden = true},  // side-bar button
    {.id = 36407, .text = "Favoliteを自動的に隠す(&D)", .owner = "favorite-window", .check = kUiState,
     .key = "bFavViewAutoHide"},
    {.id = 36406, .text = "Documentを自動的に隠す(&E)", .owner = "document-window", .check = kUiState,
     .key = "bDocViewAutoHide"},
    {.id = 32858, .text = "お気に入りに追加(&A)...", .owner = "favorites"},
    {.id = 32859, .text = "お気に入りの整理(&B)...", .owner = "favorites"},
    {.id = 36273, .text = "お気に入りフォルダを開く(&C)", .owner = "favorites"},
    {.id = 57664, .text = "バージョン情報(&A)...", .owner = "dialogs"},

    // Quick settings.
    {.id = 36403, .text = "mailto:を無視(&A)", .owner = "quick-settings", .check = kSetting,
     .key = "bMailToNotOpen"},
    {.id = 36404, .text = "ステータスバーにURLのみ表示(&B)", .owner = "quick-settings", .check = kSetting,
     .key = "bStatusBar_URL_Only"},
    {.id = 36405, .text = "マウスジェスチャー有効(&C)", .owner = "quick-settings", .check = kSetting,
     .key = "bMouseJ"},
    // Also written to the settings file at once.
    {.id = 36408, .text = "複数起動を許可する(&F)", .owner = "quick-settings", .check = kSetting,
     .key = "bDoubleInstance"},
    {.id = 36409, .text = "ホイール回転でタブ切替有効(&A)", .owner = "quick-settings", .check = kSetting,
     .key = "bWheelChange"},
    {.id = 36410, .text = "上側に表示(&B)", .owner = "tab-strip", .check = kSetting, .key = "bTabTop"},
    {.id = 36411, .text = "グラデーション表示有効(&C)", .owner = "tab-strip", .check = kSetting,
     .key = "bOldStyle", .whenSet = false},
    {.id = 36412, .text = "ボタン表示有効(&D)", .owner = "tab-strip", .check = kSetting,
     .key = "bTabButton"},
    {.id = 36413, .text = "複数行表示有効(&E)", .owner = "tab-strip", .check = kSetting, .key = "bMLine",
     .enabledWhen = "bTabButton"},
    {.id = 36414, .text = "サイズ固定有効(&F)", .owner = "tab-strip", .check = kSetting,
     .key = "bTabWidth"},
    {.id = 36415, .text = "お気に入りを新規タブ(&A)", .owner = "quick-settings", .check = kSetting,
     .key = "bOpenNewTab_FAV"},
    {.id = 36416, .text = "アドレスバーを新規タブ(&B)", .owner = "quick-settings", .check = kSetting,
     .key = "bOpenNewTab_AddBar"},
    {.id = 36418, .text = "閉じたドキュメント履歴を新規タブ(&D)", .owner = "quick-settings",
     .check = kSetting, .key = "bOpenNewTab_DocHistory"},
    {.id = 36422, .text = "リンクをホイールクリックで新規タブ(&C)", .owner = "quick-settings",
     .check = kSetting, .key = "bOpenNewWindowWC"},
    {.id = 36419, .text = "お気に入りをアクティブ(&A)", .owner = "quick-settings", .check = kSetting,
     .key = "bTabActivate_FAV", .whenSet = false},
    {.id = 36420, .text = "アドレスバーをアクティブ(&B)", .owner = "quick-settings", .check = kSetting,
     .key = "bTabActivate_AddBar", .whenSet = false},
    {.id = 36417, .text = "リンクをホイールクリックでアクティブ(&C)", .owner = "quick-settings",
     .check = kSetting, .key = "bTabActivate_WC", .whenSet = false},
    {.id = 36421, .text = "閉じたドキュメント履歴をアクティブ(&D)", .owner = "quick-settings",
     .check = kSetting, .key = "bTabActivate_DocHistory", .whenSet = false},
    {.id = 36423, .text = "リンクをアクティブ(&E)", .owner = "quick-settings", .check = kSetting,
     .key = "bTabActivate_LINK", .whenSet = false},
    {.id = 36040, .text = "クリップボードを監視する(&G)", .owner = "clipboard-watch", .check = kSetting,
     .key = "bClipBordCheck"},
    {.id = 36045, .text = "クリック直後だけ新規ウインドウを開く(&H)", .owner = "quick-settings",
     .check = kSetting, .key = "bClickOpen"},

    // Settings sheet and plug-ins.
    {.id = 32772, .text = "Ferulo設定(&A)...", .owner = "settings-sheet"},
    {.id = 36427, .text = "プラグイン設定", .owner = "plugins"},
    {.id = 36402, .text = "プラグインバー(&F)", .owner = "plugins", .check = kUiState, .key = "Bar_Plg"},
    {.id = kPluginCommandFirst, .lastId = kPluginCommandLast, .text = "plugin", .owner = "plugins"},
    {.id = 36400, .text = "プラグイン", .owner = "plugins"},  // sub-menu placeholder

    // Page tools, engine commands.
    {.id = 36011, .text = "ページの編集(&A)", .owner = "page-tools"},
    {.id = 32855, .text = "選択部分のソース表示(&L)\tCtrl+Alt+S", .owner = "page-tools"},
    {.id = 32856, .text = "コピー[テキストのみ](&C)", .owner = "page-tools"},
    {.id = 32854, .text = "ソース表示(&K)\tCtrl+Alt+V", .owner = "page-tools"},
    {.id = 57636, .owner = "page-tools", .hidden = true},  // the engine's find dialog
    {.id = 32832, .text = "印刷(&I)\tCtrl+P", .owner = "page-tools"},
    {.id = 32831, .text = "印刷プレビュー(&H)\tCtrl+Shift+P", .owner = "page-tools"},
    {.id = 32833, .text = "ページ設定(&G)...", .owner = "page-tools"},
    {.id = 32851, .text = "名前を付けて保存(&J)...", .owner = "page-tools"},
    {.id = 57635, .text = "切り取り(&B)", .owner = "page-tools"},
    {.id = 57634, .text = "コピー[IE互換](&D)", .owner = "page-tools"},
    {.id = 32850, .text = "コピー[IE互換](&B)", .owner = "page-tools"},
    {.id = 57637, .text = "貼り付け(&E)", .owner = "page-tools"},
    {.id = 57642, .text = "全て選択(&F)", .owner = "page-tools"},

    // Address bar and web search.
    {.id = kGoButtonCommand, .text = "移動", .owner = "address-bar"},
    {.id = 36014, .owner = "address-bar", .hidden = true},  // Alt+D: focus the address bar
    {.id = 32837, .text = "コピー[テキストのみ](&A)", .owner = "search"},
    {.id = 32838, .text = "検索(&F)", .owner = "search"},
    {.id = 32840, .text = "辞書(&G)", .owner = "search"},
    {.id = 32844, .text = "Google(&A)", .owner = "search", .check = kRadio, .key = "search-engine"},
    {.id = 32845, .text = "infoseek(&B)", .owner = "search", .check = kRadio, .key = "search-engine"},
    {.id = 32846, .text = "Yahoo!(&C)", .owner = "search", .check = kRadio, .key = "search-engine"},
    {.id = 32847, .text = "LYCOS(&D)", .owner = "search", .check = kRadio, .key = "search-engine"},
    {.id = 32848, .text = "goo(&E)", .owner = "search", .check = kRadio, .key = "search-engine"},
    {.id = 32849, .text = "excite(&F)", .owner = "search", .check = kRadio, .key = "search-engine"},

    // Proxy.
    {.id = 36057, .text = "IEのProxy設定を使う(&A)", .owner = "proxy", .check = kRadio, .key = "proxy-mode"},
    {.id = 36058, .text = "ダイレクト接続(&B)", .owner = "proxy", .check = kRadio, .key = "proxy-mode"},
    {.id = 36059, .text = "Proxyを使う(&C)", .owner = "proxy", .check = kRadio, .key = "proxy-mode"},
    {.id = kProxyEntryFirst, .lastId = kProxyEntryLast, .owner = "proxy", .check = kRadio,
     .key = "proxy-entry"},

    // Window sizes.
    {.id = 36020, .text = "子ウインドウサイズ1024×768(&L)", .owner = "window-size"},
    {.id = 36021, .text = "子ウインドウサイズﾞ800×600(&M)", .owner = "window-size"},
    {.id = 36022, .text = "子ウインドウサイズ指定(&N)...", .owner = "window-size"},
    {.id = 36023, .text = "親ウインドウサイズ1024×768(&O)", .owner = "window-size"},
    {.id = 36024, .text = "親ウインドウサイズ800×600(&P)", .owner = "window-size"},
    {.id = 36025, .text = "親ウインドウサイズ指定(&Q)...", .owner = "window-size"},

    // Download control of the active tab.
    {.id = 36275, .text = "Scriptの実行(&A)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x80, .whenSet = false},
    {.id = 36276, .text = "Javaの実行(&B)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x100, .whenSet = false},
    {.id = 36277, .text = "ActiveXの実行(&C)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x200, .whenSet = false},
    {.id = 36278, .text = "ActiveXのダウンロード(&D)", .owner = "download-control",
     .check = kDownloadFlags, .mask = 0x400, .whenSet = false},
    {.id = 36279, .text = "画像のダウンロード(&A)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x10},
    {.id = 36280, .text = "サウンドの再生(&B)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x40},
    {.id = 36281, .text = "ビデオの再生(&C)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x20},
    {.id = 36282, .text = "全許可(&D)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x70},
    {.id = 36283, .text = "全禁止(&E)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x70, .whenSet = false},
    {.id = 36284, .text = "全許可(&E)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x780, .whenSet = false},
    {.id = 36285, .text = "全禁止(&F)", .owner = "download-control", .check = kDownloadFlags,
     .mask = 0x780},
    {.id = 36286, .text = "キャッシュを使用しない(&A)", .owner = "download-control",
     .check = kDownloadFlags, .mask = 0x4000},
    {.id = 36287, .text = "ダイアログを抑止する(&B)", .owner = "download-control",
     .check = kDownloadFlags, .mask = 0x40000000},

    // Popup blocker, in-page search, highlight, comments.
    {.id = 36001, .text = "ポップアップ抑止に追加(&M)...\tCtrl+Alt+P", .owner = "popup-blocker"},
    {.id = 36288, .text = "ページ内検索", .owner = "search-in-page"},
    {.id = 1057, .text = "キーワードハイライト(&J)...\tCtrl+Alt+F", .owner = "highlight"},
    {.id = 32867, .text = "コメント表示(&M)\tCtrl+Alt+C", .owner = "comments"},

    // Favorite window pages.
    {.id = 36027, .text = "お気に入り(&A)", .owner = "favorite-window"},
    {.id = 36028, .text = "お気に入り一括オープン(&B)", .owner = "favorite-window"},
    {.id = 36029, .text = "翻訳(&C)", .owner = "favorite-window"},
    {.id = 36030, .text = "通常検索(&D)", .owner = "favorite-window"},
    {.id = 36031, .text = "Yahoo(&E)", .owner = "favorite-window"},
    {.id = 36032, .text = "IE履歴(&F)", .owner = "favorite-window"},
    {.id = 36033, .text = "ソフト検索(&G)", .owner = "favorite-window"},
    {.id = 36034, .text = "MapFan(&H)", .owner = "favorite-window"},
    {.id = 36235, .text = "ページ内検索(&I)\tAlt+9", .owner = "favorite-window"},
    {.id = 36236, .text = "ハイパー検索(&J)\tAlt+0", .owner = "favorite-window"},
    {.id = 36036, .text = "Favoriteをタブで開く(&D)\tCtrl+Alt+T", .owner = "favorite-window"},
    {.id = 32860, .text = "お気に入り再読込(&A)\tCtrl+Alt+R", .owner = "favorite-window"},
    {.id = 36026, .text = "IE履歴の再読込(&B)\tCtrl+Alt+H", .owner = "favorite-window"},

    // Favorite popups. 1082..1088 follow the pattern of 1081 and 1089 with the page names and
    // mnemonics of the Favorite window's pages.
    {.id = 36037, .text = "Favoriteをポップアップ(&E)\tF2", .owner = "favorite-popup"},
    {.id = 36039, .text = "お気に入り(&A)\tCtrl+1", .owner = "favorite-popup"},
    {.id = 36290, .text = "ページ内検索(&H)...\tCtrl+F", .owner = "favorite-popup"},
    {.id = 1080, .owner = "favorite-popup", .hidden = true},
    {.id = 1081, .text = "お気に入り一括オープン(&B)\tCtrl+2", .owner = "favorite-popup"},
    {.id = 1082, .text = "通常検索(&D)\tCtrl+3", .owner = "favorite-popup"},
    {.id = 1083, .text = "Yahoo(&E)\tCtrl+4", .owner = "favorite-popup"},
    {.id = 1084, .text = "翻訳(&C)\tCtrl+5", .owner = "favorite-popup"},
    {.id = 1085, .text = "ソフト検索(&G)\tCtrl+6", .owner = "favorite-popup"},
    {.id = 1086, .text = "MapFan(&H)\tCtrl+7", .owner = "favorite-popup"},
    {.id = 1087, .text = "IE履歴(&F)\tCtrl+8", .owner = "favorite-popup"},
    {.id = 1088, .text = "ページ内検索(&I)\tCtrl+9", .owner = "favorite-popup"},
    {.id = 1089, .text = "ハイパー検索(&J)\tCtrl+0", .owner = "favorite-popup"},
};
#pragma GCC diagnostic pop

const AcceleratorEntry kAccelerators[] = {
    {"Ctrl+0", 1089}, {"Alt+0", 36236},
    {"Ctrl+1", 36039}, {"Alt+1", 36027}, {"Ctrl+Alt+1", 32778},
    {"Ctrl+2", 1081}, {"Alt+2", 36028}, {"Ctrl+Alt+2", 32777},
    {"Ctrl+3", 1082}, {"Alt+3", 36030}, {"Ctrl+Alt+3", 32776},
    {"Ctrl+4", 1083}, {"Alt+4", 36031}, {"Ctrl+Alt+4", 32775},
    {"Ctrl+5", 1084}, {"Alt+5", 36029}, {"Ctrl+Alt+5", 32774},
    {"Ctrl+6", 1085}, {"Alt+6", 36033},
    {"Ctrl+7", 1086}, {"Alt+7", 36034},
    {"Ctrl+8", 1087}, {"Alt+8", 36032},
    {"Ctrl+9", 1088}, {"Alt+9", 36235},
    {"Num+Ctrl+0", 1089}, {"Num+Alt+0", 36236},
    {"Num+Ctrl+Alt+1", 32778}, {"Num+Ctrl+Alt+2", 32777}, {"Num+Ctrl+Alt+3", 32776},
    {"Num+Ctrl+Alt+4", 32775}, {"Num+Ctrl+Alt+5", 32774},
    {"Num+Ctrl+9", 1088}, {"Num+Alt+9", 36235},
    {"Ctrl+Alt+A", 32858}, {"Ctrl+Shift+B", 1064}, {"Ctrl+Alt+C", 32867}, {"Alt+D", 36014},
    {"Ctrl+Shift+D", 32817}, {"Ctrl+F", 36288}, {"Ctrl+Alt+F", 1057}, {"Ctrl+Shift+F", 32816},
    {"Ctrl+Alt+H", 36026}, {"Ctrl+Shift+H", 1067}, {"Ctrl+L", 36013}, {"Ctrl+N", 32790},
    {"Ctrl+O", 36012}, {"Ctrl+Alt+O", 32859}, {"Ctrl+Alt+P", 36001}, {"Ctrl+Shift+P", 32831},
    {"Ctrl+Alt+R", 32860}, {"Ctrl+S", 32793}, {"Ctrl+Alt+S", 32855}, {"Ctrl+Shift+S", 32794},
    {"Ctrl+Alt+T", 36036}, {"Ctrl+Alt+V", 32854}, {"Ctrl+Shift+V", 1065},
    {"Esc", 32817}, {"F1", 32816}, {"F2", 36037}, {"F4", 32773},
    {"F10", 1036}, {"F11", 1100}, {"F12", 1038},
    {"Ctrl+Shift+F4", 32828},
    {"Ctrl+F6", 1053}, {"Ctrl+Tab", 1053}, {"Ctrl+PageDown", 1053},
    {"Ctrl+Shift+F6", 1050}, {"Ctrl+Shift+Tab", 1050}, {"Ctrl+PageUp", 1050},
    {"Alt+Home", 1015}, {"Ctrl+Alt+Up", 1044}, {"Ctrl+Shift+W", 32865},
};

// Keys the menus name that table 128 leaves to others: the tab window closes itself with Ctrl+F4,
// and the page goes back, forward, reloads and prints with its own keys. Ctrl+W closes the tab as
// in every other browser.
const AcceleratorEntry kWindowKeys[] = {
    {"Ctrl+F4", 57602}, {"Ctrl+W", 57602},
    {"Alt+Left", 1013}, {"Alt+Right", 1014}, {"F5", 1017}, {"Ctrl+P", 32832},
};

struct PictureStrip {
    PictureUse use;
    std::string_view file;
    std::vector<int> commands;  // cell i shows commands[i]
};

const std::vector<PictureStrip>& PictureStrips() {
    static const std::vector<PictureStrip> strips = {
        {PictureUse::kMainMenu, "new_page.bmp", {1066, 1067, 1065, 1064}},
        {PictureUse::kMainMenu, "file_open.bmp", {36012, 36013}},
        {PictureUse::kMainMenu, "file_save.bmp", {32851, 32793, 32794, 32865}},
        {PictureUse::kMainMenu, "file_edit.bmp",
         {32833, 32831, 32832, 36011, 57635, 32856, 57634, 57637, 57642}},
        {PictureUse::kMainMenu, "page_find.bmp", {36290, 1057, 1068}},
        {PictureUse::kMainMenu, "view_src.bmp", {32854, 32855, 32867}},
        {PictureUse::kMainMenu, "fav_tabs.bmp",
         {36039, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089}},
        {PictureUse::kMainMenu, "fav_tabs.bmp",
         {36027, 36028, 36030, 36031, 36029, 36033, 36034, 36032, 36235, 36236}},
        {PictureUse::kMainMenu, "window.bmp",
         {1058, 1059, 1060, 32816, 32817, 36020, 36021, 36022, 36023, 36024, 36025}},
        {PictureUse::kMainMenu, "window_close.bmp", {1061, 1063, 1062, 57665, 36262, 36263}},
        {PictureUse::kMainMenu, "reload.bmp", {32858, 32859, 32860, 36026}},
        {PictureUse::kMainMenu, "function.bmp", {1038, 1036, 1044, 36001, 1100}},
        {PictureUse::kMainMenu, "setting.bmp", {32771, 32772}},
        {PictureUse::kMainMenu, "browser_function.bmp",
         {1013, 1014, 1016, 36046, 1017, 36047, 1015}},
        {PictureUse::kTabMenu, "popup_menu.bmp",
         {1061, 1062, 32858, 36001, 36290, 1074, 1076, 32832, 36262, 36263}},
        {PictureUse::kSelectionMenu, "ext_popup_menu.bmp",
         {32837, 32850, 57637, 57635, 32855, 32838, 32840, 32846, 32844, 32845, 32847, 32848,
          32849}},
        {PictureUse::kGoButton, "Go.bmp", {kGoButtonCommand}},
    };
    return strips;
}

const int kToolbarLayout[] = {
    32790, 32851, 36012, kToolbarSeparator,
    32832, 57635, 57634, 57637, 36011, kToolbarSeparator,
    32854, 32855, 32867, kToolbarSeparator,
    1013, 1014, 1016, 36046, 1017, 36047, 1015, 1044, kToolbarSeparator,
    1042, 36039, 1082, 1038, 1100, 1036, 36288, 36001, kToolbarSeparator,
    32772, 32771, kToolbarSeparator,
    1061, 1062, 36262, 36263, 1063, kToolbarSeparator,
    1050, 1053, kToolbarSeparator,
    1058, 1059, 1060, kToolbarSeparator,
    32816, 32817, 36279, 36280, 36281, 36275, 36276, 36277, 36278, 36287, 36286,
};

struct Tooltip {
    int id;
    std::string_view text;
};

const Tooltip kTooltips[] = {
    {32790, "新規"}, {32851, "名前を付けて保存"}, {36012, "開く"},
    {32832, "印刷"}, {57635, "切り取り"}, {57634, "コピー[IE互換]"}, {57637, "貼り付け"},
    {36011, "ページの編集"},
    {32854, "ソース表示"}, {32855, "選択部分のソース表示"}, {32867, "コメント表示"},
    {1013, "戻る"}, {1014, "進む"}, {1016, "中止"}, {36046, "全て中止"}, {1017, "更新"},
    {36047, "全て更新"}, {1015, "ホーム"}, {1044, "親ディレクトリ移動"},
    {1042, "ｻｲｽﾞ変更"}, {36039, "お気に入り"}, {1082, "通常検索"}, {1038, "ナビゲートロック"},
    {1100, "ドメインロック"}, {1036, "自動再読込"}, {36288, "ページ内検索"},
    {36001, "ポップアップ抑止に追加"},
    {32772, "Ferulo設定"}, {32771, "インターネットオプション"},
    {1061, "閉じる"}, {1062, "これ以外を閉じる"}, {36262, "これより左を閉じる"},
    {36263, "これより右を閉じる"}, {1063, "全て閉じる"},
    {1050, "前ｳｲﾝﾄﾞｳ"}, {1053, "次ｳｲﾝﾄﾞｳ"},
    {1058, "重ねて表示"}, {1059, "上下に並べて表示"}, {1060, "左右に並べて表示"},
    {32816, "Favoriteウインドウの表示"}, {32817, "Documentウインドウ表示"},
    {36279, "画像のダウンロード"}, {36280, "サウンドの再生"}, {36281, "ビデオの再生"},
    {36275, "Scriptの実行"}, {36276, "Javaの実行"}, {36277, "ActiveXの実行"},
    {36278, "ActiveXのダウンロード"}, {36287, "ダイアログを抑止する"},
    {36286, "キャッシュを使用しない"},
    {kGoButtonCommand, "移動"},
};

// Toolbar commands whose status-bar prompt differs from the tooltip.
const Tooltip kPrompts[] = {
    {32790, "現在のページのコピー"},
    {1042, "フォントサイズの変更"},
    {1044, "1階層上のディレクトリ（親ディレクトリ）へ移動"},
    {1050, "前のウインドウに切替る"},
    {1053, "次のウインドウに切替る"},
    {1058, "ｳｲﾝﾄﾞｳを重ねて表示"},
    {1059, "ｳｲﾝﾄﾞｳを上下に並べて表示"},
    {1060, "ｳｲﾝﾄﾞｳを左右に並べて表示"},
    {32816, "Favoriteウインドウの表示・非表示"},
    {32817, "Documentウインドウの表示・非表示"},
};

struct DropDown {
    int id;
    int menu;
};

const DropDown kDropDowns[] = {
    {1013, 166}, {1014, 167}, {1036, 205}, {1042, 127},
    {32790, 172}, {36288, 173}, {36039, 176}, {32772, 204},
};

const int kStaysPressed[] = {1038, 1036};
// clang-format on

template <typename Entry, size_t N>
const Entry* FindById(const Entry (&entries)[N], int id) {
    auto it = std::find_if(std::begin(entries), std::end(entries),
                           [id](const Entry& entry) { return entry.id == id; });
    return it == std::end(entries) ? nullptr : &*it;
}

std::vector<CommandInfo> BuildTable() {
    std::vector<CommandInfo> table;
    for (const RawCommand& raw : kRawCommands) {
        CommandInfo info;
        info.id = raw.id;
        info.lastId = raw.lastId == 0 ? raw.id : raw.lastId;
        info.menuText = raw.text;
        info.owner = raw.owner;
        info.check = raw.check;
        info.checkKey = raw.key;
        info.flagMask = raw.mask;
        info.checkWhenSet = raw.whenSet;
        info.enabledWhenSetting = raw.enabledWhen;
        info.forwardsTo = raw.forwardsTo;
        info.hidden = raw.hidden;
        table.push_back(std::move(info));
    }
    std::sort(table.begin(), table.end(),
              [](const CommandInfo& a, const CommandInfo& b) { return a.id < b.id; });

    std::map<int, CommandInfo*> byId;
    for (CommandInfo& info : table) {
        byId[info.id] = &info;
    }
    auto at = [&byId](int id) -> CommandInfo* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };

    using Keys = std::span<const AcceleratorEntry>;
    for (Keys keys : {Keys(kAccelerators), Keys(kWindowKeys)}) {
        for (const AcceleratorEntry& accel : keys) {
            if (CommandInfo* info = at(accel.commandId)) {
                info->accelerators.emplace_back(accel.keys);
            }
        }
    }
    for (const PictureStrip& strip : PictureStrips()) {
        for (size_t cell = 0; cell < strip.commands.size(); ++cell) {
            if (CommandInfo* info = at(strip.commands[cell])) {
                info->pictures.push_back({strip.use, strip.file, static_cast<int>(cell)});
            }
        }
    }
    int cell = 0;
    for (size_t position = 0; position < std::size(kToolbarLayout); ++position) {
        int id = kToolbarLayout[position];
        if (id == kToolbarSeparator) {
            continue;
        }
        if (CommandInfo* info = at(id)) {
            ToolbarButtonInfo button{static_cast<int>(position), cell};
            if (const DropDown* dropDown = FindById(kDropDowns, id)) {
                button.dropDownMenu = dropDown->menu;
            }
            button.staysPressed = std::ranges::find(kStaysPressed, id) != std::end(kStaysPressed);
            info->toolbar = button;
            info->pictures.push_back({PictureUse::kToolbar, "toolbar.bmp", cell});
        }
        ++cell;
    }
    for (const Tooltip& tooltip : kTooltips) {
        if (CommandInfo* info = at(tooltip.id)) {
            info->tooltip = tooltip.text;
        }
    }
    // The prompt is the text before the string table's line break: the tooltip for toolbar
    // buttons unless listed otherwise; for menu-only commands the plain menu label.
    for (CommandInfo& info : table) {
        if (const Tooltip* prompt = FindById(kPrompts, info.id)) {
            info.prompt = prompt->text;
        } else if (!info.tooltip.empty()) {
            info.prompt = info.tooltip;
        }
    }
    return table;
}

// Menu labels of the prompts are built once and kept alive with the table.
struct Table {
    std::vector<CommandInfo> commands;
    std::vector<std::string> labels;
};

const Table& TheTable() {
    static const Table table = [] {
        Table built{BuildTable(), {}};
        built.labels.reserve(built.commands.size());
        for (CommandInfo& info : built.commands) {
            if (info.prompt.empty() && !info.menuText.empty() && !info.IsRange()) {
                built.labels.push_back(MenuLabel(info.menuText));
                info.prompt = built.labels.back();
            }
        }
        return built;
    }();
    return table;
}

std::string FormatMinutes(const char* format, int minutes) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, minutes);
    return buffer;
}

}  // namespace

std::span<const CommandInfo> CommandTable() {
    return TheTable().commands;
}

const CommandInfo* FindCommand(int id) {
    std::span<const CommandInfo> table = CommandTable();
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [](const CommandInfo& info, int value) { return info.id < value; });
    if (it != table.end() && it->id == id) {
        return &*it;
    }
    // A command of its own wins over a range that spans it (36235 and 36236 lie inside the proxy
    // entries).
    for (const CommandInfo& info : table) {
        if (info.IsRange() && info.id <= id && id <= info.lastId) {
            return &info;
        }
    }
    return nullptr;
}

std::span<const AcceleratorEntry> AcceleratorTable() {
    return kAccelerators;
}

std::vector<std::string> ActionKeys(int id) {
    const CommandInfo* info = FindCommand(id);
    std::vector<std::string> keys;
    if (!info || info->IsRange()) {
        return keys;
    }
    // A hidden command that a shown one hands on to: the shown one carries its keys.
    const bool shownForIt =
        info->hidden && std::ranges::any_of(CommandTable(), [id](const CommandInfo& other) {
            return other.forwardsTo == id && !other.hidden;
        });
    if (!shownForIt) {
        keys = info->accelerators;
    }
    if (info->forwardsTo != 0 && !info->hidden) {
        const CommandInfo* target = FindCommand(info->forwardsTo);
        if (target && target->hidden) {
            keys.insert(keys.end(), target->accelerators.begin(), target->accelerators.end());
        }
    }
    return keys;
}

std::vector<std::string> KeysNamedIn(std::string_view menuText) {
    std::vector<std::string> keys;
    const size_t tab = menuText.find('\t');
    if (tab == std::string_view::npos) {
        return keys;
    }
    // The menus' own spelling: "Alt + ←", "Ctrl+Alt+↑", "Ctrl+Shift+D,Esc".
    static const std::pair<std::string_view, std::string_view> kArrows[] = {
        {"←", "Left"}, {"→", "Right"}, {"↑", "Up"}, {"↓", "Down"}};
    std::string key;
    auto flush = [&keys, &key] {
        if (!key.empty()) {
            keys.push_back(key);
        }
        key.clear();
    };
    std::string_view rest = menuText.substr(tab + 1);
    while (!rest.empty()) {
        if (rest.front() == ',') {
            flush();
            rest.remove_prefix(1);
            continue;
        }
        if (rest.front() == ' ') {
            rest.remove_prefix(1);
            continue;
        }
        bool arrow = false;
        for (const auto& [glyph, name] : kArrows) {
            if (rest.starts_with(glyph)) {
                key += name;
                rest.remove_prefix(glyph.size());
                arrow = true;
                break;
            }
        }
        if (!arrow) {
            key += rest.front();
            rest.remove_prefix(1);
        }
    }
    flush();
    return keys;
}

std::span<const int> DefaultToolbarLayout() {
    return kToolbarLayout;
}

bool CheckShown(const CommandInfo& info, uint32_t value) {
    switch (info.check) {
        case kDownloadFlags: {
            uint32_t bits = value & info.flagMask;
            return info.checkWhenSet ? bits == info.flagMask : bits == 0;
        }
        case kSetting:
        case kUiState:
        case kTabState:
            return (value != 0) == info.checkWhenSet;
        case kNone:
        case kRadio:
            return false;
    }
    return false;
}

std::string MenuLabel(std::string_view menuText) {
    std::string_view text = menuText.substr(0, menuText.find('\t'));
    std::string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "(&") == 0 && i + 3 < text.size() && text[i + 3] == ')') {
            i += 3;
            continue;
        }
        if (text[i] == '&') {
            continue;
        }
        label += text[i];
    }
    if (label.ends_with("...")) {
        label.resize(label.size() - 3);
    }
    return label;
}

std::string UserReloadItemText(int minutes) {
    return FormatMinutes("%d分 ユーザー設定(&H)", minutes);
}

std::string ToolbarUserReloadItemText(int minutes) {
    return FormatMinutes("%d分 ユーザー設定(&G)", minutes);
}

}  // namespace ferulo::frame

#include "ui/app/main_window_root.h"

#include "ui/app/version_command.h"
#include "ui/frame/address_bar_band.h"
#include "ui/frame/bar_switches.h"
#include "ui/frame/clipboard_watch.h"
#include "ui/frame/command_host.h"
#include "ui/frame/escape_key.h"
#include "ui/frame/feature_context.h"
#include "ui/frame/loading_animation.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/main_menu.h"
#include "ui/frame/open_url_command.h"
#include "ui/frame/proxy_choice.h"
#include "ui/frame/status_texts.h"
#include "ui/frame/tab_strip_binding.h"
#include "ui/frame/toolbar_band.h"
#include "ui/frame/tray_icon.h"
#include "ui/frame/window_sets.h"
#include "ui/frame/window_sizes.h"
#include "ui/panes/closed_document_history.h"
#include "ui/panes/document_pane.h"
#include "ui/panes/favorite_pages.h"
#include "ui/panes/favorite_popups.h"
#include "ui/panes/favorite_window.h"
#include "ui/plugins/plugin_host.h"
#include "ui/search/in_page_search.h"
#include "ui/settings/popup_blocker.h"
#include "ui/settings/url_completion.h"
#include "ui/tab/background_tabs.h"
#include "ui/tab/content_switches.h"
#include "ui/tab/mouse_gestures.h"
#include "ui/tab/page_commands.h"
#include "ui/tab/page_tools.h"
#include "ui/tab/put_off_titles.h"
#include "ui/tab/selection_menu.h"
#include "ui/tab/tab_commands.h"
#include "ui/tab/tab_host.h"
#include "ui/tab/tab_switches.h"

namespace ferulo::ui {

CMainFrame* MakeMainWindow(app::AppSettings& settings, const QString& profileDir,
                           const app::HistoryStore* history) {
    auto* window = new CMainFrame(settings, profileDir);
    const FeatureContext context{*window, *window->tabHost(), *window->commands(), settings,
                                 profileDir};
    // Typed addresses complete from the history, read when a field asks.
    const UrlCompletion completion(history);

    // The top bar's bands, in the order they are first laid out.
    auto* address = new AddressBar(context);
    new LoadingAnimation(context);
    new ToolbarBand(context);
    new BarSwitches(context);
    new TabStripBinding(context);
    new StatusTexts(context);

    new PageCommands(context);
    new PageTools(context);
    new TabCommands(context, completion);
    new TabSwitches(context);
    new BackgroundTabs(context);
    new PutOffTitles(context, history);
    new ContentSwitches(context);
    new MouseGestures(context);
    new InPageSearch(context);
    new SelectionMenu(context);
    new PopupBlocker(context);
    new WindowSets(context, completion);
    new OpenUrlCommand(context, completion);
    new WindowSizes(context);
    new VersionCommand(context);
    new ProxyChoice(context);
    new EscapeKey(context);
    auto* documents = new DocumentPane(context);
    new ClosedDocumentHistory(context, documents);
    auto* favoritePages = new FavoritePages(context);
    new FavoriteWindow(context, *favoritePages);
    new FavoritePopups(context);
    new TrayIcon(context);
    new ClipboardWatch(context);
    new PluginHost(context);

    window->commands()->completeFromTable();
    new MainMenu(context);

    if (history)
        address->setCompletionUrls(completion.recentUrls());
    return window;
}

}  // namespace ferulo::ui

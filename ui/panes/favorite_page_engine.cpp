/*
 * Wraps one browser engine and decides, for each address or window its pages ask for, whether it
 * loads here, is cancelled, or is carried out elsewhere. Requests enter through beforeNavigate and
 * newWindowRequested. What must follow a refused navigation is queued with later(), so it runs
 * from the event loop after the engine has its answer. In the other direction, callers reach the
 * pages through small scripts filled with JSON or a quoted literal. The folder check in
 * showsFavoritePage() guards both the folder links and the text-search bridge.
 */
#include "ui/panes/favorite_page_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "core/panes/favorite_folder.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/page_sources.h"
#include "core/panes/pane_navigation.h"
#include "core/panes/text_search_bridge.h"
#include "ui/panes/text_search_bridge.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/page_scripts.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Images load; videos and background sounds do not.
constexpr uint32_t kPaneDownloadControl = 16;

// Page functions are the page's own: they are called in the page's script world.
const QString kSelectorCall = QStringLiteral(R"JS(
(function (name) {
  var frames = window.frames;
  for (var i = 0; i < frames.length; i++) {
    var doc = null;
    try { doc = frames[i].document; } catch (e) {}
    if (!doc)
      continue;
    try {
      if (typeof frames[i][name] == "function")
        frames[i][name]();
    } catch (e) {}
    return;
  }
})(%1);
)JS");

// With three frames the calls go to frames 1 and 2; with a single frame there is no target and
// nothing happens. Each call has its own try, so a frame that cannot be reached or a function that
// throws does not stop the calls after it.
const QString kSearchPageCalls = QStringLiteral(R"JS(
(function (calls) {
  var targets = [];
  if (window.frames.length == 0)
    targets.push(window);
  for (var i = 1; i < window.frames.length; i++)
    targets.push(window.frames[i]);
  for (var t = 0; t < targets.length; t++) {
    for (var c = 0; c < calls.length; c++) {
      try {
        var fn = targets[t][calls[c][0]];
        if (typeof fn == "function")
          fn.call(targets[t], calls[c][1]);
      } catch (e) {}
    }
  }
})(%1);
)JS");

// Compares only the last part of the path, in lower case: /C:/Pages/Index.html counts as
// index.html. The names in `files` must therefore arrive in lower case, which reloadPagesShowing()
// sees to. A frame whose location cannot be read is passed over.
const QString kReloadPages = QStringLiteral(R"JS(
(function (files) {
  function fileOf(w) {
    return String(w.location.pathname).replace(/^.*\//, "").toLowerCase();
  }
  var targets = window.frames.length ? window.frames : [window];
  for (var i = 0; i < targets.length; i++) {
    try {
      if (files.indexOf(fileOf(targets[i])) >= 0)
        targets[i].location.reload();
    } catch (e) {}
  }
})(%1);
)JS");

// Compact JSON doubles as a script literal, so quotes and backslashes in the texts arrive escaped.
// The pair (find, a"b) becomes ["find","a\"b"].
QString JsonText(const QJsonArray& list) {
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}
}  // namespace

// Both hooks are in place before load() can be called, so even the first page passes through
// allowNavigation().
FavoritePageEngine::FavoritePageEngine(const FeatureContext& context, int popupPage,
                                       QWidget* parent)
    : QObject(parent), context_(context), popupPage_(popupPage) {
    engine_ = new BrowserEngine(parent);
    engine_->SetDownloadControl(kPaneDownloadControl);
    engine_->AllowScriptWindows();
    engine_->beforeNavigate = [this](const NavigationRequest& request) {
        return allowNavigation(request);
    };
    connect(engine_, &BrowserEngine::newWindowRequested, this, &FavoritePageEngine::openNewWindow);
    // Stays empty for the docked pane; only a popup hands the bridge a way to take the focus back
    // to its page.
    std::function<void()> focus;
    if (popupPage_ != kNotAPopup)
        focus = [this] { widget()->setFocus(); };
    bridge_ = new TextSearchBridge(
        context,
        [this](const TextSearchBridge::PageCalls& calls) { callSearchPageFunctions(calls); }, focus,
        this);
}

QWidget* FavoritePageEngine::widget() const {
    return engine_->widget();
}

// Derived from the index page's path, so the folder is defined in one place: an index at
// /p/Fav/index.html gives /p/Fav/.
QString FavoritePageEngine::favoriteFolder() const {
    const QString index = QString::fromStdString(
        panes::FavoritePagePath(context_.profileDir.toStdString(), panes::kIndexPage));
    return QFileInfo(index).absolutePath() + QLatin1Char('/');
}

// Each load starts afresh. The flag marks the coming navigation as the first one, and file access
// is set again, on or off, before Navigate2(), so a web address does not inherit the access an
// earlier folder page had.
void FavoritePageEngine::load(const QUrl& url) {
    firstNavigation_ = true;
    // The Favorite folder's pages call each other's frames and read their files; after the first
    // page only pages of that folder load here (allowNavigation).
    engine_->SetLocalFileAccess(
        url.isLocalFile() &&
        panes::IsInsideFolder(QFileInfo(url.toLocalFile()).absolutePath().toStdString(),
                              QDir::cleanPath(favoriteFolder()).toStdString()));
    engine_->Navigate2(url.toString());
}

void FavoritePageEngine::callSelectorFunction(const QString& function) {
    engine_->RunPageScript(kSelectorCall.arg(page_scripts::Literal(function)));
}

void FavoritePageEngine::callSearchPageFunctions(
    const std::vector<std::pair<QString, QString>>& calls) {
    QJsonArray list;
    for (const auto& [function, argument] : calls)
        list.append(QJsonArray{function, argument});
    engine_->RunPageScript(kSearchPageCalls.arg(JsonText(list)));
}

void FavoritePageEngine::reloadPagesShowing(const QStringList& files) {
    QJsonArray list;
    for (const QString& file : files)
        list.append(file.toLower());
    engine_->RunPageScript(kReloadPages.arg(JsonText(list)));
}

bool FavoritePageEngine::showsFavoritePage() const {
    QUrl shown(engine_->LocationURL());
    // Before a document has an address of its own, the requested one stands in for it, so a page
    // that is still loading is judged by where it is going.
    if (shown.isEmpty())
        shown = QUrl(engine_->RequestedURL());
    if (!shown.isLocalFile())
        return false;
    const QString folderOfPage = QFileInfo(shown.toLocalFile()).absolutePath();
    // absolutePath() has no trailing separator while favoriteFolder() ends in one; cleanPath()
    // removes it so that both sides have the same form.
    return panes::IsInsideFolder(folderOfPage.toStdString(),
                                 QDir::cleanPath(favoriteFolder()).toStdString());
}

// The timer is bound to this object, so an action still waiting when the object is destroyed is
// dropped and may capture `this`.
void FavoritePageEngine::later(std::function<void()> action) {
    // The engine is asking right now; what follows must not run inside its callback.
    QTimer::singleShot(0, this, std::move(action));
}

// Returning true lets the engine load the address in place; false cancels it. The two cases that
// act elsewhere queue their work first and then return false, so the address does not also load in
// the pane.
bool FavoritePageEngine::allowNavigation(const NavigationRequest& request) {
    const std::string url = request.url.toString(QUrl::FullyEncoded).toStdString();
    const std::string folder = favoriteFolder().toStdString();
    const panes::PaneNavigationContext place{folder, popupPage_ != kNotAPopup,
                                             context_.settings.bPopUpNewStyle != 0};
    // The callback runs inside this decision, while the engine is waiting, which is why
    // openFavoriteFolder() queues its tabs instead of opening them directly.
    const panes::PaneDecision decision = panes::DecidePaneNavigation(
        url, firstNavigation_, place,
        [this](std::string_view link) { return openFavoriteFolder(link); });
    switch (decision.action) {
        case panes::PaneAction::Proceed:
            return true;
        case panes::PaneAction::Cancel:
            return false;
        case panes::PaneAction::TextSearch: {
            // A search address coming from a page outside the folder is cancelled without reaching
            // the bridge.
            if (!showsFavoritePage())
                return false;
            const QString query = request.url.query(QUrl::FullyEncoded);
            // Without an active tab, and for the page's own load, the page simply loads.
            if (!context_.tabs.activeView() || query.isEmpty())
                return true;
            // Parsed now and captured by value: `request` is only a reference into the engine's
            // callback and must not be used by the queued action.
            const panes::TextSearchPost post = panes::ParseTextSearchPost(query.toStdString());
            later([this, post] { bridge_->handle(post); });
            return false;
        }
        case panes::PaneAction::OpenInBrowser: {
            const QString target = request.url.toString();
            const bool close = decision.closePopup;
            later([this, target, close] {
                // The address is sent on before the popup is told to close, so the close cannot
                // drop it.
                openInBrowser(target);
                if (close)
                    emit closeRequested();
            });
            return false;
        }
    }
    return false;
}

// Reads the folder behind the link at once but opens its addresses later, in the order they were
// read, each in a new tab. The result goes back to DecidePaneNavigation(): whether shortcut files
// were found, or true when the link was ignored or its folder could not be read.
bool FavoritePageEngine::openFavoriteFolder(std::string_view url) {
    // Only the Favorite folder's own pages open the user's folders; for anyone else the link
    // just does nothing.
    if (!showsFavoritePage())
        return true;
    const std::optional<panes::FavoriteFolderLinks> links = panes::ReadFavoriteFolderInside(
        url, context_.tabs.environment().favoritesFolder.toStdString());
    if (!links)
        return true;
    QStringList urls;
    for (const std::string& link : links->urls)
        urls.append(QString::fromStdString(link));
    // The addresses were copied into `urls` because `links` ends with this function, before the
    // queued action runs.
    later([this, urls] {
        for (const QString& link : urls)
            context_.tabs.OpenUrlInNewTab(link, frame::kOpenFavorites);
    });
    return links->foundShortcutFiles;
}

// The active tab is dereferenced without a check, so ChooseOpenTarget() must choose ActiveTab only
// when it was told that a tab exists.
void FavoritePageEngine::openInBrowser(const QString& url) {
    CFeruloView* active = context_.tabs.activeView();
    switch (panes::ChooseOpenTarget(context_.settings.bOpenNewTab_FAV, active != nullptr)) {
        case panes::OpenTarget::NewTabFromFavorites:
            context_.tabs.OpenUrlInNewTab(url, frame::kOpenFavorites);
            break;
        case panes::OpenTarget::ActiveTab:
            active->navigate(url);
            break;
        case panes::OpenTarget::NewTabFromLink:
            context_.tabs.OpenUrlInNewTab(url, frame::kOpenLink);
            break;
    }
}

// The request is handed over during the signal, not through later(), because it is a reference
// held by the sender. An address matching the popup rules gets no tab from here and leaves the
// popup open; only the close is queued.
void FavoritePageEngine::openNewWindow(NewWindowRequest& request) {
    if (context_.tabs.popupRules().matchesUrl(request.url().toString().toStdString()))
        return;
    context_.tabs.openRequestInNewTab(request);
    if (panes::NewWindowClosesPopup(popupPage_ != kNotAPopup, context_.settings.bPopUpNewStyle != 0,
                                    popupPage_))
        later([this] { emit closeRequested(); });
}

}  // namespace ferulo::ui

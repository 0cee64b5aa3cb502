// The engine of the Favorite pane or of one of its popups, with the rules of the Favorite
// folder's pages: their own pages and scripts run in it, a "fr-fava:" link opens a folder's
// favorites, the text-search page's requests go to the text-search bridge, and every other
// address or window opens in the browser's tabs. Only a page of the Favorite folder reaches
// the folder links and the bridge.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/frame/feature_context.h"

class QWidget;

namespace ferulo::ui {

class BrowserEngine;
class NewWindowRequest;
struct NavigationRequest;
class TextSearchBridge;

class FavoritePageEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kNotAPopup = -1;

    // `popupPage` is the popup's page index, kNotAPopup for the docked pane.
    FavoritePageEngine(const FeatureContext& context, int popupPage, QWidget* parent);

    BrowserEngine* engine() const { return engine_; }
    QWidget* widget() const;
    // The Favorite folder, absolute, with its trailing separator.
    QString favoriteFolder() const;

    // The first page: it loads whatever it is.
    void load(const QUrl& url);

    // Calls `function` without arguments in the first frame that has a document. Nothing
    // happens without frames or without such a function.
    void callSelectorFunction(const QString& function);
    // Calls each (function, text) in order in the page itself when it has no frames, else in
    // every frame but the first (the page selector). Unknown functions are left out.
    void callSearchPageFunctions(const std::vector<std::pair<QString, QString>>& calls);

    // Loads again the documents (the page or its frames) that show one of `files`.
    void reloadPagesShowing(const QStringList& files);

signals:
    // A popup of the old style closes once it has sent an address on.
    void closeRequested();

private:
    bool allowNavigation(const NavigationRequest& request);
    void openNewWindow(NewWindowRequest& request);
    bool openFavoriteFolder(std::string_view url);
    void openInBrowser(const QString& url);
    bool showsFavoritePage() const;
    void later(std::function<void()> action);

    const FeatureContext context_;
    const int popupPage_;
    BrowserEngine* engine_ = nullptr;
    TextSearchBridge* bridge_ = nullptr;
    bool firstNavigation_ = true;
};

}  // namespace ferulo::ui

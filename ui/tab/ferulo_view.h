// The browser view of one tab: its engine, its TabState and the tab's own switches (locks, auto
// reload, text size).
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "core/search/page_search.h"
#include "core/tab/tab_lifecycle.h"
#include "core/tab/tab_state.h"
#include "ui/tab/tab_environment.h"

class QTimer;

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class BrowserEngine;
class NewWindowRequest;
struct NavigationRequest;

class CFeruloView : public QWidget {
    Q_OBJECT
public:
    // `opener` is the view that was active when this tab was made, whose settings it may take.
    CFeruloView(const TabEnvironment& environment, const CFeruloView* opener,
                QWidget* parent = nullptr);
    ~CFeruloView() override;

    BrowserEngine* engine() const { return engine_; }
    // The tab's last search in its page; a navigation forgets where stepping stopped.
    search::PageSearchState& searchState() { return search_; }
    const tab::TabState& state() const { return state_; }
    // The Document window numbers the tab and marks tabs closed by a rule.
    void setListNumber(int number) { state_.listNumber = number; }
    void setClosedByRule(bool closed) { state_.closedByRule = closed ? 1 : 0; }

    // Opens the text as the tab's page; empty text and the home marker open the home page.
    void navigate(const QString& text);
    // The tab shows the address at once and loads it only when first shown (loadWhenShown).
    void navigateWhenShown(const QString& text);
    // An address as the engine writes that of a page it shows, for a tab that has none yet.
    static QString AddressAsShown(const QString& text);
    // Starts the load put off by navigateWhenShown, if any.
    void loadWhenShown();
    bool loadPutOff() const { return !putOffUrl_.isEmpty(); }
    // Until its put-off load starts the tab may show a title known from elsewhere.
    void setTitleWhilePutOff(const QString& title);
    // Discarded also for a tab whose first load is still put off: it has no page yet either.
    tab::Lifecycle lifecycle() const;

    // A tab behind the maximised one hides its page, so that the engine counts it as not shown:
    // it draws nothing and may be frozen. Shown again, a frozen or discarded page runs again.
    void setCovered(bool covered);
    bool isCovered() const { return covered_; }

    void startAutoReload();
    void stopAutoReload();
    void setReloadInterval(int seconds);
    // One of the download-control commands on this tab's flags.
    void runDownloadCommand(int command);
    void setNavigateLock(bool on);
    void toggleDomainLock();
    int textSizeCommand() const;
    void setTextSizeCommand(int command);
    // The last status text while the page was idle (the link under the pointer).
    const QString& statusText() const { return statusText_; }
    void goToParentDirectory();

signals:
    void stateChanged(ferulo::ui::CFeruloView* view);
    void lifecycleChanged(ferulo::ui::CFeruloView* view);
    void loadingStarted(ferulo::ui::CFeruloView* view);
    void loadingFinished(ferulo::ui::CFeruloView* view);
    void pageLoaded(const QString& url, const QString& title);
    void newWindowRequested(ferulo::ui::NewWindowRequest& request);
    void closeRequested();
    // The popup blocker closes this tab.
    void closeByRuleRequested();
    void openInNewTabRequested(const QString& url, int openSource);
    void statusTextChanged(const QString& text);
    void selectionMenuRequested(const QString& selectedText, const QPoint& globalPos);

private:
    void reloadTick();
    bool allowNavigation(const NavigationRequest& request);
    bool openFavoriteFolder(std::string_view url, bool typedByUser);
    void readDocumentDetails();
    void later(std::function<void()> action);

    const TabEnvironment& environment_;
    QString statusText_;
    BrowserEngine* engine_;
    tab::TabState state_;
    QString putOffUrl_;
    bool covered_ = false;
    search::PageSearchState search_;
    QTimer* reloadTimer_ = nullptr;
};

}  // namespace ferulo::ui

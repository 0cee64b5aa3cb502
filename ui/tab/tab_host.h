// The owner of the tabs: their order (the tab set), their frames in the MDI area, how a tab comes
// into being and goes, which one is active, and the close rules. Every other part of the program
// reaches tabs through it and hears of them through its signals.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "core/frame/tab_set.h"
#include "core/tab/popup_rules.h"
#include "ui/tab/tab_environment.h"

class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class CChildFrame;
class CFeruloView;
class NewWindowRequest;

class TabHost : public QObject {
    Q_OBJECT
public:
    TabHost(app::AppSettings& settings, const QString& profileDir, QMdiArea* area,
            QObject* parent = nullptr);
    // The tabs go quietly: nobody hears of them any more.
    ~TabHost() override;

    // The one way a tab comes into being. Returns null when no tab was made.
    CChildFrame* OpenUrlInNewTab(const QString& url, int openSource);

    // A window a page asked for, opened in a new tab as if from a link; null when no tab may open.
    CChildFrame* openRequestInNewTab(NewWindowRequest& request);
    // Opens the URLs as tabs that end in the order, with the tab in front, as if opened one after
    // another. The tab ending in front comes first and loads; the others follow once its page is
    // there, a few at each turn of the event loop so that the window keeps answering, and load
    // when first shown. URLs handed over meanwhile follow as a list of their own; what the tab
    // limit refuses is dropped, and everything at exit.
    void OpenUrlsInSteps(const QStringList& urls, int openSource);
    int pendingUrlCount() const { return static_cast<int>(pending_.size()); }

    QList<CChildFrame*> tabs() const;  // in tab order
    int count() const { return tabSet_.size(); }
    int indexOf(const CChildFrame* tab) const;  // -1 for a tab that is not (or no longer) ours
    CChildFrame* tabAt(int index) const;
    CChildFrame* activeTab() const;
    CFeruloView* activeView() const;
    QStringList tabUrls() const;
    // The tabs' URLs and then those still waiting to open: what a session file keeps.
    QStringList sessionUrls() const;
    QMdiArea* area() const { return area_; }

    void activate(CChildFrame* tab);
    // The tab before or after `tab`, wrapping round with bWindowChangeLoop.
    CChildFrame* neighbour(CChildFrame* tab, int step) const;
    QList<CChildFrame*> allBut(CChildFrame* tab) const;  // null for every tab
    QList<CChildFrame*> leftOf(CChildFrame* tab) const;
    QList<CChildFrame*> rightOf(CChildFrame* tab) const;
    void closeTabs(const QList<CChildFrame*>& list);
    void closeAllTabs();
    // The popup rules close this tab: it counts as closed by a rule and goes from the top of
    // the event loop, never from inside the engine's callback.
    void closeByRule(CChildFrame* tab);
    // Whether the popup rules match the tab's URL or title now.
    bool isBlocked(const CChildFrame* tab) const;

    // The user moved a tab in the tab strip, or the Document window sorted them all.
    void moveTab(int from, int to);
    void reorder(const QList<CChildFrame*>& order);

    // What every tab reads; the popup blocker keeps the rules.
    tab::PopupRules& popupRules() { return popupRules_; }
    const TabEnvironment& environment() const { return environment_; }
    // The plain text of the selection the selection menu last opened on; the web search and the
    // plug-ins take it and empty it.
    QString& contextText() { return contextText_; }

    // From now on the window is closing: no tab is made and no next tab is activated.
    void setClosing() { closing_ = true; }
    bool isClosing() const { return closing_; }

signals:
    // A tab joined the order at `index`, before it is shown.
    void tabRegistered(ferulo::ui::CChildFrame* tab, int index);
    void tabActivated(ferulo::ui::CChildFrame* tab);
    void tabLoadingStarted(ferulo::ui::CChildFrame* tab);
    void tabLoadingFinished(ferulo::ui::CChildFrame* tab);
    void tabLoadProgress(ferulo::ui::CChildFrame* tab, int percent);
    // Title, URL or a switch of the tab changed.
    void tabStateChanged(ferulo::ui::CChildFrame* tab);
    // The tab's page was frozen, discarded or put off, or runs again.
    void tabLifecycleChanged(ferulo::ui::CChildFrame* tab);
    // The tab left the order from `index`; its frame and view still exist.
    void tabClosing(ferulo::ui::CChildFrame* tab, int index);
    void tabMoved(int from, int to);
    void tabsReordered();
    void tabCountChanged(int count);
    // The active tab changed, or what it shows or can do did: whatever shows it refreshes.
    void activeTabUpdated();
    void pageLoaded(const QString& url, const QString& title);
    // The status text of the active tab (the link under the pointer).
    void statusTextChanged(const QString& text);
    void selectionMenuRequested(const QString& selectedText, const QPoint& globalPos);

private:
    // How a tab comes: on its own; as the front of a list, made before its other tabs (with the
    // list's length when they all come to the front in turn); or behind that front.
    enum class Arrival { Alone, ListFront, BehindFront };
    CChildFrame* makeTab(int openSource, Arrival arrival = Arrival::Alone, int listLength = 1);
    bool registerTab(CChildFrame* tab, Arrival arrival, int listLength);
    void attach(CChildFrame* tab);
    void unregisterTab(CChildFrame* tab);
    void showFirstTime(CChildFrame* tab, QMdiSubWindow* previous, Arrival arrival);
    void subWindowActivated(QMdiSubWindow* window);
    void adoptNewWindow(NewWindowRequest& request);
    // Whether the limit refuses a tab once `adding` more have been made.
    bool limitReached(int adding = 0) const;
    int tabsAllowed(int wanted) const;
    void openList();
    void openRestOfList();
    void openPendingStep();
    void endList();
    static QString sessionUrlOf(const CChildFrame* tab);
    void loadNextInBackground();
    void retire(CChildFrame* tab);
    void deleteRetired();
    static frame::TabId idOf(const CChildFrame* tab);
    CChildFrame* frameOf(frame::TabId id) const;
    QList<CChildFrame*> framesOf(const std::vector<frame::TabId>& ids) const;

    app::AppSettings& settings_;
    QMdiArea* area_;
    tab::PopupRules popupRules_;
    TabEnvironment environment_;
    QString contextText_;
    frame::TabSet tabSet_;
    QHash<frame::TabId, CChildFrame*> frames_;
    QList<QPointer<CChildFrame>> retired_;  // closed, waiting to be deleted
    QTimer* retireTimer_ = nullptr;
    struct PendingUrl {
        QString url;
        int source = 0;
        bool startsList = false;  // handed over while another list was opening
    };
    std::deque<PendingUrl> pending_;
    bool listOpening_ = false;
    QPointer<CChildFrame> listFront_;  // ends the list in front; null: the tab active then
    bool shownBehind_ = false;         // some tab of the list waits behind its front
    int listSerial_ = 0;               // counts the lists opened
    bool listOvertaken_ = false;       // another tab came to the front while the list opened
    bool makingListTab_ = false;       // activations now are the list's own
    QMetaObject::Connection frontLoaded_;
    QTimer* frontWait_ = nullptr;
    QTimer* stepTimer_ = nullptr;
    QTimer* backgroundLoad_ = nullptr;  // loads put-off tabs one by one, when asked to
    bool closing_ = false;
};

}  // namespace ferulo::ui

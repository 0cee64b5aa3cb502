// The main window: bars, the tab windows and, later, the panes.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "core/app/window_layout.h"
#include "core/frame/tab_set.h"
#include "core/tab/popup_rules.h"
#include "ui/tab/tab_environment.h"

class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QLabel;
class QStringListModel;

class QToolBar;
class QVBoxLayout;

namespace ferulo::frame {
struct CommandInfo;
struct MenuItem;
}  // namespace ferulo::frame

namespace ferulo::tab {
struct TabState;
}

namespace ferulo::app {
struct AppSettings;
}  // namespace ferulo::app

namespace ferulo::ui {

class CChildFrame;
class CDocumentBar;
class CDlgDocument;
class CDlgClosedDocument;
class MdiTabStrip;
class AnimationPlayer;
class CBandBar;
class CFeruloView;
class NewWindowRequest;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(app::AppSettings& settings, const QString& profileDir, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The one way a tab comes into being. Returns null when no tab was made.
    CChildFrame* OpenUrlInNewTab(const QString& url, int openSource);

    QList<CChildFrame*> tabs() const;  // in tab order
    CChildFrame* activeTab() const;
    CFeruloView* activeView() const;
    QStringList tabUrls() const;
    void closeAllTabs();
    CDocumentBar* documentBar() const { return documentBar_; }
    MdiTabStrip* tabStrip() const { return tabStrip_; }
    // Addresses the address field offers as the user types (bAddBar_AutoCompEnable).
    void setCompletionUrls(const QStringList& urls);
    void addCompletionUrl(const QString& url);
    CDlgClosedDocument* closedDocumentPage() const { return closedPage_; }
    tab::PopupRules& popupRules() { return popupRules_; }

    // The first show puts the window where it was when it last closed.
    void showWithStoredPlacement();
    void saveWindowLayout();

    // Called when the window closes for good (close box, exit command, signals).
    std::function<void()> onClosing;

signals:
    void pageLoaded(const QString& url, const QString& title);
    void tabCountChanged(int count);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createTabCommands();
    void createDocumentBar();
    void onTabCommand(const std::function<void(CChildFrame*, CFeruloView*)>& action);
    CChildFrame* frameOf(frame::TabId id) const;
    static frame::TabId idOf(const CFeruloView* view);
    bool registerTab(CChildFrame* frame);
    void unregisterTab(CChildFrame* frame);
    void tabActivated(CChildFrame* frame);
    void showFirstTime(CChildFrame* frame, QMdiSubWindow* previous);
    void closeTabs(const std::vector<frame::TabId>& ids);
    void activateTab(frame::TabId id);
    void arrangeTiles(Qt::Orientation orientation);
    void openNewPage(int command);
    CChildFrame* makeTab(int openSource);
    void createPopupCommands();
    void createSelectionMenu();
    void showSelectionMenu(const QString& text, const QPoint& globalPos);
    // The popup rules close a tab whose URL or title matches; true when they did.
    bool closeIfBlocked(CChildFrame* frame);
    void addPopupRuleFromActiveTab();
    void reopenClosedDocument(const QString& url);
    QAction* addQuickSetting(int id, const QString& text, uint8_t app::AppSettings::*setting);
    void setAutoReloadChoice(int command);
    void createTabStrip();
    void placeTabStrip();
    void applyBarVisibility();
    std::string bandLayoutText() const;
    void rebuildTabStrip();
    void applyCommandTable();
    QIcon pictureFor(const frame::CommandInfo& info, int use) const;
    QMenu* buildMenu(const QString& title, const std::vector<frame::MenuItem>& items,
                     QWidget* parent);
    void buildMenuBar();
    void insertOwnCommands(QMenu* menu);
    void buildToolBar(QToolBar* bar);
    void customizeToolBar();
    void fillTravelMenu(QMenu* menu, bool back);
    void updateQuickSettingChecks();
    void updateClock();
    void updateAnimation();
    void syncTabStrip();
    void runTabMouseAction(int index, int clickKind, const QPoint& globalPos);
    void showTabMenu(const QPoint& globalPos);
    void createToolBar();
    void createMenus();
    void updateWindowMenu();
    void updateCommandStates();
    void showActiveUrl();
    void goToAddress();
    void adoptNewWindow(NewWindowRequest& request);
    void attachFrame(CChildFrame* frame);
    QAction* addCommand(int id, const QString& text, const QKeySequence& shortcut,
                        std::function<void()> handler);
    QAction* command(int id) const;
    void onPageCommand(const std::function<void(CFeruloView*)>& action);
    QString sessionFile(const char* name) const;
    void saveWindowSet();
    void restoreWindowSet(const char* fileName, const QString& question);
    void addStartUpUrl();

    app::AppSettings& settings_;
    QString profileDir_;
    QString iniPath_;
    app::WindowLayout storedLayout_;  // as read when the window was made
    QMdiArea* mdi_;
    QComboBox* address_;
    QMenu* windowMenu_ = nullptr;
    QHash<int, QAction*> commands_;
    frame::TabSet tabSet_;
    QHash<frame::TabId, CChildFrame*> frames_;
    CDocumentBar* documentBar_ = nullptr;
    CDlgDocument* documentPage_ = nullptr;
    CDlgClosedDocument* closedPage_ = nullptr;
    MdiTabStrip* tabStrip_ = nullptr;
    QVBoxLayout* centralLayout_ = nullptr;
    mutable QHash<QString, QList<QIcon>> strips_;
    int menuBarId_ = 0;
    QToolBar* toolBar_ = nullptr;
    CBandBar* bandBar_ = nullptr;
    bool goBandShown_ = true;
    std::vector<int> toolbarLayout_;
    bool toolbarLoaded_ = false;
    int windowMenuFixedCount_ = 0;
    AnimationPlayer* animation_ = nullptr;
    QSet<const tab::TabState*> loadingTabs_;
    struct QuickSetting {
        QAction* action;
        const frame::CommandInfo* info;
        uint8_t* value;
        uint8_t* gate;  // the setting that enables the command, or null
    };
    std::vector<QuickSetting> quickSettings_;
    QLabel* dateLabel_ = nullptr;
    QStringListModel* completionModel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    tab::PopupRules popupRules_;
    TabEnvironment tabEnvironment_;
    QString contextText_;
    QMenu* selectionMenu_ = nullptr;
    const CFeruloView* lastActiveView_ = nullptr;
    bool closing_ = false;
};

}  // namespace ferulo::ui

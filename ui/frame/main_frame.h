// The main window: bars, the tab windows and, later, the panes.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;

namespace ferulo::app {
struct AppSettings;
struct WindowLayout;
}  // namespace ferulo::app

namespace ferulo::ui {

class CChildFrame;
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
    QMdiArea* mdi_;
    QComboBox* address_;
    QMenu* windowMenu_ = nullptr;
    QHash<int, QAction*> commands_;
    bool closing_ = false;
};

}  // namespace ferulo::ui

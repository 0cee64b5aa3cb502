// The page engine of one tab or pane. Every use of Qt WebEngine goes through this file and
// browser_engine_profile.h, so the rest of the program sees plain Qt types only.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/tab/popup_budget.h"
#include "core/tab/tab_lifecycle.h"

class QWidget;
class QPageLayout;
class QPoint;
class QWebEngineHistory;
class QWebEngineNewWindowRequest;

namespace ferulo::ui {

class EnginePage;
class EngineView;

// What the page tells about its document, read after it has loaded.
struct DocumentInfo {
    QString referrer;
    QString cookie;
    QString domain;
    QString fileSize;  // bytes of the document as transferred, empty when unknown
};

enum class NavigationKind { Link, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

struct NavigationRequest {
    QUrl url;
    NavigationKind kind = NavigationKind::Other;
    bool isMainFrame = true;
};

// A page's request for a new window. The handler either adopts it into an engine with openIn()
// or lets it go, which opens nothing.
class NewWindowRequest {
public:
    enum class Destination { ForegroundTab, BackgroundTab, Window, Dialog };
    NewWindowRequest(QWebEngineNewWindowRequest& request,
                     std::shared_ptr<tab::PopupBudget> openerBudget)
        : request_(request), openerBudget_(std::move(openerBudget)) {}
    QUrl url() const;
    Destination destination() const;
    bool userInitiated() const;
    void openIn(class BrowserEngine* engine);

private:
    QWebEngineNewWindowRequest& request_;
    // A window the page opened by itself spends its opener's budget, so a chain of them is bound.
    std::shared_ptr<tab::PopupBudget> openerBudget_;
};

class BrowserEngine : public QObject {
    Q_OBJECT
public:
    struct TravelEntry {
        QString url;
        QString title;
    };
    static constexpr int kReadyStateComplete = 4;
    static constexpr int kSmallestZoom = 0;
    static constexpr int kLargestZoom = 4;
    static constexpr int kRefreshCompletely = 3;
    enum CommandState { kCommandForward = 1, kCommandBack = 2 };

    explicit BrowserEngine(QWidget* parent = nullptr);
    ~BrowserEngine() override;

    QWidget* widget() const;

    void Navigate2(const QString& url);
    void GoBack();
    void GoForward();
    void GoHome();
    void Stop();
    void Refresh();
    void Refresh2(int level);

    QString LocationURL() const;
    QString Title() const;
    bool Busy() const;
    // What the last load asked for, before the page has an address of its own.
    QString RequestedURL() const;
    int Progress() const { return progress_; }  // of the load under way, in percent
    int ReadyState() const;

    // The page's download-control flag word: what it may load and run, and whether it may ask
    // questions. Images change at once, the rest with what loads next.
    void SetDownloadControl(uint32_t flags);
    uint32_t DownloadControl() const;

    int ZoomLevel() const;
    void SetZoomLevel(int level);

    QList<TravelEntry> BackEntries() const;
    QList<TravelEntry> ForwardEntries() const;
    // Negative steps go back, positive forward.
    void GoToTravelEntry(int offset);

    void SaveAs();
    void Print();
    // Opens the page's print preview window, or raises the one already open.
    void PrintPreview();
    // The page as PDF on `layout`; `done` gets the bytes later, empty when the engine made none.
    // It is not called when the engine is gone by then.
    void PrintToPdf(const QPageLayout& layout, std::function<void(const QByteArray&)> done);
    // True while a PDF of some page is being made: until it arrives its page must not be deleted,
    // or the engine crashes.
    static bool MakingPdf();
    void PageSetup();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void ShowFindDialog();
    // The engine's own find in page: moves to the first match and gives the number of matches.
    void FindText(const QString& text, std::function<void(int matches)> done);
    void ViewSource();
    void ShowInternetOptions();

    // Runs `script` in the top document in the program's own script world, where the page's
    // scripts can neither see nor change it and which works with the page's scripts off. `done`
    // gets the script's value later; it is not called when the engine is gone by then.
    void RunProgramScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // Runs `script` in the page's own script world, where the page's functions are. Only for the
    // program's own pages: a page can change whatever such a script calls.
    void RunPageScript(const QString& script, std::function<void(const QVariant&)> done = {});
    // `source` runs in the program's own script world of every document and frame this engine
    // loads from now on, as each document is created.
    void AddProgramScript(const QString& name, const QString& source);
    // Lets the page's scripts open windows (newWindowRequested) without a click.
    void AllowScriptWindows();
    // Whether a local page may read other local files and script frames of other local pages;
    // applies to what loads next. Off unless set: only the program's own pages of its Favorite
    // folder need it, and a local file from anywhere could otherwise read the user's files.
    void SetLocalFileAccess(bool allowed);

    // Whether the page runs, is frozen or is discarded. Only a page that is not shown can be
    // frozen or discarded; showing it makes it run again, a discarded one by loading it anew
    // with its history kept. Returns whether the page is now in `state`.
    tab::Lifecycle Lifecycle() const;
    bool SetLifecycle(tab::Lifecycle state);
    // Whether the page has played sound in the last moments.
    bool PlaysSound() const;

    // Reads referrer, cookie, domain and size of the top document; `done` runs later.
    void QueryDocumentInfo(std::function<void(const DocumentInfo&)> done);
    // The same dialog while no page is open.
    static void ShowInternetOptionsFor(QWidget* parent);

    // Asked before every navigation of the page or one of its frames; false cancels it.
    // Never wait for the page from inside this callback.
    std::function<bool(const NavigationRequest&)> beforeNavigate;

signals:
    void newWindowRequested(ferulo::ui::NewWindowRequest& request);
    // "Open in a new tab" from the page's menu.
    void openInNewTabRequested(const QString& url);
    void navigateComplete(const QString& url);
    void documentComplete(const QString& url, bool ok);
    void titleChange(const QString& title);
    void statusTextChange(const QString& text);
    void commandStateChange(int command, bool enabled);
    void busyChanged(bool busy);
    void progressChange(int percent);
    void windowClosing();
    // A right click on selected text; the program shows its own menu for it.
    void selectionMenuRequested(const QString& selectedText, const QPoint& globalPos);
    // The page's favicon; a null icon when the page has none.
    void iconChanged(const QIcon& icon);
    void lifecycleChanged();
    void playsSoundChanged(bool playing);
    // The page asked for more windows than it may open by itself since it loaded.
    void popupsRefused(int count);

private:
    friend class EnginePage;
    friend class EngineView;
    friend class NewWindowRequest;
    void updateCommandStates();
    QWebEngineHistory* travelLog() const;  // null until the page is first used

    EngineView* view_ = nullptr;
    EnginePage* page_ = nullptr;
    bool navigated_ = false;
    bool busy_ = false;
    int progress_ = 100;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    std::shared_ptr<tab::PopupBudget> popupBudget_;
    bool budgetInherited_ = false;
};

}  // namespace ferulo::ui

/*
 * Connects the docked favorite pane to the program's commands, settings and saved layout, and
 * decides when its pages load. Everything that needs those pages goes through whenLoaded(), which
 * starts the one load on first demand and holds callers back until a document has completed. The
 * load itself waits for the generated pages and then for the first tab. While the pages run, the
 * height of their frames is read back, and the destructor writes it into the index page for the
 * next start.
 */
#include "ui/panes/favorite_window.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/app/app_settings.h"
#include "core/panes/favorite_window_pages.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/history_page.h"
#include "core/panes/page_run.h"
#include "core/panes/page_sources.h"
#include "ui/app/qt_text.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/favorite_bar.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/favorite_pages.h"
#include "ui/panes/pane_auto_hide.h"
#include "ui/panes/pane_gripper.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr int kFavoriteWindow = 32816;
constexpr int kStripButton = 36425;
constexpr int kAutoHide = 36407;
constexpr int kRebuildFavorites = 32860;
constexpr int kRebuildHistory = 36026;
// The first tab's page has the machine to itself for this long at most; a window started
// without a page shows the pane after it.
constexpr int kLoadAfterFirstPageMs = 1500;

// When several framesets have a rows attribute the last one wins; null means that none has.
const QString kFrameRows = QStringLiteral(
    "(function(){var r=null;var s=document.getElementsByTagName('frameset');"
    "for(var i=0;i<s.length;i++){var v=s[i].getAttribute('rows');if(v!==null)r=v;}"
    "return r;})()");
}  // namespace

FavoriteWindow::FavoriteWindow(const FeatureContext& context, FavoritePageBuilder& pages)
    : QObject(&context.window), context_(context), pages_(pages) {
    CMainFrame& window = context.window;
    app::AppSettings& settings = context.settings;
    bar_ = new CFavoriteBar(context, &window);
    window.placePane(bar_, window.storedLayout().favoritePane);
    // The counterpart of placePane() above: the pane's place is written into the layout whenever
    // the window saves it.
    connect(&window, &CMainFrame::layoutSaving, this, [this](app::WindowLayout& layout) {
        context_.window.storePane(bar_, layout.favoritePane);
    });

    // Listening starts here, before any load is asked for, so a first page that finishes early is
    // remembered in firstPageShown_.
    connect(
        &context.tabs, &TabHost::tabLoadingFinished, this, [this] { firstPageShown_ = true; },
        Qt::SingleShotConnection);

    CommandHost& commands = context.commands;
    QAction* toggleAction = commands.add(kFavoriteWindow, QStringLiteral("Favoriteウインドウ(&H)"),
                                         Keys({"Ctrl+Shift+F", "F1"}), [this] { toggle(); });
    toggleAction->setCheckable(true);
    CDlgFavorite* dialog = bar_->dialog();
    autoHide_ = new PaneAutoHide(
        context, bar_, bar_->gripper(),
        {kStripButton, kAutoHide, QStringLiteral("Favoliteを自動的に隠す(&D)"),
         context.profileDir + QStringLiteral("/Res/favhv.bmp")},
        {settings.bFavViewAutoHide, settings.iFavViewAutoDelay, settings.iFavViewAutoSence},
        [dialog] { dialog->setFocus(); });
    // Records the closing in the settings, which are read below to decide whether the pane starts
    // visible.
    connect(bar_->gripper()->closeButton(), &QAbstractButton::clicked, this,
            [this] { context_.settings.bFavView = 0; });
    // A pane that auto-hide keeps hidden is left alone; showing it here would undo that state.
    if (!autoHide_->isHidden())
        bar_->setVisible(settings.bFavView != 0);
    toggleAction->setChecked(!bar_->isHidden());
    // Heard only from here on: the pane's pages load when it is first really shown.
    connect(bar_, &QDockWidget::visibilityChanged, this, [this, toggleAction](bool visible) {
        // Uses isHidden() rather than `visible`: a dock lying behind another tab reports false
        // although it is still open, and the menu item should stay checked.
        toggleAction->setChecked(!bar_->isHidden());
        if (visible)
            whenLoaded({});
    });
    // The pane may have become visible before the connection above existed, so its load is asked
    // for here.
    if (!bar_->isHidden())
        whenLoaded({});

    // Registered before any engine exists; callPageFunction() waits for the pages, so an early
    // command is not lost.
    for (int id : panes::PaneFunctionCommands())
        commands.add(id, QString(), [this, id] { callPageFunction(id); });
    commands.add(
        kRebuildFavorites, QStringLiteral("お気に入り再読込(&A)"), Keys({"Ctrl+Alt+R"}), [this] {
            pages_.rebuildFavorites([this] {
                showRebuiltPages(panes::kShowBookmarkCommand,
                                 {QtText(panes::kBookmarkPage), QtText(panes::kBookAllOpenPage)});
            });
        });
    commands.add(
        kRebuildHistory, QStringLiteral("IE履歴の再読込(&B)"), Keys({"Ctrl+Alt+H"}), [this] {
            pages_.rebuildHistory([this] {
                showRebuiltPages(panes::kShowHistoryCommand, {QtText(panes::kHistoryPage)});
            });
        });
}

// Empty rows mean that no frame layout was read, for instance because the pane never loaded; the
// index page on disk then stays unchanged.
FavoriteWindow::~FavoriteWindow() {
    if (frameRows_.isEmpty())
        return;
    panes::WritePage(panes::FavoritePagePath(context_.profileDir.toStdString(), panes::kIndexPage),
                     panes::IndexPageText(frameRows_.toStdString()));
}

// togglePane() reports the resulting state, and both the setting and the menu check follow it.
void FavoriteWindow::toggle() {
    const bool shown = autoHide_->togglePane();
    context_.settings.bFavView = shown ? 1 : 0;
    context_.commands.action(kFavoriteWindow)->setChecked(shown);
}

// Callbacks asked for before the load are kept as one-shot connections and run in the order they
// were added; later ones run at once. An empty `then` only triggers the load. Since loadAsked_ is
// set on the first call, further calls do not load the pages twice.
void FavoriteWindow::whenLoaded(std::function<void()> then) {
    if (loaded_) {
        if (then)
            then();
        return;
    }
    if (then)
        connect(this, &FavoriteWindow::loaded, this, std::move(then), Qt::SingleShotConnection);
    if (loadAsked_)
        return;
    loadAsked_ = true;
    pages_.whenReady([this] {
        // The pane's pages wait for the first tab's page rather than compete with it.
        if (firstPageShown_) {
            load();
            return;
        }
        // Shared by the timer and the signal so that only the first of them loads. A tab finishing
        // at 900 ms loads the pane then, and the timer at 1500 ms finds the flag set.
        auto started = std::make_shared<bool>(false);
        auto go = [this, started] {
            if (*started)
                return;
            *started = true;
            load();
        };
        QTimer::singleShot(kLoadAfterFirstPageMs, this, [this, go] {
            // With no tab, or an idle one, no finishing signal may come, so the timer starts the
            // load. If the tab is still busy, the signal connected below does it.
            CFeruloView* view = context_.tabs.activeView();
            if (!view || !view->engine()->Busy())
                go();
        });
        connect(&context_.tabs, &TabHost::tabLoadingFinished, this, go, Qt::SingleShotConnection);
    });
}

// Reached once, through whenLoaded(), and creates the engine. The connection is made before the
// page is requested so that its completion is not missed. Later completions only read the frame
// rows again; loaded() is emitted once.
void FavoriteWindow::load() {
    FavoritePageEngine* page = bar_->dialog()->page();
    connect(page->engine(), &BrowserEngine::documentComplete, this, [this](const QString&, bool) {
        readFrameRows();
        if (!loaded_) {
            loaded_ = true;
            emit loaded();
        }
    });
    page->load(QUrl::fromLocalFile(page->favoriteFolder() + QtText(panes::kIndexPage)));
}

void FavoriteWindow::callPageFunction(int commandId) {
    const char* function = panes::PaneFunctionForCommand(commandId);
    if (!function)
        return;
    const QString name = QString::fromLatin1(function);
    whenLoaded([this, name] { bar_->dialog()->page()->callSelectorFunction(name); });
}

// Also works while the pane is hidden, since whenLoaded() starts the load if needed. The reload is
// requested first, then the page function of `commandId` is called.
void FavoriteWindow::showRebuiltPages(int commandId, const QStringList& pages) {
    whenLoaded([this, pages] { bar_->dialog()->page()->reloadPagesShowing(pages); });
    callPageFunction(commandId);
}

void FavoriteWindow::readFrameRows() {
    QPointer<FavoriteWindow> self(this);
    // The answer comes later and may outlive this object, hence the guarded pointer. A result that
    // is not a string clears the stored rows, so the destructor writes nothing.
    bar_->dialog()->page()->engine()->RunProgramScript(kFrameRows, [self](const QVariant& rows) {
        if (self)
            self->frameRows_ = rows.typeId() == QMetaType::QString ? rows.toString() : QString();
    });
}

}  // namespace ferulo::ui

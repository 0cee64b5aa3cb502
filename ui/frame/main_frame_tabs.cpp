// The main window's side of the tabs: making and closing them in the tab set's order, the
// Document window that shows that order, and the commands that act on tabs.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/app_settings.h"
#include "core/app/startup.h"
#include "core/app/window_layout.h"
#include "core/frame/tab_activation.h"
#include "core/frame/tab_strip_rules.h"
#include "core/tab/navigation_policy.h"
#include "core/tab/tab_rules.h"
#include "core/text/text_utils.h"
#include "ui/app/animation_player.h"
#include "ui/frame/clipboard_url.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mdi_tab_strip.h"
#include "ui/panes/dlg_closed_document.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/engine_window.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

namespace {
// Picture numbers for a row of the Document window: loading while a load runs, then one of the
// other two when it finishes, depending on whether the tab is the active one at that moment.
constexpr int kPictureLoading = 1;
constexpr int kPictureLoadedBehind = 2;
constexpr int kPictureActive = 4;
}  // namespace

// A tab's id is the address of its view's TabState. This lets a state pointer coming from the
// Document window be cast straight back to an id, but it also means an id is good only as long as
// the view lives and keeps its state at the same address.
frame::TabId CMainFrame::idOf(const CFeruloView* view) {
    return reinterpret_cast<frame::TabId>(&view->state());
}

// Gives null for an id that is no longer registered, which the callers use as their check.
CChildFrame* CMainFrame::frameOf(frame::TabId id) const {
    return frames_.value(id);
}

// Returns a separate list in the order of tabSet_, not in the stacking order of the MDI area.
// Callers may therefore close tabs while they walk it.
QList<CChildFrame*> CMainFrame::tabs() const {
    QList<CChildFrame*> list;
    for (frame::TabId id : tabSet_.ids())
        list.append(frames_.value(id));
    return list;
}

// Being the current subwindow is not enough: the frame must also still be in frames_. A frame that
// unregisterTab has already removed is thus not reported as active, even if the MDI area still
// holds it.
CChildFrame* CMainFrame::activeTab() const {
    auto* frame = qobject_cast<CChildFrame*>(mdi_->currentSubWindow());
    return frame && frame->view() && frames_.contains(idOf(frame->view())) ? frame : nullptr;
}

CFeruloView* CMainFrame::activeView() const {
    CChildFrame* tab = activeTab();
    return tab ? tab->view() : nullptr;
}

// A tab without a view still adds an empty string, so that position i in the list stays position i
// in tabSet_. The strip's duplicate handler depends on that.
QStringList CMainFrame::tabUrls() const {
    QStringList urls;
    for (CChildFrame* tab : tabs())
        urls.append(tab->view() ? QString::fromStdString(tab->view()->state().url) : QString());
    return urls;
}

void CMainFrame::closeAllTabs() {
    // Closing a tab runs unregisterTab, which shrinks tabSet_; the loop is unaffected because it
    // walks the copy from tabs().
    for (CChildFrame* tab : tabs())
        tab->close();
}

// Navigates only after makeTab has registered the tab and connected its signals, so the start of
// the load is already seen by the handlers. The result is null when the tab was refused.
CChildFrame* CMainFrame::OpenUrlInNewTab(const QString& url, int openSource) {
    CChildFrame* frame = makeTab(openSource);
    if (frame)
        frame->view()->navigate(url);
    return frame;
}

// Makes a tab in a fixed order: register, connect, add to the MDI area, show, then insert in the
// strip. Callers must expect null, which comes back while the window is closing or when
// registerTab refuses.
CChildFrame* CMainFrame::makeTab(int openSource) {
    if (closing_)
        return nullptr;
    // Taken before the new frame joins the MDI area, since showFirstTime needs it to give the
    // focus back when the tab opens behind.
    QMdiSubWindow* previous = mdi_->currentSubWindow();
    auto* frame = new CChildFrame(tabEnvironment_, activeView());
    frame->openSource = openSource;
    // Registration comes before attachFrame, so a refused frame can be deleted without any of this
    // window's handlers having been connected to it.
    if (!registerTab(frame)) {
        delete frame;  // refused by the tab limit or a popup rule: it never shows
        return nullptr;
    }
    attachFrame(frame);
    mdi_->addSubWindow(frame);
    showFirstTime(frame, previous);
    if (tabStrip_) {
        // The index is asked from tabSet_ because TabAppendPos decides where the tab goes, which
        // need not be the end. The current entry is set after the insertion, so that its index
        // refers to a strip that already holds the new tab; -1 stands for no selection.
        const int index = tabSet_.indexOf(idOf(frame->view()));
        tabStrip_->insertTab(index, frame->windowTitle());
        const std::optional<int> selected = tabSet_.selected();
        tabStrip_->setCurrent(selected ? *selected : -1);
    }
    emit tabCountChanged(tabSet_.size());
    return frame;
}

// Decides whether a tab may exist and, if so, enters it in tabSet_, frames_ and the Document
// window. Both refusals come before the first of these changes, so a false result leaves nothing
// to undo. The limit is tested against the count without the new tab.
bool CMainFrame::registerTab(CChildFrame* frame) {
    CFeruloView* view = frame->view();
    if (frame::TabSet::LimitReached(settings_.bWindowMaxCnt == 1, settings_.iWindowMaxCnt,
                                    tabSet_.size())) {
        return false;
    }
    const tab::TabState& state = view->state();
    if (popupRules_.matchesUrl(state.url) || popupRules_.matchesTitle(state.title)) {
        view->setClosedByRule(true);
        return false;
    }
    view->setClosedByRule(false);
    const frame::TabId id = idOf(view);
    // The position that insert returns is used for both the list number and the Document window
    // row, which keeps the two in line with tabSet_.
    const int index = tabSet_.insert(id, settings_.TabAppendPos);
    view->setListNumber(tabSet_.rows()[index].number);
    frames_.insert(id, frame);
    // The Document window knows the row by the address of the state, so unregisterTab has to
    // remove the row while the view still exists.
    documentPage_->addRow(&view->state(), index);
    documentPage_->refreshRow(&view->state());
    return true;
}

// Showing the frame can make it the current one, so a tab meant to open behind is shown first and
// the previous window is then made active again. With no previous window the new tab simply stays
// in front.
void CMainFrame::showFirstTime(CChildFrame* frame, QMdiSubWindow* previous) {
    // The tab is already registered here, so the count includes it: the first tab is judged with a
    // size of 1.
    const bool activate = frame::ShouldActivateNewTab(frame->openSource, tabSet_.size(), settings_);
    frame->showMaximized();
    if (!activate && previous)
        mdi_->setActiveSubWindow(previous);
    // The source has done its work once the activation is decided. Values up to kOpenWheelClick
    // are then reduced to kOpenLink, while higher ones are kept; doing this earlier would change
    // the decision above.
    if (frame->openSource <= frame::kOpenWheelClick)
        frame->openSource = frame::kOpenLink;
}

// Connects the tab's signals to the window's panes, status bar and commands. The handlers keep the
// frame and the state address as raw pointers, which works because the signals come from that same
// frame, its view or its engine.
void CMainFrame::attachFrame(CChildFrame* frame) {
    CFeruloView* view = frame->view();
    const tab::TabState* state = &view->state();
    connect(view, &CFeruloView::stateChanged, this, [this, frame, state] {
        // The rules are tested again on each change, since the title or URL that matches may
        // arrive long after the tab was registered. A tab about to close needs no further refresh.
        if (closeIfBlocked(frame))
            return;
        documentPage_->refreshRow(state);
        if (tabStrip_)
            tabStrip_->setTitle(tabSet_.indexOf(reinterpret_cast<frame::TabId>(state)),
                                frame->windowTitle());
        if (frame == activeTab()) {
            showActiveUrl();
            updateCommandStates();
        }
    });
    connect(view, &CFeruloView::loadingStarted, this, [this, frame, state] {
        if (!closeIfBlocked(frame))
            documentPage_->setPicture(state, kPictureLoading);
        // Entered even when the tab is about to be closed by a rule. The entry goes away again in
        // loadingFinished or in unregisterTab, whichever comes first.
        loadingTabs_.insert(state);
        updateAnimation();
    });
    connect(view, &CFeruloView::loadingFinished, this, [this, frame, state] {
        // Must precede the rule check: if the early return came first, the entry would remain and
        // keep the animation running until the tab is unregistered.
        loadingTabs_.remove(state);
        updateAnimation();
        if (closeIfBlocked(frame))
            return;
        documentPage_->setPicture(state,
                                  frame == activeTab() ? kPictureActive : kPictureLoadedBehind);
        updateCommandStates();
    });
    connect(view, &CFeruloView::pageLoaded, this, &CMainFrame::pageLoaded);
    connect(view, &CFeruloView::newWindowRequested, this, &CMainFrame::adoptNewWindow);
    connect(view->engine(), &BrowserEngine::commandStateChange, this, [this, frame] {
        // The commands describe the page in front, so a change in a background tab is ignored
        // here.
        if (frame == activeTab())
            updateCommandStates();
    });
    connect(frame, &CChildFrame::closing, this, &CMainFrame::unregisterTab);
    connect(view, &CFeruloView::closeByRuleRequested, this, [this, frame] {
        // The mark has to be set before close(), because unregisterTab passes it to tabSet_ when
        // the next tab is chosen.
        frame->view()->setClosedByRule(true);
        frame->close();
    });
    connect(view, &CFeruloView::openInNewTabRequested, this,
            [this](const QString& url, int source) { OpenUrlInNewTab(url, source); });
    connect(view, &CFeruloView::statusTextChanged, this, [this, frame](const QString& text) {
        // Text from background tabs is dropped, so it cannot overwrite what the active page shows.
        if (frame != activeTab())
            return;
        // With bStatusBar_URL_Only only URLs reach the status bar.
        if (settings_.bStatusBar_URL_Only == 0 || text::IsKnownSchemeUrl(text.toStdString())) {
            statusBar()->showMessage(text);
        } else {
            statusBar()->clearMessage();
        }
    });
    connect(view, &CFeruloView::selectionMenuRequested, this, &CMainFrame::showSelectionMenu);
}

// Undoes registerTab and makeTab for a closing frame, which must still have its view, because the
// id and the row key are taken from it. A frame that was already removed is ignored, so a second
// closing signal does no harm.
void CMainFrame::unregisterTab(CChildFrame* frame) {
    if (!frame->view())
        return;
    const frame::TabId id = idOf(frame->view());
    if (!frames_.contains(id))
        return;
    if (lastActiveView_ == frame->view())
        lastActiveView_ = nullptr;
    // Read before the removal, since afterwards tabSet_ no longer knows the id and the strip entry
    // could not be found.
    const int stripIndex = tabSet_.indexOf(id);
    // Removal also names the tab to show next, chosen from TabClosePos and from whether a rule
    // closed this one. While the whole window is closing, that answer is not used.
    const std::optional<frame::TabId> next =
        tabSet_.remove(id, settings_.TabClosePos, frame->view()->state().closedByRule != 0);
    if (next && !closing_)
        activateTab(*next);
    frames_.remove(id);
    const tab::TabState& state = frame->view()->state();
    documentPage_->removeRow(&state);
    if (tabStrip_ && stripIndex >= 0 && !closing_) {
        // Until this call the strip has one entry more than tabSet_. When the first of A, B and C
        // closes, B is already 0 in tabSet_ but still 1 in the strip, so the current entry is set
        // only after the removal.
        tabStrip_->removeTab(stripIndex);
        const std::optional<int> selected = tabSet_.selected();
        tabStrip_->setCurrent(selected ? *selected : -1);
    }
    // A tab closed in the middle of a load may send no loadingFinished that reaches this set, so
    // it is taken out here and the animation is checked again.
    loadingTabs_.remove(&state);
    updateAnimation();
    // Tabs the popup blocker removed never enter the closed-document history.
    if (!popupRules_.matchesUrl(state.url) && !popupRules_.matchesTitle(state.title))
        closedPage_->recordClosedTab(QString::fromStdString(state.title),
                                     QString::fromStdString(state.url));
    if (closing_)
        return;
    // Queued so that it runs after the close has returned to the event loop, when activeTab() can
    // report the window now in front. The count is read at that time: closing three of five tabs
    // without an event loop turn in between reports 2 three times.
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateCommandStates();
            showActiveUrl();
            emit tabCountChanged(tabSet_.size());
        },
        Qt::QueuedConnection);
}

// Carries the MDI area's choice over to tabSet_, the Document window and the strip. It activates
// nothing itself, and it ignores frames that are not registered, because they have no row or index
// to select.
void CMainFrame::tabActivated(CChildFrame* frame) {
    if (!frame || !frame->view() || !frames_.contains(idOf(frame->view())))
        return;
    tabSet_.select(idOf(frame->view()));
    documentPage_->selectRow(&frame->view()->state());
    if (tabStrip_)
        tabStrip_->setCurrent(tabSet_.indexOf(idOf(frame->view())));
    lastActiveView_ = frame->view();
}

// Asks only the MDI area to switch; recording the selection is left to tabActivated. An id without
// a frame is ignored.
void CMainFrame::activateTab(frame::TabId id) {
    if (CChildFrame* frame = frameOf(id))
        mdi_->setActiveSubWindow(frame);
}

void CMainFrame::closeTabs(const std::vector<frame::TabId>& ids) {
    // Each id is looked up again just before its close, as a tab in the list may have gone since
    // the list was made. Ids do not shift when other tabs close, which positions would.
    for (frame::TabId id : ids) {
        if (CChildFrame* frame = frameOf(id))
            frame->close();
    }
}

// Settles what becomes of a page's request for a new window. Where the request is adopted, openIn
// hands it to an engine; the branches that return without it open nothing for the request itself.
void CMainFrame::adoptNewWindow(NewWindowRequest& request) {
    const std::string url = request.url().toString().toStdString();
    // A wheel click on a link arrives as a request for a background tab.
    if (request.destination() == NewWindowRequest::Destination::BackgroundTab &&
        request.userInitiated()) {
        // The wheel click opens the address as an ordinary new tab instead of adopting the
        // request, with kOpenWheelClick as source so that showFirstTime can decide whether it
        // comes to the front. With another value in the setting, no tab is made.
        if (settings_.bOpenNewWindowWC == 1)
            OpenUrlInNewTab(request.url().toString(), frame::kOpenWheelClick);
        return;
    }
    switch (tab::DecideNewWindow(url, request.userInitiated(), settings_, popupRules_)) {
        case tab::NewWindowDecision::Refuse:
            return;
        case tab::NewWindowDecision::EngineWindow: {
            auto* window = new EngineWindow;
            request.openIn(window->engine());
            window->show();
            return;
        }
        case tab::NewWindowDecision::OpenTab:
            // makeTab can refuse because of the tab limit or a rule, and then the request is not
            // adopted.
            if (CChildFrame* frame = makeTab(frame::kOpenLink))
                request.openIn(frame->view()->engine());
            return;
        case tab::NewWindowDecision::OpenTabBehindAndClose:
            // Not right after a click: shown behind and closed again at once.
            if (CChildFrame* frame = makeTab(frame::kOpenRefusedPopup)) {
                request.openIn(frame->view()->engine());
                // The zero timer lets the request be adopted before the tab is stopped and closed
                // in a later event loop turn. The guarded pointer turns null if the frame is
                // destroyed before then.
                QPointer<CChildFrame> guard(frame);
                QTimer::singleShot(0, this, [guard] {
                    if (guard) {
                        guard->view()->engine()->Stop();
                        guard->close();
                    }
                });
            }
            return;
    }
}

// Returns true when a rule matches the tab's URL or title and its close is scheduled, which tells
// the signal handlers to stop updating it. While the window itself is closing it returns false, as
// the tabs are going away anyway.
bool CMainFrame::closeIfBlocked(CChildFrame* frame) {
    CFeruloView* view = frame->view();
    if (!view || closing_)
        return false;
    const tab::TabState& state = view->state();
    if (!popupRules_.matchesUrl(state.url) && !popupRules_.matchesTitle(state.title))
        return false;
    view->setClosedByRule(true);
    QPointer<CChildFrame> guard(frame);
    // The close is put off because this is called from the view's own signal handlers, and closing
    // there could destroy the sender in the middle of its signal. Several signals may schedule
    // several closes; once the frame is destroyed, the guard makes the later ones do nothing.
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->close();
    });
    return true;
}

// Creates the Document window with its two pages, puts it back where the stored layout says and
// connects it. It must run before the first tab is registered, because registerTab and
// unregisterTab use documentPage_ and closedPage_ without a null check.
void CMainFrame::createDocumentBar() {
    documentBar_ = new CDocumentBar(profileDir_, settings_, this);
    documentPage_ = documentBar_->documentPage();
    closedPage_ = new CDlgClosedDocument(profileDir_, documentBar_);
    documentBar_->addPage(closedPage_, QStringLiteral("閉じたﾄﾞｷｭﾒﾝﾄ履歴"));
    connect(closedPage_, &CDlgClosedDocument::reopenRequested, this,
            &CMainFrame::reopenClosedDocument);
    const app::PaneLayout& pane = storedLayout_.documentPane;
    static constexpr Qt::DockWidgetArea kAreas[] = {Qt::TopDockWidgetArea, Qt::LeftDockWidgetArea,
                                                    Qt::RightDockWidgetArea,
                                                    Qt::BottomDockWidgetArea};
    const bool floating = pane.DocPos == app::kDockFloating;
    // DocPos indexes kAreas, so 2 means the right side. A value outside 0 to 3 falls back to the
    // bottom, which keeps the array access in range.
    const Qt::DockWidgetArea area =
        pane.DocPos >= 0 && pane.DocPos < 4 ? kAreas[pane.DocPos] : Qt::BottomDockWidgetArea;
    addDockWidget(area, documentBar_);
    if (floating) {
        // The window is docked first and floated afterwards, so it already belongs to a dock area
        // of the main window when the stored float position is applied.
        documentBar_->setFloating(true);
        documentBar_->setGeometry(pane.sizeFloatX, pane.sizeFloatY, pane.sizeFloatCX,
                                  pane.sizeFloatCY);
    } else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
        // Docks at the sides take their stored width, and those at the top or bottom their stored
        // height.
        resizeDocks({documentBar_}, {pane.sizeVertCX}, Qt::Horizontal);
    } else {
        resizeDocks({documentBar_}, {pane.sizeHorzCY}, Qt::Vertical);
    }
    // Set before visibilityChanged is connected further down, so restoring the stored state does
    // not write back into the setting.
    documentBar_->setVisible(settings_.bDocView != 0);
    connect(documentPage_, &CDlgDocument::rowActivated, this, [this](const tab::TabState* state) {
        activateTab(reinterpret_cast<frame::TabId>(state));
    });
    connect(documentPage_, &CDlgDocument::rowsReordered, this, [this] {
        const std::vector<frame::TabId> ids = tabSet_.ids();
        // Lists the old positions in the new row order: if the rows A, B, C now read C, A, B, the
        // result is 2, 0, 1.
        std::vector<int> order;
        for (const tab::TabState* state : documentPage_->rowOrder()) {
            const int index = tabSet_.indexOf(reinterpret_cast<frame::TabId>(state));
            if (index >= 0)
                order.push_back(index);
        }
        // Reordering needs each tab exactly once, so a list that lost a row to the lookup above is
        // not applied. The strip is rebuilt from tabSet_ in either case.
        if (static_cast<int>(order.size()) == tabSet_.size())
            tabSet_.reorder(order);
        syncTabStrip();
    });
    connect(documentPage_, &CDlgDocument::closeRequested, this, [this](const tab::TabState* state) {
        closeTabs({reinterpret_cast<frame::TabId>(state)});
    });
    connect(documentPage_, &CDlgDocument::reloadActiveRequested, this,
            [this] { onPageCommand([](CFeruloView* view) { view->engine()->Refresh(); }); });
    connect(documentPage_, &CDlgDocument::contextMenuRequested, this,
            [this](const tab::TabState* state, const QPoint& pos) {
                // The tab is activated first because commands made with onTabCommand act on the
                // active tab, not on the row that was clicked.
                activateTab(reinterpret_cast<frame::TabId>(state));
                showTabMenu(pos);
            });
    connect(documentBar_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The dock also becomes invisible when the main window is hidden or closed. Those changes
        // must not be stored as the user's choice, hence both conditions.
        if (!closing_ && isVisible())
            settings_.bDocView = visible ? 1 : 0;
        // The command may not be registered yet when this signal arrives.
        if (QAction* toggle = command(cmd::kDocumentWindow))
            toggle->setChecked(documentBar_->isVisible());
    });
}

// Loads into the active tab only when the setting is 0 and there is such a tab; otherwise a new
// one is opened.
void CMainFrame::reopenClosedDocument(const QString& url) {
    CFeruloView* view = activeView();
    if (settings_.bOpenNewTab_DocHistory != 0 || !view) {
        OpenUrlInNewTab(url, frame::kOpenClosedHistory);
    } else {
        view->navigate(url);
    }
}

// Common entry for commands that need a tab: without an active one nothing runs, so handlers can
// use both pointers unchecked. The action runs before this returns, which is why callers may
// capture locals by reference.
void CMainFrame::onTabCommand(const std::function<void(CChildFrame*, CFeruloView*)>& action) {
    CChildFrame* frame = activeTab();
    if (frame && frame->view())
        action(frame, frame->view());
}

// Turns a command into an address and opens it. Any command not listed gives the home marker,
// while kNewThisPage opens nothing when there is no active tab.
void CMainFrame::openNewPage(int command) {
    QString url;
    switch (command) {
        case cmd::kNewBlank:
            url = QStringLiteral("about:blank");
            break;
        case cmd::kNewFromClipboard:
            url = ReadClipboardUrl();
            break;
        case cmd::kNewThisPage:
            if (!activeView())
                return;
            url = QString::fromStdString(activeView()->state().url);
            break;
        default:
            url = QString::fromUtf8(app::HOME_MARKER);
            break;
    }
    OpenUrlInNewTab(url, frame::kOpenLink);
}

void CMainFrame::setAutoReloadChoice(int command) {
    onTabCommand([&](CChildFrame* frame, CFeruloView* view) {
        // The choice is kept on the frame, so each tab has its own, including the choice of no
        // reload.
        frame->reloadMenuChoice = command;
        if (command == cmd::kReloadNone) {
            view->stopAutoReload();
            return;
        }
        // The interval is set before the timer starts, so that the reload begins with the chosen
        // one. When the command yields no interval, the view keeps the one it had.
        if (auto seconds = tab::ReloadIntervalFor(command, settings_.iReload))
            view->setReloadInterval(*seconds);
        view->startAutoReload();
    });
}

// Shares the viewport equally in tab order: Qt::Vertical stacks the tabs from top to bottom, the
// other direction sets them side by side. Division drops the remainder, so a height of 1000 with
// three tabs gives 333 each at 0, 333 and 666, and one pixel stays free.
void CMainFrame::arrangeTiles(Qt::Orientation orientation) {
    const QList<CChildFrame*> list = tabs();
    if (list.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        CChildFrame* frame = list[i];
        // New tabs are shown maximized, and a maximized window would not keep the geometry set
        // below.
        frame->showNormal();
        if (orientation == Qt::Vertical) {
            const int h = area.height() / n;
            frame->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            frame->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void CMainFrame::createTabCommands() {
    using namespace cmd;
    // Registers a command that needs an active tab, by wrapping its handler in onTabCommand.
    // Commands that must also work without a tab call addCommand directly.
    auto tabCommand = [this](int id, const QString& text, const QList<QKeySequence>& keys,
                             std::function<void(CChildFrame*, CFeruloView*)> handler) {
        QAction* action =
            addCommand(id, text, QKeySequence(), [this, handler] { onTabCommand(handler); });
        // addCommand takes one key sequence, while some commands here have up to three, so the
        // list is set afterwards.
        action->setShortcuts(keys);
        return action;
    };
    auto key = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };

    QAction* autoReload = tabCommand(kAutoReload, QStringLiteral("自動再読込"), {key("F10")},
                                     [](CChildFrame* frame, CFeruloView* view) {
                                         // Decides by the view's own flag and not by the check
                                         // mark, because the window has one action for this
                                         // command while the state belongs to each tab.
                                         if (view->state().autoReload) {
                                             view->stopAutoReload();
                                             frame->reloadMenuChoice = cmd::kReloadNone;
                                         } else {
                                             view->startAutoReload();
                                             frame->reloadMenuChoice = cmd::kReloadUser;
                                         }
                                     });
    autoReload->setCheckable(true);
    static const char* const kReloadTexts[] = {
        "自動再読込なし(&A)",   "15秒(&B)", "30秒(&C)", "1分(&D)", "2分(&E)", "3分(&F)", "5分(&G)",
        "%1分 ユーザー設定(&H)"};
    auto* reloadGroup = new QActionGroup(this);
    // Labels are picked by offset, so the ids from kReloadNone to kReloadUser must be consecutive
    // and match the eight texts. The last text takes its number from iReload: a value of 10 reads
    // "10分 ユーザー設定(&H)".
    for (int id = kReloadNone; id <= kReloadUser; ++id) {
        QString text = QString::fromUtf8(kReloadTexts[id - kReloadNone]);
        if (id == kReloadUser)
            text = text.arg(settings_.iReload);
        QAction* action =
            addCommand(id, text, QKeySequence(), [this, id] { setAutoReloadChoice(id); });
        action->setCheckable(true);
        reloadGroup->addAction(action);
    }

    tabCommand(
        kNavigateLock, QStringLiteral("ナビゲートロック(&J)"), {key("F12")},
        [](CChildFrame*, CFeruloView* view) { view->setNavigateLock(!view->state().navigateLock); })
        ->setCheckable(true);
    tabCommand(kDomainLock, QStringLiteral("ドメインロック(&K)"), {key("F11")},
               [](CChildFrame*, CFeruloView* view) { view->toggleDomainLock(); })
        ->setCheckable(true);

    tabCommand(kTextSizeStep, QStringLiteral("フォントサイズの変更"), {},
               [](CChildFrame*, CFeruloView* view) {
                   view->setTextSizeCommand(tab::NextTextSizeCommand(view->textSizeCommand()));
               });
    static const char* const kSizeTexts[] = {"最大(&A)", "大(&B)", "中(&C)", "小(&D)", "最小(&E)"};
    static const char* const kSizeKeys[] = {"Ctrl+Alt+1", "Ctrl+Alt+2", "Ctrl+Alt+3", "Ctrl+Alt+4",
                                            "Ctrl+Alt+5"};
    auto* sizeGroup = new QActionGroup(this);
    for (int id = kTextSizeLargest; id <= kTextSizeSmallest; ++id) {
        QAction* action =
            tabCommand(id, QString::fromUtf8(kSizeTexts[id - kTextSizeLargest]),
                       {key(kSizeKeys[kTextSizeSmallest - id])},
                       [id](CChildFrame*, CFeruloView* view) { view->setTextSizeCommand(id); });
        action->setCheckable(true);
        sizeGroup->addAction(action);
    }

    addCommand(kCascade, QStringLiteral("重ねて表示(&A)"), QKeySequence(),
               [this] { mdi_->cascadeSubWindows(); });
    // Tiles one above the other are made with Qt::Vertical, because arrangeTiles takes the
    // direction in which the tabs follow each other.
    addCommand(kTileHorizontally, QStringLiteral("上下に並べて表示(&B)"), QKeySequence(),
               [this] { arrangeTiles(Qt::Vertical); });
    addCommand(kTileVertically, QStringLiteral("左右に並べて表示(&C)"), QKeySequence(),
               [this] { arrangeTiles(Qt::Horizontal); });

    tabCommand(kCloseTab, QStringLiteral("ウインドウを閉じる(&K)"), {key("Ctrl+F4")},
               [](CChildFrame* frame, CFeruloView*) { frame->close(); });
    // allBut collects the ids before the first close, so the changes that unregisterTab makes to
    // tabSet_ do not disturb the loop in closeTabs.
    tabCommand(kCloseOthers, QStringLiteral("これ以外を閉じる(&F)"), {key("Ctrl+Shift+F4")},
               [this](CChildFrame*, CFeruloView* view) { closeTabs(tabSet_.allBut(idOf(view))); });
    addCommand(kCloseAll, QStringLiteral("全て閉じる(&I)"), key("F4"), [this] {
        if (tabSet_.size() == 0)
            return;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ferulo"),
                        QStringLiteral("全てのｳｲﾝﾄﾞｳを閉じますか？"),
                        QMessageBox::Yes | QMessageBox::No, this);
        // No is the default, so pressing Enter by habit keeps the tabs. After a Yes, allBut gets
        // no exception and names all of them.
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes)
            closeTabs(tabSet_.allBut(std::nullopt));
    });
    tabCommand(kCloseLeft, QStringLiteral("これより左を閉じる(&C)"), {},
               [this](CChildFrame*, CFeruloView* view) { closeTabs(tabSet_.leftOf(idOf(view))); });
    tabCommand(kCloseRight, QStringLiteral("これより右を閉じる(&D)"), {},
               [this](CChildFrame*, CFeruloView* view) { closeTabs(tabSet_.rightOf(idOf(view))); });

    tabCommand(kPreviousWindow, QStringLiteral("前のウインドウに切替る"),
               {key("Ctrl+Shift+Tab"), key("Ctrl+Shift+F6"), key("Ctrl+PgUp")},
               [this](CChildFrame*, CFeruloView* view) {
                   // The order is that of tabSet_, and bWindowChangeLoop decides whether the step
                   // may wrap round at the end. Without a resulting id the active tab stays.
                   if (auto id = tabSet_.previous(idOf(view), settings_.bWindowChangeLoop == 1))
                       activateTab(*id);
               });
    tabCommand(kNextWindow, QStringLiteral("次のウインドウに切替る"),
               {key("Ctrl+Tab"), key("Ctrl+F6"), key("Ctrl+PgDown")},
               [this](CChildFrame*, CFeruloView* view) {
                   if (auto id = tabSet_.next(idOf(view), settings_.bWindowChangeLoop == 1))
                       activateTab(*id);
               });

    addCommand(kNewBlank, QStringLiteral("空白(&C)"), key("Ctrl+Shift+B"),
               [this] { openNewPage(kNewBlank); });
    addCommand(kNewFromClipboard, QStringLiteral("クリップボードから開く(&B)"), key("Ctrl+Shift+V"),
               [this] { openNewPage(kNewFromClipboard); });
    addCommand(kNewThisPage, QStringLiteral("このページ(&A)"), QKeySequence(),
               [this] { openNewPage(kNewThisPage); });
    addCommand(kNewHome, QStringLiteral("ホーム(&A)"), key("Ctrl+Shift+H"),
               [this] { openNewPage(kNewHome); });
    addCommand(kNewPageByCtrlN, QStringLiteral("現在のページのコピー"), key("Ctrl+N"), [this] {
        int command = tab::NewPageCommandForCtrlN(settings_.CtrlN);
        // Without a tab there is no page to copy: the home page stands in.
        if (!activeView() && command == kNewThisPage)
            command = kNewHome;
        openNewPage(command);
    });

    tabCommand(kGoTo, QStringLiteral("移動(&C)..."), {key("Ctrl+L")},
               [this](CChildFrame*, CFeruloView* view) {
                   bool ok = false;
                   const QString text = QInputDialog::getText(
                       this, QStringLiteral("移動"), QStringLiteral("URL"), QLineEdit::Normal,
                       QString::fromStdString(view->state().url), &ok);
                   // Cancelling or entering only blanks leaves the page as it is. Trimming serves
                   // just this test; the text goes to navigate as typed.
                   if (ok && !text.trimmed().isEmpty())
                       view->navigate(text);
               });
    addCommand(kStopAll, QStringLiteral("全て中止(&F)"), QKeySequence(), [this] {
        for (CChildFrame* frame : tabs())
            frame->view()->engine()->Stop();
    });
    addCommand(kReloadAll, QStringLiteral("全て更新(&H)"), QKeySequence(), [this] {
        for (CChildFrame* frame : tabs())
            frame->view()->engine()->Refresh();
    });
    // Has no captures and is copied into both handlers below, since they outlive this method.
    auto copyText = [](const std::string& text) {
        // An empty text leaves the clipboard as it was.
        if (!text.empty())
            QApplication::clipboard()->setText(QString::fromStdString(text));
    };
    tabCommand(kCopyUrl, QStringLiteral("URLをコピー(&R)"), {},
               [copyText](CChildFrame*, CFeruloView* view) { copyText(view->state().url); });
    tabCommand(kCopyTitle, QStringLiteral("タイトルをコピー(&S)"), {},
               [copyText](CChildFrame*, CFeruloView* view) { copyText(view->state().title); });

    QAction* documentWindow = addCommand(kDocumentWindow, QStringLiteral("Documentウインドウ(&I)"),
                                         QKeySequence(), [this] {
                                             documentBar_->setVisible(!documentBar_->isVisible());
                                             settings_.bDocView = documentBar_->isVisible() ? 1 : 0;
                                         });
    documentWindow->setShortcuts({key("Ctrl+Shift+D"), key("Esc")});
    documentWindow->setCheckable(true);
}

}  // namespace ferulo::ui

namespace ferulo::ui {

// Puts the strip and the MDI area in one central widget and connects the strip's requests. The
// layout and the strip must both exist before placeTabStrip, which uses them without a check.
void CMainFrame::createTabStrip() {
    auto* central = new QWidget(this);
    centralLayout_ = new QVBoxLayout(central);
    centralLayout_->setContentsMargins(0, 0, 0, 0);
    centralLayout_->setSpacing(0);
    tabStrip_ = new MdiTabStrip(settings_, central);
    placeTabStrip();
    setCentralWidget(central);

    connect(tabStrip_, &MdiTabStrip::currentRequested, this, [this](int index) {
        // Strip positions equal positions in tabSet_, so the index can be turned into an id
        // directly once it is known to be in range.
        if (index >= 0 && index < tabSet_.size())
            activateTab(tabSet_.rows()[index].id);
    });
    connect(tabStrip_, &MdiTabStrip::moveRequested, this, [this](int from, int to) {
        if (from < 0 || from >= tabSet_.size() || to < 0 || to >= tabSet_.size())
            return;
        // The same move is applied to tabSet_, the Document window and the strip. Leaving one out
        // would make equal indexes mean different tabs.
        tabSet_.move(from, to);
        documentPage_->moveRow(from, to);
        tabStrip_->moveTab(from, to);
    });
    connect(tabStrip_, &MdiTabStrip::duplicateRequested, this, [this](int index) {
        const QStringList urls = tabUrls();
        // Only an address a browser can open is opened again.
        if (index >= 0 && index < urls.size() && text::IsKnownSchemeUrl(urls[index].toStdString()))
            OpenUrlInNewTab(urls[index], frame::kOpenLink);
    });
    connect(tabStrip_, &MdiTabStrip::tabMouseAction, this, &CMainFrame::runTabMouseAction);
    connect(tabStrip_, &MdiTabStrip::wheelStep, this, [this](int step) {
        onTabCommand([this, step](CChildFrame*, CFeruloView* view) {
            const bool wrap = settings_.bWindowChangeLoop == 1;
            // Only the sign of the step counts: -1 and -3 both go back by one tab, and anything
            // not negative goes forward by one.
            const auto id =
                step < 0 ? tabSet_.previous(idOf(view), wrap) : tabSet_.next(idOf(view), wrap);
            if (id)
                activateTab(*id);
        });
    });
}

// Runs while at least one tab is loading, so with two loads under way the end of the first does
// not stop it. The isPlaying checks keep a second load from starting it over.
void CMainFrame::updateAnimation() {
    const bool loading = !loadingTabs_.isEmpty();
    if (loading && !animation_->isPlaying()) {
        animation_->play();
    } else if (!loading && animation_->isPlaying()) {
        animation_->stop();
    }
}

// Takes both widgets out and adds them again in the wanted order, so it can also be called later
// to move the strip. On the first call neither is in the layout yet, and removing them has no
// effect.
void CMainFrame::placeTabStrip() {
    centralLayout_->removeWidget(tabStrip_);
    centralLayout_->removeWidget(mdi_);
    if (tabStrip_->atBottom()) {
        centralLayout_->addWidget(mdi_);
        centralLayout_->addWidget(tabStrip_);
    } else {
        centralLayout_->addWidget(tabStrip_);
        centralLayout_->addWidget(mdi_);
    }
}

// Rebuilds the strip from tabSet_ instead of moving single entries, which suits a reorder that can
// touch many tabs at once.
void CMainFrame::syncTabStrip() {
    if (!tabStrip_ || closing_)
        return;
    QStringList titles;
    for (CChildFrame* frame : tabs())
        titles.append(frame->windowTitle());
    const std::optional<int> selected = tabSet_.selected();
    tabStrip_->setTabs(titles, selected ? *selected : -1);
}

// Acts on the tab under the mouse, which need not be the active one, so the commands based on
// onTabCommand cannot be reused here. An index outside the current tabs is ignored.
void CMainFrame::runTabMouseAction(int index, int clickKind, const QPoint& globalPos) {
    if (index < 0 || index >= tabSet_.size())
        return;
    CChildFrame* frame = frameOf(tabSet_.rows()[index].id);
    if (!frame || !frame->view())
        return;
    CFeruloView* view = frame->view();
    switch (frame::TabMouseActionFor(settings_, clickKind)) {
        case frame::TabMouseAction::Nothing:
            break;
        case frame::TabMouseAction::PopupMenu:
            // The exception that does switch tabs: the menu's tab commands go to the active tab,
            // so the clicked one has to become active before the menu opens.
            activateTab(idOf(view));
            showTabMenu(globalPos);
            break;
        case frame::TabMouseAction::Reload:
            view->engine()->Refresh();
            break;
        case frame::TabMouseAction::NavigateLock:
            view->setNavigateLock(!view->state().navigateLock);
            break;
        case frame::TabMouseAction::AutoReload:
            // Follows the same rule as the F10 command, but for the clicked tab, and updates
            // reloadMenuChoice so that the frame's menu choice agrees with the view.
            if (view->state().autoReload) {
                view->stopAutoReload();
                frame->reloadMenuChoice = cmd::kReloadNone;
            } else {
                view->startAutoReload();
                frame->reloadMenuChoice = cmd::kReloadUser;
            }
            break;
        case frame::TabMouseAction::Close:
            frame->close();
            break;
        case frame::TabMouseAction::DomainLock:
            view->toggleDomainLock();
            break;
    }
}

}  // namespace ferulo::ui

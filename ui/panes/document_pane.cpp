/*
 * Connects the tab set with the page that lists the tabs, in both directions. Signals from TabHost
 * add, refresh, mark, move and remove rows, while the page's signals activate, close, reload or
 * reorder tabs. Rows and tabs are matched by the address of the tab's state. The pane's placement,
 * auto-hiding and menu command are set up here too, and its visibility is kept in bDocView.
 */
#include "ui/panes/document_pane.h"

#include <QAction>
#include <QHash>

#include "core/app/app_settings.h"
#include "core/frame/menu_data.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/panes/pane_auto_hide.h"
#include "ui/panes/pane_gripper.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr int kStripButton = 36426;
constexpr int kAutoHide = 36406;

// The address serves as the row's key, so a row is found only while the view keeps its state
// object in the same place.
const tab::TabState* RowOf(const CChildFrame* tab) {
    return &tab->view()->state();
}
}  // namespace

DocumentPane::DocumentPane(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CMainFrame& window = context.window;
    bar_ = new CDocumentBar(context.profileDir, context.settings, &window);
    page_ = bar_->documentPage();
    window.placePane(bar_, window.storedLayout().documentPane);
    app::AppSettings& settings = context.settings;
    autoHide_ = new PaneAutoHide(
        context, bar_, new PaneGripper(bar_),
        {kStripButton, kAutoHide, QStringLiteral("Documentを自動的に隠す(&E)"),
         context.profileDir + QStringLiteral("/Res/dochv.bmp")},
        {settings.bDocViewAutoHide, settings.iDocViewAutoDelay, settings.iDocViewAutoSence},
        [this] { page_->setFocus(); });
    // A pane that auto-hide has put away stays that way; the stored switch decides only for the
    // other case.
    if (!autoHide_->isHidden())
        bar_->setVisible(settings.bDocView != 0);
    connect(&window, &CMainFrame::layoutSaving, this, [this](app::WindowLayout& layout) {
        context_.window.storePane(bar_, layout.documentPane);
    });

    TabHost& tabs = context.tabs;
    // addRow starts the row with picture 0; the refresh then brings its state up to date.
    connect(&tabs, &TabHost::tabRegistered, this, [this](CChildFrame* tab, int index) {
        page_->addRow(RowOf(tab), index);
        page_->refreshRow(RowOf(tab));
    });
    connect(&tabs, &TabHost::tabStateChanged, this,
            [this](CChildFrame* tab) { page_->refreshRow(RowOf(tab)); });
    connect(&tabs, &TabHost::tabLoadingStarted, this, [this](CChildFrame* tab) {
        page_->setPicture(RowOf(tab), CDlgDocument::kPictureLoading);
    });
    // A finished load shows picture 4 for the active tab and 2 for one in the background.
    connect(&tabs, &TabHost::tabLoadingFinished, this, [this](CChildFrame* tab) {
        const bool active = tab == context_.tabs.activeTab();
        page_->setPicture(RowOf(tab),
                          active ? CDlgDocument::kPictureActive : CDlgDocument::kPictureLoaded);
    });
    connect(&tabs, &TabHost::tabLifecycleChanged, this, [this](CChildFrame* tab) {
        switch (tab->view()->lifecycle()) {
            case tab::Lifecycle::Discarded:
                page_->setPicture(RowOf(tab), CDlgDocument::kPictureNotLoaded);
                break;
            case tab::Lifecycle::Frozen:
                page_->setPicture(RowOf(tab), CDlgDocument::kPictureFrozen);
                break;
            case tab::Lifecycle::Active:
                // While the engine is busy the picture is left as it is; tabLoadingFinished sets
                // the final one. An idle tab that wakes from frozen gets 4 or 2 at once, as after
                // a load.
                if (!tab->view()->engine()->Busy())
                    page_->setPicture(RowOf(tab), tab == context_.tabs.activeTab()
                                                      ? CDlgDocument::kPictureActive
                                                      : CDlgDocument::kPictureLoaded);
                break;
        }
    });
    connect(&tabs, &TabHost::tabActivated, this,
            [this](CChildFrame* tab) { page_->selectRow(RowOf(tab)); });
    // RowOf goes through the tab's view, so the row is removed while the tab is closing and still
    // has one.
    connect(&tabs, &TabHost::tabClosing, this,
            [this](CChildFrame* tab) { page_->removeRow(RowOf(tab)); });
    connect(&tabs, &TabHost::tabMoved, page_, &CDlgDocument::moveRow);

    // Finds the tab behind a row by comparing state addresses, and gives null when no open tab
    // matches.
    auto tabOf = [this](const tab::TabState* row) {
        for (CChildFrame* tab : context_.tabs.tabs()) {
            if (RowOf(tab) == row)
                return tab;
        }
        return static_cast<CChildFrame*>(nullptr);
    };
    connect(page_, &CDlgDocument::rowActivated, this,
            [this, tabOf](const tab::TabState* row) { context_.tabs.activate(tabOf(row)); });
    connect(page_, &CDlgDocument::rowsReordered, this, &DocumentPane::reorderTabs);
    connect(page_, &CDlgDocument::closeRequested, this, [this, tabOf](const tab::TabState* row) {
        if (CChildFrame* tab = tabOf(row))
            context_.tabs.closeTabs({tab});
    });
    connect(page_, &CDlgDocument::reloadActiveRequested, this, [this] {
        if (CFeruloView* view = context_.tabs.activeView())
            view->engine()->Refresh();
    });
    // The tab under the pointer becomes the active one before the menu opens.
    connect(page_, &CDlgDocument::contextMenuRequested, this,
            [this, tabOf](const tab::TabState* row, const QPoint& pos) {
                context_.tabs.activate(tabOf(row));
                context_.commands.popupMenu(frame::kTabContextMenu, pos);
            });

    // The switch stores what togglePane reports, so bDocView follows the pane's state after the
    // toggle and not the action's check mark.
    QAction* toggle = context.commands.add(
        cmd::kDocumentWindow, QStringLiteral("Documentウインドウ(&I)"),
        Keys({"Ctrl+Shift+D", "Esc"}),
        [this] { context_.settings.bDocView = autoHide_->togglePane() ? 1 : 0; });
    toggle->setCheckable(true);
    // The pane also vanishes when the main window closes or is hidden. Such a change must not be
    // stored, or a pane that was open, with bDocView at 1, would be missing at the next start. The
    // check mark is updated in every case.
    connect(bar_, &QDockWidget::visibilityChanged, this, [this, toggle](bool visible) {
        // Hidden behind its strip it is still meant to be there.
        if (!context_.window.isClosing() && context_.window.isVisible() && !autoHide_->isHidden())
            context_.settings.bDocView = visible ? 1 : 0;
        toggle->setChecked(bar_->isVisible());
    });
}

int DocumentPane::addPage(QWidget* page, const QString& title) {
    return bar_->addPage(page, title);
}

// Builds a lookup from state address to tab, then walks the rows from top to bottom. With tabs A,
// B, C and rows sorted to C, A, B, the tab set receives C, A, B. A row without a matching tab is
// left out, so no null reaches reorder.
void DocumentPane::reorderTabs() {
    // The rows were sorted or dragged: the tabs take the rows' order.
    QHash<const tab::TabState*, CChildFrame*> tabOfRow;
    for (CChildFrame* tab : context_.tabs.tabs())
        tabOfRow.insert(RowOf(tab), tab);
    QList<CChildFrame*> order;
    for (const tab::TabState* row : page_->rowOrder()) {
        if (CChildFrame* tab = tabOfRow.value(row))
            order.append(tab);
    }
    context_.tabs.reorder(order);
}

}  // namespace ferulo::ui

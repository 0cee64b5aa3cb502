/*
 * Links closing tabs to the page that lists them, and that page's reopen requests back to the
 * tabs. Title and URL are taken from the closing tab's view while it still exists, so a tab
 * without a view leaves no entry.
 */
#include "ui/panes/closed_document_history.h"

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_closed_document.h"
#include "ui/panes/document_pane.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

ClosedDocumentHistory::ClosedDocumentHistory(const FeatureContext& context, PaneSheets* pane)
    : QObject(&context.window), context_(context) {
    page_ = new CDlgClosedDocument(context.profileDir, &context.window);
    if (pane) {
        pane->addPage(page_, QStringLiteral("閉じたﾄﾞｷｭﾒﾝﾄ履歴"));
    } else {
        // As a child of the main window, the page would otherwise show on top of its contents;
        // hidden, it still records.
        page_->hide();
    }
    connect(page_, &CDlgClosedDocument::reopenRequested, this, &ClosedDocumentHistory::reopen);
    connect(&context.tabs, &TabHost::tabClosing, this, [this](CChildFrame* tab) {
        // Tabs the popup blocker removed never enter the history.
        if (!tab->view() || context_.tabs.isBlocked(tab))
            return;
        const tab::TabState& state = tab->view()->state();
        page_->recordClosedTab(QString::fromStdString(state.title),
                               QString::fromStdString(state.url));
    });
}

void ClosedDocumentHistory::reopen(const QString& url) {
    CFeruloView* view = context_.tabs.activeView();
    // Without an active view there is nothing to navigate, so a new tab is opened whatever the
    // setting says.
    if (context_.settings.bOpenNewTab_DocHistory != 0 || !view) {
        context_.tabs.OpenUrlInNewTab(url, frame::kOpenClosedHistory);
    } else {
        view->navigate(url);
    }
}

}  // namespace ferulo::ui

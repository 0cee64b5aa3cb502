/*
 * Connects the tab strip and the tab host in both directions. User actions on the strip become
 * calls to the host, and the host's signals then update the strip, so the host's order and active
 * tab are the ones that count. Both sides address a tab by its index, which is why insertions,
 * removals and moves must be mirrored one by one or the strip refilled as a whole. A change to one
 * of the strip's own settings also places it anew in the window.
 */
#include "ui/frame/tab_strip_binding.h"

#include "core/app/app_settings.h"
#include "core/frame/menu_data.h"
#include "core/frame/tab_activation.h"
#include "core/frame/tab_strip_rules.h"
#include "core/text/text_utils.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/mdi_tab_strip.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Tells whether a toggled setting affects the strip; a key missing from this list leaves the strip
// untouched until it is built again.
bool IsTabStripSetting(const QString& key) {
    for (const char* k : {"bTabTop", "bOldStyle", "bTabButton", "bMLine", "bTabWidth"}) {
        if (key == QLatin1String(k))
            return true;
    }
    return false;
}
}  // namespace

TabStripBinding::TabStripBinding(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    strip_ = new MdiTabStrip(context.settings, &context.window);
    context.window.placeTabStrip(strip_, strip_->atBottom());
    TabHost& tabs = context.tabs;

    connect(&tabs, &TabHost::tabRegistered, this, [this](CChildFrame* tab, int index) {
        strip_->insertTab(index, tab->windowTitle());
        showCurrent();
    });
    // While the host closes down, the strip is left as it is instead of being updated for each
    // tab. Otherwise the removal comes first, since it shifts the indexes that showCurrent()
    // relies on.
    connect(&tabs, &TabHost::tabClosing, this, [this](CChildFrame*, int index) {
        if (context_.tabs.isClosing())
            return;
        strip_->removeTab(index);
        showCurrent();
    });
    connect(&tabs, &TabHost::tabActivated, this, &TabStripBinding::showCurrent);
    connect(&tabs, &TabHost::tabStateChanged, this, [this](CChildFrame* tab) {
        strip_->setTitle(context_.tabs.indexOf(tab), tab->windowTitle());
    });
    connect(&tabs, &TabHost::tabMoved, strip_, &MdiTabStrip::moveTab);
    connect(&tabs, &TabHost::tabsReordered, this, &TabStripBinding::resync);

    // The strip only asks for a tab here; the highlight follows through tabActivated and
    // showCurrent().
    connect(strip_, &MdiTabStrip::currentRequested, this,
            [this](int index) { context_.tabs.activate(context_.tabs.tabAt(index)); });
    connect(strip_, &MdiTabStrip::moveRequested, &tabs, &TabHost::moveTab);
    connect(strip_, &MdiTabStrip::duplicateRequested, this, [this](int index) {
        // The index is checked against the address list taken at this moment: with three tabs, 0
        // to 2 pass and -1 or 3 do nothing.
        const QStringList urls = context_.tabs.tabUrls();
        // Only an address a browser can open is opened again.
        if (index >= 0 && index < urls.size() && text::IsKnownSchemeUrl(urls[index].toStdString()))
            context_.tabs.OpenUrlInNewTab(urls[index], frame::kOpenLink);
    });
    connect(strip_, &MdiTabStrip::tabMouseAction, this, &TabStripBinding::runMouseAction);
    // The step is counted from the active tab, so the wheel does nothing when there is none.
    connect(strip_, &MdiTabStrip::wheelStep, this, [this](int step) {
        if (CChildFrame* active = context_.tabs.activeTab())
            context_.tabs.activate(context_.tabs.neighbour(active, step));
    });
    connect(&context.commands, &CommandHost::settingToggled, this, [this](const QString& key) {
        if (!IsTabStripSetting(key))
            return;
        // The new settings are applied before atBottom() is asked for the position, and the tabs
        // are filled in last.
        strip_->applySettings();
        context_.window.placeTabStrip(strip_, strip_->atBottom());
        resync();
    });
}

void TabStripBinding::showCurrent() {
    strip_->setCurrent(context_.tabs.indexOf(context_.tabs.activeTab()));
}

// Replaces all titles and the current index in one call, for changes that cannot be expressed as a
// single insert, remove or move.
void TabStripBinding::resync() {
    if (context_.tabs.isClosing())
        return;
    QStringList titles;
    for (CChildFrame* tab : context_.tabs.tabs())
        titles.append(tab->windowTitle());
    strip_->setTabs(titles, context_.tabs.indexOf(context_.tabs.activeTab()));
}

// Runs the action the settings assign to this kind of click. An index without a tab, or a tab
// without a view, is ignored for every action, closing included.
void TabStripBinding::runMouseAction(int index, int clickKind, const QPoint& globalPos) {
    CChildFrame* tab = context_.tabs.tabAt(index);
    if (!tab || !tab->view())
        return;
    CFeruloView* view = tab->view();
    switch (frame::TabMouseActionFor(context_.settings, clickKind)) {
        case frame::TabMouseAction::Nothing:
            break;
        case frame::TabMouseAction::PopupMenu:
            // The clicked tab is activated before its menu pops up. The other actions address the
            // clicked tab or its view directly and make no activate() call here.
            context_.tabs.activate(tab);
            context_.commands.popupMenu(frame::kTabContextMenu, globalPos);
            break;
        case frame::TabMouseAction::Reload:
            view->engine()->Refresh();
            break;
        case frame::TabMouseAction::NavigateLock:
            view->setNavigateLock(!view->state().navigateLock);
            break;
        case frame::TabMouseAction::AutoReload:
            tab->toggleAutoReload();
            break;
        case frame::TabMouseAction::Close:
            tab->close();
            break;
        case frame::TabMouseAction::DomainLock:
            view->toggleDomainLock();
            break;
    }
}

}  // namespace ferulo::ui

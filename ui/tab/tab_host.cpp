#include "ui/tab/tab_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <utility>

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "core/tab/navigation_policy.h"
#include "ui/app/nested_wait.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/engine_window.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

namespace {
// The pace at which put-off tabs load in the background, when the user asks for that.
constexpr int kBackgroundLoadMs = 1000;
// The rest of a list waits this long at most for the page of its front.
constexpr int kFrontWaitMs = 1000;

// A dialog's loop (a page's alert, print, find) or a nested wait may be running on a closed tab's
// stack; the tab is deleted only once none is.
bool NestedLoopRunning() {
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           NestedWaitDepth() > 0;
}
}  // namespace

TabHost::TabHost(app::AppSettings& settings, const QString& profileDir, QMdiArea* area,
                 QObject* parent)
    : QObject(parent),
      settings_(settings),
      area_(area),
      environment_{settings, popupRules_, profileDir + QStringLiteral("/Favorites")} {
    connect(area_, &QMdiArea::subWindowActivated, this, &TabHost::subWindowActivated);
    retireTimer_ = new QTimer(this);
    retireTimer_->setSingleShot(true);
    connect(retireTimer_, &QTimer::timeout, this, &TabHost::deleteRetired);
    stepTimer_ = new QTimer(this);
    stepTimer_->setSingleShot(true);
    connect(stepTimer_, &QTimer::timeout, this, &TabHost::openPendingStep);
    frontWait_ = new QTimer(this);
    frontWait_->setSingleShot(true);
    frontWait_->setInterval(kFrontWaitMs);
    connect(frontWait_, &QTimer::timeout, this, &TabHost::openRestOfList);
    backgroundLoad_ = new QTimer(this);
    backgroundLoad_->setInterval(kBackgroundLoadMs);
    connect(backgroundLoad_, &QTimer::timeout, this, &TabHost::loadNextInBackground);
}

TabHost::~TabHost() {
    closing_ = true;
    disconnect(area_, nullptr, this, nullptr);
    for (CChildFrame* tab : tabs()) {
        disconnect(tab, nullptr, this, nullptr);
        delete tab;
    }
    frames_.clear();
    for (const QPointer<CChildFrame>& tab : retired_)
        delete tab.data();
    EngineWindow::DeleteAll();
}

frame::TabId TabHost::idOf(const CChildFrame* tab) {
    return tab && tab->view() ? reinterpret_cast<frame::TabId>(&tab->view()->state()) : 0;
}

CChildFrame* TabHost::frameOf(frame::TabId id) const {
    return frames_.value(id);
}

QList<CChildFrame*> TabHost::framesOf(const std::vector<frame::TabId>& ids) const {
    QList<CChildFrame*> list;
    for (frame::TabId id : ids) {
        if (CChildFrame* tab = frameOf(id))
            list.append(tab);
    }
    return list;
}

QList<CChildFrame*> TabHost::tabs() const {
    return framesOf(tabSet_.ids());
}

int TabHost::indexOf(const CChildFrame* tab) const {
    const frame::TabId id = idOf(tab);
    return frames_.contains(id) ? tabSet_.indexOf(id) : -1;
}

CChildFrame* TabHost::tabAt(int index) const {
    return index >= 0 && index < tabSet_.size() ? frameOf(tabSet_.rows()[index].id) : nullptr;
}

CChildFrame* TabHost::activeTab() const {
    auto* tab = qobject_cast<CChildFrame*>(area_->currentSubWindow());
    return tab && frames_.contains(idOf(tab)) ? tab : nullptr;
}

CFeruloView* TabHost::activeView() const {
    CChildFrame* tab = activeTab();
    return tab ? tab->view() : nullptr;
}

QStringList TabHost::tabUrls() const {
    QStringList urls;
    for (CChildFrame* tab : tabs())
        urls.append(tab->view() ? QString::fromStdString(tab->view()->state().url) : QString());
    return urls;
}

QStringList TabHost::sessionUrls() const {
    // The tabs still to come go where they will stand: the rest of the list being opened beside
    // its front, later lists after every tab. Their stand-in ids are small numbers, which no tab
    // has.
    frame::TabSet planned = tabSet_;
    QHash<frame::TabId, QString> waiting;
    QStringList later;
    for (const PendingUrl& entry : pending_) {
        const QString url = CFeruloView::AddressAsShown(entry.url);
        if (entry.startsList || !later.isEmpty()) {
            later.append(url);
            continue;
        }
        const auto standIn = static_cast<frame::TabId>(waiting.size() + 1);
        waiting.insert(standIn, url);
        planned.insertIntoRun(standIn, settings_.TabAppendPos);
    }
    QStringList urls;
    for (frame::TabId id : planned.ids())
        urls.append(waiting.contains(id) ? waiting.value(id) : sessionUrlOf(frameOf(id)));
    return urls + later;
}

QString TabHost::sessionUrlOf(const CChildFrame* tab) {
    if (!tab || !tab->view())
        return QString();
    const QString url = QString::fromStdString(tab->view()->state().url);
    // A tab closed before its first page came keeps the address it was opening.
    if (!url.isEmpty())
        return url;
    const QString requested = tab->view()->engine()->RequestedURL();
    return requested.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) ? QString()
                                                                                   : requested;
}

void TabHost::activate(CChildFrame* tab) {
    if (tab && frames_.contains(idOf(tab)))
        area_->setActiveSubWindow(tab);
}

CChildFrame* TabHost::neighbour(CChildFrame* tab, int step) const {
    const bool wrap = settings_.bWindowChangeLoop == 1;
    const std::optional<frame::TabId> id =
        step < 0 ? tabSet_.previous(idOf(tab), wrap) : tabSet_.next(idOf(tab), wrap);
    return id ? frameOf(*id) : nullptr;
}

QList<CChildFrame*> TabHost::allBut(CChildFrame* tab) const {
    return framesOf(tabSet_.allBut(tab ? std::optional(idOf(tab)) : std::nullopt));
}

QList<CChildFrame*> TabHost::leftOf(CChildFrame* tab) const {
    return framesOf(tabSet_.leftOf(idOf(tab)));
}

QList<CChildFrame*> TabHost::rightOf(CChildFrame* tab) const {
    return framesOf(tabSet_.rightOf(idOf(tab)));
}

void TabHost::closeTabs(const QList<CChildFrame*>& list) {
    for (const QPointer<CChildFrame> tab : list) {
        if (tab)
            tab->close();
    }
}

void TabHost::closeAllTabs() {
    closeTabs(tabs());
}

bool TabHost::isBlocked(const CChildFrame* tab) const {
    if (!tab || !tab->view())
        return false;
    const tab::TabState& state = tab->view()->state();
    return popupRules_.matchesUrl(state.url) || popupRules_.matchesTitle(state.title);
}

void TabHost::closeByRule(CChildFrame* tab) {
    if (!tab || !tab->view() || closing_)
        return;
    tab->view()->setClosedByRule(true);
    QPointer<CChildFrame> guard(tab);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            guard->close();
    });
}

void TabHost::moveTab(int from, int to) {
    if (from < 0 || from >= tabSet_.size() || to < 0 || to >= tabSet_.size())
        return;
    tabSet_.move(from, to);
    emit tabMoved(from, to);
}

void TabHost::reorder(const QList<CChildFrame*>& order) {
    std::vector<int> indices;
    for (CChildFrame* tab : order) {
        const int index = indexOf(tab);
        if (index >= 0)
            indices.push_back(index);
    }
    if (static_cast<int>(indices.size()) != tabSet_.size())
        return;
    tabSet_.reorder(indices);
    emit tabsReordered();
}

CChildFrame* TabHost::OpenUrlInNewTab(const QString& url, int openSource) {
    CChildFrame* tab = makeTab(openSource);
    if (tab)
        tab->view()->navigate(url);
    return tab;
}

void TabHost::OpenUrlsInSteps(const QStringList& urls, int openSource) {
    for (qsizetype i = 0; i < urls.size(); ++i)
        pending_.push_back({urls[i], openSource, i == 0});
    if (!listOpening_ && !pending_.empty())
        openList();
}

// The tab that ends a list in front comes first and loads while nothing else runs; the others
// follow behind it once its page is there. The tabs of a list load when they are first shown:
// a long list costs a page for each tab the user looks at, not for all of them.
void TabHost::openList() {
    listOpening_ = true;
    ++listSerial_;
    listOvertaken_ = false;
    listFront_ = nullptr;
    pending_.front().startsList = false;
    qsizetype length = 1;
    while (length < static_cast<qsizetype>(pending_.size()) && !pending_[length].startsList)
        ++length;
    // What the tab limit refuses is dropped.
    const int allowed = tabsAllowed(static_cast<int>(length));
    pending_.erase(pending_.begin() + allowed, pending_.begin() + length);
    if (allowed == 0) {
        endList();
        return;
    }
    // Where each tab comes to the front in turn, the last is in front at the end; otherwise the
    // tab in front stays, and into an empty window the first comes.
    const bool eachToFront = frame::ShouldActivateNewTab(pending_.front().source, 2, settings_);
    std::optional<PendingUrl> front;
    if (eachToFront) {
        front = pending_[allowed - 1];
        pending_.erase(pending_.begin() + allowed - 1);
    } else if (!activeTab()) {
        front = pending_.front();
        pending_.pop_front();
    }
    if (front)
        listFront_ = makeTab(front->source, Arrival::ListFront, eachToFront ? allowed : 1);
    if (!listFront_) {
        stepTimer_->start(0);
        return;
    }
    listFront_->view()->navigateWhenShown(front->url);
    listFront_->view()->loadWhenShown();
    if (pending_.empty() || pending_.front().startsList) {
        endList();
        return;
    }
    frontLoaded_ =
        connect(listFront_->view(), &CFeruloView::loadingFinished, this, &TabHost::openRestOfList);
    frontWait_->start();
}

void TabHost::openRestOfList() {
    disconnect(frontLoaded_);
    frontWait_->stop();
    openPendingStep();
}

void TabHost::openPendingStep() {
    // A slice short enough that a click or a hand-off is answered between two of them.
    constexpr qint64 kSliceMs = 20;
    QElapsedTimer slice;
    slice.start();
    while (!pending_.empty() && !pending_.front().startsList) {
        if (limitReached()) {
            // The rest of this list; lists handed over meanwhile get their own chance.
            while (!pending_.empty() && !pending_.front().startsList)
                pending_.pop_front();
            break;
        }
        const PendingUrl entry = pending_.front();
        pending_.pop_front();
        if (CChildFrame* tab = makeTab(entry.source, Arrival::BehindFront))
            tab->view()->navigateWhenShown(entry.url);
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    if (!pending_.empty() && !pending_.front().startsList) {
        stepTimer_->start(0);
        return;
    }
    endList();
}

void TabHost::endList() {
    tabSet_.endRun();
    CChildFrame* front = indexOf(listFront_) >= 0 ? listFront_.data() : activeTab();
    listFront_ = nullptr;
    // A tab brought forward meanwhile (by the user, a page, a command) stays in front.
    const bool overtaken = std::exchange(listOvertaken_, false);
    if (front && std::exchange(shownBehind_, false) && !closing_ && !overtaken) {
        const QScopedValueRollback ours(makingListTab_, true);
        if (front != area_->activeSubWindow()) {
            area_->setActiveSubWindow(front);
        } else {
            // Activated anew, the front is the latest active tab again, as the last of tabs
            // activated one after another would be; for everyone else nothing changes.
            const QSignalBlocker quietly(area_);
            area_->setActiveSubWindow(nullptr);
            area_->setActiveSubWindow(front);
        }
    }
    if (!closing_) {
        if (CChildFrame* active = activeTab())
            active->view()->loadWhenShown();
        if (!settings_.bLoadTabsWhenShown)
            backgroundLoad_->start();
    }
    // Still opening until here: a list handed over from a signal above waits for this call.
    listOpening_ = false;
    if (!pending_.empty())
        openList();
}

void TabHost::loadNextInBackground() {
    for (CChildFrame* tab : tabs()) {
        if (tab->view() && tab->view()->loadPutOff()) {
            tab->view()->loadWhenShown();
            return;
        }
    }
    backgroundLoad_->stop();
}

CChildFrame* TabHost::makeTab(int openSource, Arrival arrival, int listLength) {
    if (closing_)
        return nullptr;
    const QScopedValueRollback ours(makingListTab_, makingListTab_ || arrival != Arrival::Alone);
    QMdiSubWindow* previous = area_->currentSubWindow();
    auto* tab = new CChildFrame(environment_, activeView(), area_);
    tab->openSource = openSource;
    if (!registerTab(tab, arrival, listLength)) {
        delete tab;  // refused by the tab limit or a popup rule: it never shows
        return nullptr;
    }
    attach(tab);
    showFirstTime(tab, previous, arrival);
    emit tabCountChanged(tabSet_.size());
    return tab;
}

bool TabHost::registerTab(CChildFrame* tab, Arrival arrival, int listLength) {
    CFeruloView* view = tab->view();
    if (limitReached())
        return false;
    if (isBlocked(tab)) {
        view->setClosedByRule(true);
        return false;
    }
    view->setClosedByRule(false);
    const frame::TabId id = idOf(tab);
    const int pos = settings_.TabAppendPos;
    const int index = arrival == Arrival::ListFront ? tabSet_.insertLastOfRun(id, pos, listLength)
                      : arrival == Arrival::BehindFront ? tabSet_.insertIntoRun(id, pos)
                                                        : tabSet_.insert(id, pos);
    view->setListNumber(tabSet_.rows()[index].number);
    frames_.insert(id, tab);
    emit tabRegistered(tab, index);
    return true;
}

void TabHost::showFirstTime(CChildFrame* tab, QMdiSubWindow* previous, Arrival arrival) {
    const bool activate = frame::ShouldActivateNewTab(tab->openSource, tabSet_.size(), settings_);
    if (arrival == Arrival::BehindFront && previous) {
        // Activating and maximising every tab of a list in turn would cost the area more than
        // the tabs themselves.
        tab->showBehind(previous);
        shownBehind_ = true;
    } else {
        tab->showMaximized();
        if (!activate && previous)
            area_->setActiveSubWindow(previous);
    }
    if (tab->openSource <= frame::kOpenWheelClick)
        tab->openSource = frame::kOpenLink;
}

void TabHost::attach(CChildFrame* tab) {
    CFeruloView* view = tab->view();
    connect(view, &CFeruloView::stateChanged, this, [this, tab] {
        emit tabStateChanged(tab);
        if (tab == activeTab())
            emit activeTabUpdated();
    });
    connect(view, &CFeruloView::lifecycleChanged, this,
            [this, tab] { emit tabLifecycleChanged(tab); });
    connect(view, &CFeruloView::loadingStarted, this, [this, tab] { emit tabLoadingStarted(tab); });
    connect(view, &CFeruloView::loadingFinished, this, [this, tab] {
        emit tabLoadingFinished(tab);
        emit activeTabUpdated();
    });
    connect(view->engine(), &BrowserEngine::progressChange, this,
            [this, tab](int percent) { emit tabLoadProgress(tab, percent); });
    connect(view, &CFeruloView::pageLoaded, this, &TabHost::pageLoaded);
    connect(view, &CFeruloView::newWindowRequested, this, &TabHost::adoptNewWindow);
    connect(view->engine(), &BrowserEngine::commandStateChange, this, [this, tab] {
        if (tab == activeTab())
            emit activeTabUpdated();
    });
    connect(tab, &CChildFrame::closing, this, &TabHost::unregisterTab);
    connect(view, &CFeruloView::closeByRuleRequested, this, [tab] {
        tab->view()->setClosedByRule(true);
        tab->close();
    });
    connect(view, &CFeruloView::openInNewTabRequested, this,
            [this](const QString& url, int source) { OpenUrlInNewTab(url, source); });
    connect(view, &CFeruloView::statusTextChanged, this, [this, tab](const QString& text) {
        if (tab == activeTab())
            emit statusTextChanged(text);
    });
    connect(view, &CFeruloView::selectionMenuRequested, this, &TabHost::selectionMenuRequested);
}

void TabHost::unregisterTab(CChildFrame* tab) {
    const frame::TabId id = idOf(tab);
    if (!id || !frames_.contains(id))
        return;
    const int index = tabSet_.indexOf(id);
    const std::optional<frame::TabId> next =
        tabSet_.remove(id, settings_.TabClosePos, tab->view()->state().closedByRule != 0);
    frames_.remove(id);
    // The area hands the maximised state on only from one active window to the next; a removed
    // one hands it to nobody, and the tabs behind it come out in their normal size.
    const bool filledArea = tab->isMaximized() && tab == area_->activeSubWindow();
    emit tabClosing(tab, index);
    retire(tab);
    if (closing_)
        return;
    // With no rule for the next tab the area brings back the one active before.
    if (next)
        activate(frameOf(*next));
    // Once the closing window is through with the area.
    if (filledArea) {
        QTimer::singleShot(0, this, [this] {
            CChildFrame* front = activeTab();
            if (!closing_ && front && !front->isMaximized())
                front->showMaximized();
        });
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit activeTabUpdated();
            emit tabCountChanged(tabSet_.size());
        },
        Qt::QueuedConnection);
}

int TabHost::tabsAllowed(int wanted) const {
    int allowed = 0;
    while (allowed < wanted && !limitReached(allowed))
        ++allowed;
    return allowed;
}

bool TabHost::limitReached(int adding) const {
    // A page's own windows cost as much as tabs: a storm of them stays within the same limit.
    return closing_ ||
           frame::TabSet::LimitReached(settings_.bWindowMaxCnt == 1, settings_.iWindowMaxCnt,
                                       tabSet_.size() + adding + EngineWindow::OpenCount());
}

void TabHost::retire(CChildFrame* tab) {
    disconnect(tab, nullptr, this, nullptr);
    if (tab->view()) {
        disconnect(tab->view(), nullptr, this, nullptr);
        disconnect(tab->view()->engine(), nullptr, this, nullptr);
    }
    // Out of the area now, so that it picks the next window as for a deleted one.
    area_->removeSubWindow(tab);
    tab->hide();
    retired_.append(tab);
    retireTimer_->start(0);
}

void TabHost::deleteRetired() {
    // A page must also outlive the PDF the engine makes of it.
    if (NestedLoopRunning() || BrowserEngine::MakingPdf()) {
        retireTimer_->start(100);
        return;
    }
    const QList<QPointer<CChildFrame>> retired = std::exchange(retired_, {});
    for (const QPointer<CChildFrame>& tab : retired)
        delete tab.data();
}

void TabHost::subWindowActivated(QMdiSubWindow* window) {
    auto* tab = qobject_cast<CChildFrame*>(window);
    if (tab && frames_.contains(idOf(tab))) {
        tabSet_.select(idOf(tab));
        // A list activates its own tabs as it makes them. Any other tab still in front once the
        // event loop turns was brought there: a list opening meanwhile leaves it there, and a
        // put-off tab loads. The area also activates tabs on its way to another (focus passing
        // along hidden pages); those are gone by then.
        if (!makingListTab_) {
            const int list = listOpening_ ? listSerial_ : 0;
            QTimer::singleShot(0, tab, [this, tab, list] {
                if (tab != activeTab())
                    return;
                if (listOpening_ && list == listSerial_)
                    listOvertaken_ = true;
                tab->view()->loadWhenShown();
            });
        }
        emit tabActivated(tab);
    }
    emit activeTabUpdated();
}

CChildFrame* TabHost::openRequestInNewTab(NewWindowRequest& request) {
    CChildFrame* tab = makeTab(frame::kOpenLink);
    if (tab)
        request.openIn(tab->view()->engine());
    return tab;
}

void TabHost::adoptNewWindow(NewWindowRequest& request) {
    const std::string url = request.url().toString().toStdString();
    // A wheel click on a link arrives as a request for a background tab.
    if (request.destination() == NewWindowRequest::Destination::BackgroundTab &&
        request.userInitiated()) {
        if (settings_.bOpenNewWindowWC == 1)
            OpenUrlInNewTab(request.url().toString(), frame::kOpenWheelClick);
        return;
    }
    switch (tab::DecideNewWindow(url, request.userInitiated(), settings_, popupRules_)) {
        case tab::NewWindowDecision::Refuse:
            return;
        case tab::NewWindowDecision::EngineWindow: {
            if (limitReached())
                return;
            QPointer<TabHost> self(this);
            auto* window = new EngineWindow([self] { return self && !self->limitReached(); });
            request.openIn(window->engine());
            window->show();
            return;
        }
        case tab::NewWindowDecision::OpenTab:
            openRequestInNewTab(request);
            return;
        case tab::NewWindowDecision::OpenTabBehindAndClose:
            // Not right after a click: shown behind and closed again at once.
            if (CChildFrame* tab = makeTab(frame::kOpenRefusedPopup)) {
                request.openIn(tab->view()->engine());
                QPointer<CChildFrame> guard(tab);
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

}  // namespace ferulo::ui

#include "ui/tab/background_tabs.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>

#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr int kTrimDelayMs = 3000;

// Typing marks the document; a page's own script cannot, as its events are not trusted.
const QString kFormWatch = QStringLiteral(
    "document.addEventListener('input', function (event) {"
    "  var target = event.target;"
    "  if (event.isTrusted && target &&"
    "      (target.isContentEditable || /^(INPUT|TEXTAREA)$/.test(target.tagName)))"
    "    window.__feruloFormEdited = true;"
    "}, true);");
// Frames of other sites cannot be asked; their text is not looked after.
const QString kFormEditedQuery = QStringLiteral(
    "(function edited(w) {"
    "  try {"
    "    if (w.__feruloFormEdited) return true;"
    "    for (var i = 0; i < w.frames.length; ++i) if (edited(w.frames[i])) return true;"
    "  } catch (e) {}"
    "  return false;"
    "})(window)");

// Made in this turn of the event loop: neither loading nor put off yet.
bool IsFresh(const CChildFrame* tab) {
    const CFeruloView* view = tab->view();
    return !view->loadPutOff() && view->state().url.empty() &&
           view->engine()->RequestedURL().isEmpty();
}
}  // namespace

BackgroundTabs::BackgroundTabs(const FeatureContext& context)
    : QObject(&context.window),
      context_(context),
      passTimer_(new QTimer(this)),
      coveringTimer_(new QTimer(this)),
      trimTimer_(new QTimer(this)) {
    clock_.start();
    passTimer_->setSingleShot(true);
    connect(passTimer_, &QTimer::timeout, this, &BackgroundTabs::pass);
    trimTimer_->setSingleShot(true);
    trimTimer_->setInterval(kTrimDelayMs);
    connect(trimTimer_, &QTimer::timeout, this, &BackgroundTabs::giveBackFreedMemory);
    coveringTimer_->setSingleShot(true);
    coveringTimer_->setInterval(0);
    connect(coveringTimer_, &QTimer::timeout, this, &BackgroundTabs::updateCovering);

    TabHost& tabs = context.tabs;
    connect(&tabs, &TabHost::tabRegistered, this, [this](CChildFrame* tab) { track(tab); });
    connect(&tabs, &TabHost::tabClosing, this, [this](CChildFrame* tab) {
        records_.remove(tab);
        disconnect(tab, nullptr, this, nullptr);
    });
    connect(&tabs, &TabHost::tabActivated, this, [this](CChildFrame* tab) {
        // A tab brought to the front shows at once; hiding the others can wait for the area to
        // settle. A tab just made or with its load put off waits: it may have nothing to show,
        // and a page once shown costs a renderer.
        if (!IsFresh(tab) && !tab->view()->loadPutOff()) {
            tab->view()->setCovered(false);
            records_[tab] = {};
        }
        scheduleCoveringUpdate();
    });
    // A put-off load that starts needs its page shown.
    connect(&tabs, &TabHost::tabLifecycleChanged, this, &BackgroundTabs::scheduleCoveringUpdate);
    // A new page asks again whether it holds typed text.
    connect(&tabs, &TabHost::tabLoadingStarted, this, [this](CChildFrame* tab) {
        if (auto it = records_.find(tab); it != records_.end())
            it->formAsked = it->formEdited = false;
    });
    // Whatever kept a tab running may have ended.
    connect(&tabs, &TabHost::tabLoadingFinished, this, &BackgroundTabs::schedulePass);
    connect(&tabs, &TabHost::tabStateChanged, this, &BackgroundTabs::schedulePass);
}

void BackgroundTabs::track(CChildFrame* tab) {
    records_.insert(tab, {});
    tab->view()->engine()->AddProgramScript(QStringLiteral("ferulo-form-watch"), kFormWatch);
    // Hidden until the area has settled: a tab behind the front never shows its page.
    tab->view()->setCovered(true);
    records_[tab].coveredSinceMs = clock_.elapsed();
    connect(tab, &QMdiSubWindow::windowStateChanged, this, &BackgroundTabs::scheduleCoveringUpdate);
    connect(tab->view()->engine(), &BrowserEngine::playsSoundChanged, this,
            &BackgroundTabs::schedulePass);
    schedulePass();
}

void BackgroundTabs::scheduleCoveringUpdate() {
    // Tabs pass through the normal state while another is maximised: only the end state counts.
    coveringTimer_->start();
}

void BackgroundTabs::updateCovering() {
    CChildFrame* active = context_.tabs.activeTab();
    const bool frontFillsArea = active && active->isMaximized();
    const qint64 now = clock_.elapsed();
    for (CChildFrame* tab : context_.tabs.tabs()) {
        // A put-off tab shows nothing until its load starts.
        const bool covered =
            (tab != active && (frontFillsArea || tab->isMinimized())) || tab->view()->loadPutOff();
        CFeruloView* view = tab->view();
        if (view->isCovered() == covered)
            continue;
        view->setCovered(covered);
        Record& record = records_[tab];
        record = {};
        if (covered)
            record.coveredSinceMs = now;
    }
    schedulePass();
}

void BackgroundTabs::schedulePass() {
    passTimer_->start(0);
}

tab::TabActivity BackgroundTabs::activityOf(CChildFrame* tab, const Record& record,
                                            qint64 nowMs) const {
    const CFeruloView* view = tab->view();
    const tab::TabState& state = view->state();
    tab::TabActivity activity;
    activity.shown = !view->isCovered();
    activity.unseenSeconds = activity.shown ? 0 : (nowMs - record.coveredSinceMs) / 1000;
    activity.playsSound = view->engine()->PlaysSound();
    activity.editingForm = record.formEdited;
    // The domain lock can be on for every new tab by a setting; the navigate lock is the user's.
    activity.lockedByUser = state.navigateLock;
    activity.autoReload = state.autoReload;
    activity.loading = view->engine()->Busy();
    return activity;
}

void BackgroundTabs::pass() {
    const tab::LifecycleSettings settings = tab::LifecycleSettingsOf(context_.settings);
    const qint64 now = clock_.elapsed();
    std::optional<qint64> nextMs;
    for (CChildFrame* tab : context_.tabs.tabs()) {
        auto it = records_.find(tab);
        if (it == records_.end() || it->asking || tab->view()->loadPutOff())
            continue;
        const tab::TabActivity activity = activityOf(tab, *it, now);
        const tab::Lifecycle wanted = tab::WantedLifecycle(activity, settings);
        if (wanted != tab::Lifecycle::Active && wanted != tab->view()->lifecycle())
            stepDown(tab, *it, wanted);
        if (const std::optional<int64_t> seconds = tab::SecondsUntilNextStep(activity, settings)) {
            // To the millisecond the tab reaches its next step, not the next whole second.
            const qint64 ms = *seconds * 1000 - (now - it->coveredSinceMs) % 1000;
            nextMs = std::min(nextMs.value_or(ms), ms);
        }
    }
    if (nextMs)
        passTimer_->start(static_cast<int>(std::clamp<qint64>(*nextMs, 0, 24 * 3600 * 1000)));
}

void BackgroundTabs::stepDown(CChildFrame* tab, Record& record, tab::Lifecycle wanted) {
    BrowserEngine* engine = tab->view()->engine();
    // A frozen page runs no script: what it holds is asked before it stops running.
    if (engine->Lifecycle() == tab::Lifecycle::Active && !record.formAsked) {
        askAboutForms(tab, record);
        return;
    }
    if (engine->SetLifecycle(wanted) && wanted == tab::Lifecycle::Discarded)
        trimTimer_->start();
}

void BackgroundTabs::giveBackFreedMemory() {
    // A discarded page's memory in this process is freed a moment later, but the C library keeps
    // freed memory for reuse unless asked to return it to the system.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void BackgroundTabs::askAboutForms(CChildFrame* tab, Record& record) {
    record.asking = true;
    QPointer<CChildFrame> guard(tab);
    tab->view()->engine()->RunProgramScript(
        kFormEditedQuery, [this, guard](const QVariant& edited) {
            if (!guard)
                return;
            auto it = records_.find(guard.data());
            if (it == records_.end() || !it->asking)
                return;  // shown again, or a new page, in the meantime
            it->asking = false;
            it->formAsked = true;
            it->formEdited = edited.toBool();
            schedulePass();
        });
}

}  // namespace ferulo::ui

/*
 * Fills the status bar from two sources: signals of the tab host and a one-second timer for the
 * clock. Load signals set a page message and the progress bar, but only as far as they concern the
 * active tab. Link text from the tab host covers the page message for a while; the message is
 * remembered in a field so that it can return once that text is empty.
 */
#include "ui/frame/status_texts.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "core/app/app_settings.h"
#include "core/text/text_utils.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
const QString kLoadingMessage = QStringLiteral("ページを読み込んでいます...");
const QString kLoadedMessage = QStringLiteral("ページが表示されました");
}  // namespace

StatusTexts::StatusTexts(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    QStatusBar* bar = context.window.statusBar();
    // The engine gives no status text while it loads: the bar shows how far the page is.
    progress_ = new QProgressBar(bar);
    progress_->setRange(0, 100);
    progress_->setFormat(QStringLiteral("読み込み中 %p%"));
    progress_->setMaximumWidth(160);
    progress_->hide();
    // Permanent widgets stay visible while showMessage() displays text, so progress, date and time
    // are not covered by link or page messages.
    bar->addPermanentWidget(progress_);
    date_ = new QLabel(bar);
    time_ = new QLabel(bar);
    bar->addPermanentWidget(date_);
    bar->addPermanentWidget(time_);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &StatusTexts::updateClock);
    clock->start(1000);
    // Fills the labels now; the first timeout comes only a second later.
    updateClock();
    connect(&context.tabs, &TabHost::statusTextChanged, this, &StatusTexts::showStatusText);
    TabHost* tabs = &context.tabs;
    // A tab loading in the background leaves the message alone. The progress bar is still
    // refreshed, from the active tab and not from the one that sent the signal.
    connect(tabs, &TabHost::tabLoadingStarted, this, [this, tabs](CChildFrame* tab) {
        if (tab == tabs->activeTab())
            showPageMessage(kLoadingMessage);
        showLoading(tabs->activeTab());
    });
    connect(tabs, &TabHost::tabLoadProgress, this, [this, tabs](CChildFrame* tab) {
        if (tab == tabs->activeTab())
            showLoading(tab);
    });
    connect(tabs, &TabHost::tabLoadingFinished, this, [this, tabs](CChildFrame* tab) {
        if (tab == tabs->activeTab())
            showPageMessage(kLoadedMessage);
        showLoading(tabs->activeTab());
    });
    // The message belongs to the tab just left, so it is derived again from the new tab's engine:
    // an idle page gets an empty message, not the "loaded" one.
    connect(tabs, &TabHost::tabActivated, this, [this](CChildFrame* tab) {
        const bool busy = tab->view() && tab->view()->engine()->Busy();
        showPageMessage(busy ? kLoadingMessage : QString());
        showLoading(tab);
    });
    // The active tab may be gone after a count change; showLoading() accepts null and then hides
    // the bar.
    connect(tabs, &TabHost::tabCountChanged, this,
            [this, tabs] { showLoading(tabs->activeTab()); });
}

// Stores the text before showing it, because showStatusText() falls back to it when a link text
// ends.
void StatusTexts::showPageMessage(const QString& text) {
    pageMessage_ = text;
    context_.window.statusBar()->showMessage(text);
}

void StatusTexts::showLoading(CChildFrame* tab) {
    BrowserEngine* engine = tab && tab->view() ? tab->view()->engine() : nullptr;
    if (!engine || !engine->Busy()) {
        progress_->hide();
        return;
    }
    progress_->setValue(engine->Progress());
    progress_->show();
}

void StatusTexts::showStatusText(const QString& text) {
    QStatusBar* bar = context_.window.statusBar();
    // The pointer left a link: the page's state shows again.
    if (text.isEmpty()) {
        bar->showMessage(pageMessage_);
        return;
    }
    // With bStatusBar_URL_Only only URLs reach the status bar.
    if (context_.settings.bStatusBar_URL_Only == 0 || text::IsKnownSchemeUrl(text.toStdString())) {
        bar->showMessage(text);
    } else {
        // Clearing keeps an earlier link's address from standing there for a text that is filtered
        // out. The page message returns with the next empty status text.
        bar->clearMessage();
    }
}

void StatusTexts::updateClock() {
    // The fixed locale gives Japanese weekday names whatever the system language is: a Friday ends
    // in "(金)". It is built once, as this runs every second.
    static const QLocale japanese(QLocale::Japanese);
    const QDateTime now = QDateTime::currentDateTime();
    date_->setText(japanese.toString(now.date(), QStringLiteral("yyyy/MM/dd(ddd)")));
    time_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace ferulo::ui

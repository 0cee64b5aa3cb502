/*
 * Drives one Qt WebEngine page with its view and hands the program plain Qt types. Commands go
 * down through BrowserEngine to the page, and loads, titles, icons and window requests come back
 * as its signals. EnginePage answers navigation, script dialogs, logins and certificate errors on
 * the spot, from the engine's callback and the flag policy. Two pieces of state steer the rest:
 * navigated_, until which the history is left alone, and the popup budget, renewed by loads unless
 * it came from an opener. All engines share one printer and one count of PDFs being made.
 */
#include "ui/tab/browser_engine.h"

#include <QAuthenticator>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineCertificateError>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <array>
#include <cmath>

#include "ui/settings/internet_options_dialog.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/engine_proxy.h"
#include "ui/tab/page_content_control.h"
#include "ui/tab/page_context_menu.h"
#include "ui/tab/page_dialogs.h"
#include "ui/tab/print_preview_window.h"

namespace ferulo::ui {

namespace {
// The index is the zoom level, so the table must keep one entry for each level from kSmallestZoom
// to kLargestZoom. Level 2 is the natural size.
constexpr std::array<double, 5> kZoomFactors = {0.6, 0.8, 1.0, 1.2, 1.5};

// Page setup and printing share one printer, as the platform's print settings are shared.
QPrinter& SharedPrinter() {
    // Built on first use, not at program start, and kept until the end, so what one dialog sets is
    // still there for the next print or preview.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Kinds without a case of their own, such as navigations started by a script, come out as Other.
NavigationKind KindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return NavigationKind::Link;
        case QWebEnginePage::NavigationTypeTyped:
            return NavigationKind::Typed;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return NavigationKind::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return NavigationKind::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return NavigationKind::Reload;
        case QWebEnginePage::NavigationTypeRedirect:
            return NavigationKind::Redirect;
        default:
            return NavigationKind::Other;
    }
}

// Text typed or stored as a URL: complete URLs are taken as they are, the rest as a user would
// type it into an address field ("example.com", a file path).
QUrl UrlFromText(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return url;
    QUrl guessed = QUrl::fromUserInput(text);
    // When even the guess is invalid the text is parsed leniently, so the caller still gets a
    // QUrl, possibly an empty or invalid one.
    return guessed.isValid() ? guessed : QUrl(text);
}
}  // namespace

// The page side of a BrowserEngine: it overrides the points where the engine waits for an answer.
// With dialogs switched off by the flag policy each question gets a fixed answer, so a page in the
// background never holds up the program with a window.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(BrowserEngine* engine, QObject* parent)
        : QWebEnginePage(EngineProfile::Get(), parent),
          engine_(engine),
          content_(new PageContentControl(this)) {
        // Filling the authenticator is the answer to the login, and the load waits for it, so
        // askLogin has to finish before this handler returns.
        connect(this, &QWebEnginePage::authenticationRequired, this,
                [this](const QUrl& url, QAuthenticator* authenticator) {
                    askLogin(url.host(), authenticator);
                });
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
                [this](const QUrl&, QAuthenticator* authenticator, const QString& proxyHost) {
                    // Handed over so the relay code can put the question through the same dialog
                    // rule as the other logins. When it returns false, the proxy is treated as a
                    // foreign one and the user is asked under its host name.
                    const auto ask = [this](const QString& site, QAuthenticator* login) {
                        askLogin(site, login);
                    };
                    // The program's own relay is answered without a word to the user.
                    if (!engine_proxy::AnswerRelayLogin(proxyHost, authenticator, ask))
                        askLogin(proxyHost, authenticator);
                });
        connect(this, &QWebEnginePage::certificateError, this,
                [this](const QWebEngineCertificateError& error) {
                    // With dialogs off the certificate is refused, never accepted unseen.
                    // Rejecting is a non-const call and the signal gives a const reference, so it
                    // is made on a copy, which stands for the same error.
                    if (dialogsShown())
                        AskAboutCertificate(dialogParent(), error);
                    else
                        QWebEngineCertificateError(error).rejectCertificate();
                });
    }

    PageContentControl* content() const { return content_; }

protected:
    // Called by the engine for the main frame and for subframes, and answered before the
    // navigation goes on. With no beforeNavigate set, every navigation is let through.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!engine_->beforeNavigate)
            return true;
        return engine_->beforeNavigate({url, KindOf(type), isMainFrame});
    }
    // Left empty so that page console messages do not reach the program's log, where the base
    // class would write them.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    // With dialogs off the alert is dropped and the script goes on as if it had been closed.
    void javaScriptAlert(const QUrl&, const QString& message) override {
        if (dialogsShown())
            ShowPageAlert(dialogParent(), message);
    }
    // The engine puts its question about leaving a page through this same call, and it is told
    // apart by its message. With dialogs off the two get opposite answers: leaving is allowed, so
    // a page cannot keep its tab open, while a page's own confirm counts as cancelled.
    bool javaScriptConfirm(const QUrl&, const QString& message) override {
        if (IsLeavePageQuestion(message))
            return !dialogsShown() || AskLeavePage(dialogParent());
        return dialogsShown() && AskPageConfirm(dialogParent(), message);
    }
    // False tells the script that the prompt was cancelled. With dialogs off the result string is
    // not touched.
    bool javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                          QString* result) override {
        return dialogsShown() && AskPagePrompt(dialogParent(), message, defaultValue, result);
    }

private:
    // Looked up at each question, so a dialog belongs to the view that holds the page now; without
    // a view the parent is null.
    QWidget* dialogParent() const { return QWebEngineView::forPage(this); }
    bool dialogsShown() const { return content_->policy().showDialogs; }
    // With dialogs off a null authenticator is assigned, which makes the engine give up the login
    // and show its error page instead of trying again.
    void askLogin(const QString& site, QAuthenticator* authenticator) {
        if (dialogsShown())
            AskLogin(dialogParent(), site, authenticator);
        else
            *authenticator = QAuthenticator();
    }

    // Not owned. The engine deletes this page in its destructor, so the pointer holds as long as
    // the page does.
    BrowserEngine* engine_;
    PageContentControl* content_;
};

// The view shows the program's own menu for selected text, no menu while the left button is held
// (a rocker gesture), and the page's menu otherwise.
class EngineView : public QWebEngineView {
public:
    EngineView(BrowserEngine* engine, QWidget* parent) : QWebEngineView(parent), engine_(engine) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
        // Trimmed, so a selection of nothing but blanks counts as none and falls through to the
        // page's menu.
        const QString selected = request ? request->selectedText().trimmed() : QString();
        if (!selected.isEmpty()) {
            emit engine_->selectionMenuRequested(selected, event->globalPos() + QPoint(0, 1));
            return;
        }
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            return;
        // The engine's own menu speaks English: the program offers its own.
        QMenu* menu = MakePageContextMenu(this, [engine = engine_](const QUrl& url) {
            emit engine->openInNewTabRequested(url.toString());
        });
        // No menu was made for this spot, so there is nothing to show.
        if (!menu)
            return;
        // popup() returns at once and the menu outlives this function, so it has to delete itself
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    BrowserEngine* engine_;
};

QUrl NewWindowRequest::url() const {
    return request_.requestedUrl();
}

// An ordinary new window is not listed and falls to the default, as would a kind added by Qt
// later.
NewWindowRequest::Destination NewWindowRequest::destination() const {
    switch (request_.destination()) {
        case QWebEngineNewWindowRequest::InNewTab:
            return Destination::ForegroundTab;
        case QWebEngineNewWindowRequest::InNewBackgroundTab:
            return Destination::BackgroundTab;
        case QWebEngineNewWindowRequest::InNewDialog:
            return Destination::Dialog;
        default:
            return Destination::Window;
    }
}

bool NewWindowRequest::userInitiated() const {
    return request_.isUserInitiated();
}

// The engine's fields are set before the request is adopted, because adopting it starts a load:
// loadStarted would give the engine a fresh budget if budgetInherited_ were not yet true. A window
// the user asked for keeps its own budget.
void NewWindowRequest::openIn(BrowserEngine* engine) {
    engine->navigated_ = true;
    if (!userInitiated()) {
        engine->popupBudget_ = openerBudget_;
        engine->budgetInherited_ = true;
    }
    request_.openIn(engine->page_);
}

// A budget exists from the start, so a page that asks for a window before its first load is
// counted too. The page is a child of the view but is still deleted by hand in the destructor.
BrowserEngine::BrowserEngine(QWidget* parent)
    : QObject(parent), popupBudget_(std::make_shared<tab::PopupBudget>()) {
    view_ = new EngineView(this, parent);
    page_ = new EnginePage(this, view_);
    // Qt leaves this on by default; it stays off here until SetLocalFileAccess turns it on.
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    view_->setPage(page_);

    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        // Each load of the page's own may open its share of windows again; a window it opened
        // by itself keeps spending its opener's.
        if (!budgetInherited_)
            popupBudget_ = std::make_shared<tab::PopupBudget>();
        // Also set here, because a load can begin without Navigate2, for example when a script
        // sets the address.
        navigated_ = true;
        busy_ = true;
        progress_ = 0;
        emit busyChanged(true);
    });
    connect(page_, &QWebEnginePage::loadProgress, this, [this](int percent) {
        progress_ = percent;
        emit progressChange(percent);
    });
    // The state is brought up to date before the signals go out, so a handler of either one that
    // asks Busy() or ReadyState() finds the load over. documentComplete comes last and is sent for
    // failed loads too, with ok false.
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        busy_ = false;
        updateCommandStates();
        emit busyChanged(false);
        emit documentComplete(LocationURL(), ok);
    });
    // The address can change without a load, as when a link leads to another place in the same
    // document, so the back and forward states are checked here as well as at loadFinished.
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        updateCommandStates();
        emit navigateComplete(url.toString());
    });
    connect(page_, &QWebEnginePage::titleChanged, this, &BrowserEngine::titleChange);
    connect(page_, &QWebEnginePage::linkHovered, this, &BrowserEngine::statusTextChange);
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &BrowserEngine::windowClosing);
    connect(page_, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                // Ignoring the request opens nothing.
                if (!popupBudget_->spend(request.isUserInitiated())) {
                    emit popupsRefused(popupBudget_->refused());
                    return;
                }
                // The wrapper lives on this stack frame and refers to the engine's request, so a
                // handler must be connected directly and call openIn() before it returns.
                NewWindowRequest wrapped(request, popupBudget_);
                emit newWindowRequested(wrapped);
            });
    connect(page_, &QWebEnginePage::iconChanged, this, &BrowserEngine::iconChanged);
    // The engine's signal carries the new state and this one drops it; a receiver that needs it
    // asks Lifecycle().
    connect(page_, &QWebEnginePage::lifecycleStateChanged, this, &BrowserEngine::lifecycleChanged);
    connect(page_, &QWebEnginePage::recentlyAudibleChanged, this,
            &BrowserEngine::playsSoundChanged);
}

BrowserEngine::~BrowserEngine() {
    // The page must go before the view and long before the profile.
    if (view_) {
        view_->setPage(nullptr);
        // Deleting the page takes it off the view's list of children, so the view's own destructor
        // does not delete it a second time.
        delete page_;
        delete view_;
    }
}

QWidget* BrowserEngine::widget() const {
    return view_;
}

// Takes typed text as well as complete URLs. Marking the engine as used comes first, so the
// history can be read from here on.
void BrowserEngine::Navigate2(const QString& url) {
    navigated_ = true;
    const QUrl target = UrlFromText(url);
    // The engine turns a load of the shown address into a reload; without the cache it must
    // not take the page's parts from the renderer's memory either.
    if (target == page_->url() && !page_->content()->policy().useCache) {
        page_->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        return;
    }
    page_->load(target);
}
void BrowserEngine::GoBack() {
    page_->triggerAction(QWebEnginePage::Back);
}
void BrowserEngine::GoForward() {
    page_->triggerAction(QWebEnginePage::Forward);
}
void BrowserEngine::GoHome() {
    Navigate2(EngineProfile::HomePage());
}
void BrowserEngine::Stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}
void BrowserEngine::Refresh() {
    Refresh2(0);
}

// Level 3 and above reload past the cache, lower levels reload normally. When the flag policy
// forbids the cache every level goes past it, so Refresh(), which passes 0, does too.
void BrowserEngine::Refresh2(int level) {
    const bool complete = level >= kRefreshCompletely || !page_->content()->policy().useCache;
    page_->triggerAction(complete ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

QString BrowserEngine::LocationURL() const {
    return page_->url().toString();
}
QString BrowserEngine::Title() const {
    return page_->title();
}
QString BrowserEngine::RequestedURL() const {
    return page_->requestedUrl().toString();
}

bool BrowserEngine::Busy() const {
    return busy_;
}
// Only two values are given: 1 while a load is under way and 4 otherwise, also before the first
// load.
int BrowserEngine::ReadyState() const {
    return busy_ ? 1 : kReadyStateComplete;
}

// Gives the level nearest to the page's real factor, which need not be one from the table. The
// search starts at level 2 and moves only to a strictly nearer one: for 1.25 the distance 0.25 at
// level 2 gives way to 0.05 at level 3, and level 4, again 0.25 away, does not win it back.
int BrowserEngine::ZoomLevel() const {
    double factor = page_->zoomFactor();
    int best = 2;
    for (int i = 0; i < static_cast<int>(kZoomFactors.size()); ++i) {
        if (std::abs(kZoomFactors[i] - factor) < std::abs(kZoomFactors[best] - factor))
            best = i;
    }
    return best;
}

void BrowserEngine::SetDownloadControl(uint32_t flags) {
    page_->content()->setFlags(flags);
}

uint32_t BrowserEngine::DownloadControl() const {
    return page_->content()->flags();
}

// A level outside 0 to 4 is ignored and the zoom stays as it was; the test also keeps the table
// index in range.
void BrowserEngine::SetZoomLevel(int level) {
    if (level < kSmallestZoom || level > kLargestZoom)
        return;
    page_->setZoomFactor(kZoomFactors[level]);
}

// Callers must test for null. navigated_ is set by Navigate2, by loadStarted and by
// NewWindowRequest::openIn, and is never cleared.
QWebEngineHistory* BrowserEngine::travelLog() const {
    // Asking an unused page for its history makes the engine start a renderer for it: a tab
    // whose load is put off would cost one just by passing through the front.
    return navigated_ ? page_->history() : nullptr;
}

QList<BrowserEngine::TravelEntry> BrowserEngine::BackEntries() const {
    QList<TravelEntry> entries;
    if (!travelLog())
        return entries;
    const QList<QWebEngineHistoryItem> items = travelLog()->backItems(100);
    // The engine lists the oldest page first and this list starts with the nearest. With A, B and
    // then C on show, backItems gives A, B and the result is B, A, so entry i is reached with
    // GoToTravelEntry(-(i + 1)).
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        entries.append({it->url().toString(), it->title()});
    }
    return entries;
}

QList<BrowserEngine::TravelEntry> BrowserEngine::ForwardEntries() const {
    QList<TravelEntry> entries;
    if (!travelLog())
        return entries;
    // Already nearest first, so no reversal: entry i is reached with GoToTravelEntry(i + 1). Both
    // lists stop at 100 entries.
    for (const QWebEngineHistoryItem& item : travelLog()->forwardItems(100)) {
        entries.append({item.url().toString(), item.title()});
    }
    return entries;
}

void BrowserEngine::GoToTravelEntry(int offset) {
    QWebEngineHistory* history = travelLog();
    if (!history)
        return;
    // With five entries and the third on show the index is 2: an offset of -2 gives 0 and +2 gives
    // 4, both allowed, while -3 gives -1 and +3 gives 5, which are ignored. An offset of 0 is
    // ignored too, so the page on show is not loaded again.
    int index = history->currentItemIndex() + offset;
    if (offset == 0 || index < 0 || index >= history->count())
        return;
    history->goToItem(history->itemAt(index));
}

void BrowserEngine::SaveAs() {
    QString suggested = page_->title().isEmpty() ? QStringLiteral("page") : page_->title();
    // A slash in the title would be read as a folder in the suggested path.
    suggested.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString selectedFilter;
    const QString path = QFileDialog::getSaveFileName(
        view_, QStringLiteral("名前を付けて保存"), suggested + QStringLiteral(".html"),
        QStringLiteral("Web ページ、完全 (*.html *.htm);;Web アーカイブ (*.mht *.mhtml)"),
        &selectedFilter);
    if (path.isEmpty())
        return;
    // The ending of the chosen path picks the format: "page.mht" is saved as one archive file,
    // "page.html" as a page with its parts beside it.
    const bool archive =
        path.endsWith(QStringLiteral(".mht")) || path.endsWith(QStringLiteral(".mhtml"));
    page_->save(path, archive ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                              : QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

// The engine answers a PDF request through a bare pointer to its page: pages wait for their PDFs
// before they go.
static int& PdfsInFlight() {
    // One count for all engines, so MakingPdf() speaks for the whole program and not for one page.
    static int count = 0;
    return count;
}

void BrowserEngine::Print() {
    QPrintDialog dialog(&SharedPrinter(), view_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The engine prints through a PDF of the page, so the page waits for it as for a preview.
    ++PdfsInFlight();
    // Disconnects itself after firing once. A connection left standing would lower the count again
    // at the next print and MakingPdf() would turn false too early.
    connect(
        view_, &QWebEngineView::printFinished, this, [] { --PdfsInFlight(); },
        Qt::SingleShotConnection);
    // Returns before the printing is done. The printer has to stay alive until printFinished,
    // which the shared one does and a local one would not.
    view_->print(&SharedPrinter());
}

void BrowserEngine::PrintPreview() {
    PrintPreviewWindow::Open(this, SharedPrinter(), view_);
}

bool BrowserEngine::MakingPdf() {
    return PdfsInFlight() > 0;
}

// The count goes up before the request and down first thing in the answer, ahead of the test on
// self, so it stays balanced when the engine has gone meanwhile. `done` is called without a test
// and must hold a function.
void BrowserEngine::PrintToPdf(const QPageLayout& layout,
                               std::function<void(const QByteArray&)> done) {
    ++PdfsInFlight();
    QPointer<BrowserEngine> self(this);
    page_->printToPdf(
        [self, done = std::move(done)](const QByteArray& pdf) {
            --PdfsInFlight();
            if (self)
                done(pdf);
        },
        layout);
}

void BrowserEngine::PageSetup() {
    // What the user sets goes straight into the shared printer, where Print() and PrintPreview()
    // find it.
    QPageSetupDialog dialog(&SharedPrinter(), view_);
    dialog.exec();
}

void BrowserEngine::Cut() {
    page_->triggerAction(QWebEnginePage::Cut);
}
void BrowserEngine::Copy() {
    page_->triggerAction(QWebEnginePage::Copy);
}
void BrowserEngine::Paste() {
    page_->triggerAction(QWebEnginePage::Paste);
}
void BrowserEngine::SelectAll() {
    page_->triggerAction(QWebEnginePage::SelectAll);
}

void BrowserEngine::ShowFindDialog() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(view_, QStringLiteral("検索"), QStringLiteral("検索する文字列(&N):"),
                              QLineEdit::Normal, QString(), &ok);
    // Cancelling or entering nothing leaves the page and any earlier search as they are.
    if (ok && !text.isEmpty())
        page_->findText(text);
}

// An empty text ends the search and clears its highlights. The answer comes later, and `done` may
// be empty when only the move to the match is wanted.
void BrowserEngine::FindText(const QString& text, std::function<void(int)> done) {
    QPointer<BrowserEngine> self(this);
    page_->findText(text, {}, [self, done = std::move(done)](const QWebEngineFindTextResult& r) {
        if (self && done)
            done(r.numberOfMatches());
    });
}

void BrowserEngine::ViewSource() {
    page_->triggerAction(QWebEnginePage::ViewSource);
}

void BrowserEngine::ShowInternetOptions() {
    ShowInternetOptionsFor(view_);
}

void BrowserEngine::ShowInternetOptionsFor(QWidget* parent) {
    InternetOptionsDialog dialog(parent);
    dialog.exec();
}

void BrowserEngine::RunProgramScript(const QString& script,
                                     std::function<void(const QVariant&)> done) {
    // Turns null when the engine is destroyed, so an answer that comes late is dropped and does
    // not call into objects that may have gone with it.
    QPointer<BrowserEngine> self(this);
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [self, done = std::move(done)](const QVariant& result) {
                             if (self && done)
                                 done(result);
                         });
}

void BrowserEngine::RunPageScript(const QString& script,
                                  std::function<void(const QVariant&)> done) {
    QPointer<BrowserEngine> self(this);
    // The main world is the one difference from RunProgramScript: here the script sees the page's
    // own functions and variables.
    page_->runJavaScript(script, QWebEngineScript::MainWorld,
                         [self, done = std::move(done)](const QVariant& result) {
                             if (self && done)
                                 done(result);
                         });
}

void BrowserEngine::AddProgramScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // At this point the document has no elements yet, so the source has to wait for them itself if
    // it needs any.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Off by default in Qt, which would leave out the documents inside frames.
    script.setRunsOnSubFrames(true);
    page_->scripts().insert(script);
}

void BrowserEngine::AllowScriptWindows() {
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

void BrowserEngine::SetLocalFileAccess(bool allowed) {
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, allowed);
}

tab::Lifecycle BrowserEngine::Lifecycle() const {
    switch (page_->lifecycleState()) {
        case QWebEnginePage::LifecycleState::Frozen:
            return tab::Lifecycle::Frozen;
        case QWebEnginePage::LifecycleState::Discarded:
            return tab::Lifecycle::Discarded;
        default:
            return tab::Lifecycle::Active;
    }
}

// Going to Active passes both tests, as a page can be woken at any time. A discarded page asked to
// freeze stays discarded and the answer is false; it has to become Active first.
bool BrowserEngine::SetLifecycle(tab::Lifecycle state) {
    using State = QWebEnginePage::LifecycleState;
    const State wanted = state == tab::Lifecycle::Frozen      ? State::Frozen
                         : state == tab::Lifecycle::Discarded ? State::Discarded
                                                              : State::Active;
    // The engine refuses a step its page cannot take now (shown, or back from discarded to
    // frozen) with a warning only.
    if (wanted != State::Active && page_->isVisible())
        return false;
    if (wanted == State::Frozen && page_->lifecycleState() == State::Discarded)
        return false;
    page_->setLifecycleState(wanted);
    // Read back, not assumed, because the engine may still have refused the step.
    return page_->lifecycleState() == wanted;
}

bool BrowserEngine::PlaysSound() const {
    return page_->recentlyAudible();
}

// The page packs its answers into one JSON string, which is unpacked here. Reading the cookie can
// throw, as in a sandboxed frame, and is caught so that the other values still arrive. A size of 0
// is sent as an empty string, meaning unknown.
void BrowserEngine::QueryDocumentInfo(std::function<void(const DocumentInfo&)> done) {
    // Runs in the program's own script world, so it works when the page's scripts are off.
    static const QString script = QStringLiteral(
        "(function(){var n=performance.getEntriesByType('navigation')[0];"
        "var c='';try{c=document.cookie;}catch(e){}"
        "return JSON.stringify({r:document.referrer,c:c,d:document.domain,"
        "s:n&&n.encodedBodySize?String(n.encodedBodySize):''});})()");
    QPointer<BrowserEngine> self(this);
    page_->runJavaScript(
        script, QWebEngineScript::ApplicationWorld,
        [self, done = std::move(done)](const QVariant& result) {
            if (!self)
                return;
            // A script that gave nothing leaves an empty object, so `done` still runs and gets
            // four empty strings.
            const QJsonObject o = QJsonDocument::fromJson(result.toString().toUtf8()).object();
            // The values are matched by position and must stay in the member order of
            // DocumentInfo: referrer, cookie, domain, size.
            done({o.value(QStringLiteral("r")).toString(), o.value(QStringLiteral("c")).toString(),
                  o.value(QStringLiteral("d")).toString(),
                  o.value(QStringLiteral("s")).toString()});
        });
}

// Sends a signal only when a state differs from the last one sent. Both start as false, so
// listeners must begin with both commands disabled: the first page sends nothing, and a second one
// sends kCommandBack with true once. The new value is stored before the signal, so a handler that
// leads back here does not send it twice.
void BrowserEngine::updateCommandStates() {
    const bool back = travelLog() && travelLog()->canGoBack();
    const bool forward = travelLog() && travelLog()->canGoForward();
    if (back != canGoBack_) {
        canGoBack_ = back;
        emit commandStateChange(kCommandBack, back);
    }
    if (forward != canGoForward_) {
        canGoForward_ = forward;
        emit commandStateChange(kCommandForward, forward);
    }
}

}  // namespace ferulo::ui

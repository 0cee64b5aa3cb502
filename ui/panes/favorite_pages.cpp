/*
 * Generates pages from the user's favorites and history and writes them into the profile, on a
 * single worker thread while the program runs and directly on the window's thread at exit. A
 * background run passes through makePage() and writePage() on the worker, then returns to the
 * window's thread for report() and the caller's callback. Runs that depend on each other are
 * chained through that callback. Start-up uses the same path for absent pages and then sets
 * ready_, which whenReady() callers wait for.
 */
#include "ui/panes/favorite_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/app/app_settings.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/history_page.h"
#include "core/panes/page_run.h"
#include "core/panes/page_sources.h"
#include "ui/app/progress_box.h"
#include "ui/app/qt_text.h"
#include "ui/frame/main_frame.h"

namespace ferulo::ui {

namespace {
// A quicker run shows no box: it would only flicker.
constexpr int kProgressDelayMs = 300;
const std::string kUnwritablePage = "ページを書き込めません。";

}  // namespace

// The return after the switch covers values outside the enumeration and gives an empty name.
std::string_view FavoritePages::fileName(Page page) {
    switch (page) {
        case Page::Bookmark:
            return panes::kBookmarkPage;
        case Page::BookAllOpen:
            return panes::kBookAllOpenPage;
        case Page::History:
            return panes::kHistoryPage;
    }
    return {};
}

std::string_view FavoritePages::progressText(Page page) {
    switch (page) {
        case Page::Bookmark:
            return panes::kBookmarkProgress;
        case Page::BookAllOpen:
            return panes::kBookAllOpenProgress;
        case Page::History:
            return panes::kHistoryProgress;
    }
    return {};
}

// Parented to the main window, so it is destroyed with it. The zero timer moves ensurePages() to
// the event loop, which leaves callers time to connect to pagesReady even when no page is missing.
FavoritePages::FavoritePages(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    pool_.setMaxThreadCount(1);  // one page at a time, as the pages share the folder
    // After the first paint: the pages are not needed to show the first page.
    QTimer::singleShot(0, this, &FavoritePages::ensurePages);
}

// The order matters. The stop request tells the running build to give up, clear() drops those
// still queued, and waitForDone() ensures that no worker uses this object or writes a page while
// the exit rebuilds run. Those rebuilds pass no stop token, so the request made here does not end
// them.
FavoritePages::~FavoritePages() {
    stopBuilds_.request_stop();
    pool_.clear();
    pool_.waitForDone();
    const app::AppSettings& settings = context_.settings;
    if (settings.bReCompFav)
        rebuildNow(Page::Bookmark);
    if (settings.bReCompFavAll)
        rebuildNow(Page::BookAllOpen);
    if (settings.bReCompIEHistory)
        rebuildNow(Page::History);
}

// Runs `ready` before returning when the pages are done, so callers must be prepared for both an
// immediate and a later call. The connection fires once.
void FavoritePages::whenReady(std::function<void()> ready) {
    if (ready_) {
        ready();
        return;
    }
    connect(this, &FavoritePages::pagesReady, this, std::move(ready), Qt::SingleShotConnection);
}

// The second page starts from the first one's callback, so `done` runs once, after both runs. A
// message about the first page has to be closed before the second begins.
void FavoritePages::rebuildFavorites(std::function<void()> done) {
    rebuildInBackground(Page::Bookmark, [this, done = std::move(done)]() mutable {
        rebuildInBackground(Page::BookAllOpen, std::move(done));
    });
}

void FavoritePages::rebuildHistory(std::function<void()> done) {
    rebuildInBackground(Page::History, std::move(done));
}

// Checks all three files first, then walks through the steps. If only the open-all page is
// missing, afterBookmark() runs at once, the worker makes that page, and finish() follows. If
// nothing is missing, finish() runs immediately.
void FavoritePages::ensurePages() {
    const std::string profile = context_.profileDir.toStdString();
    auto missing = [&profile](std::string_view name) {
        return !QFileInfo::exists(QString::fromStdString(panes::FavoritePagePath(profile, name)));
    };
    const bool bookmark = missing(panes::kBookmarkPage);
    const bool bookAllOpen = missing(panes::kBookAllOpenPage);
    const bool history = missing(panes::kHistoryPage);
    auto finish = [this, profile, history] {
        // A missing history page gets only a placeholder here; the real one is made by
        // rebuildHistory() or at exit, if the settings ask for it.
        if (history)
            writePage(panes::FavoritePagePath(profile, panes::kHistoryPage),
                      panes::HistoryPlaceholderPage());
        // Set before the signal, so a listener that calls whenReady() again is served at once. It
        // is also set when a run failed: the waiting callers go on either way.
        ready_ = true;
        emit pagesReady();
    };
    auto afterBookmark = [this, bookAllOpen, finish] {
        if (bookAllOpen)
            rebuildInBackground(Page::BookAllOpen, finish);
        else
            finish();
    };
    if (bookmark)
        rebuildInBackground(Page::Bookmark, afterBookmark);
    else
        afterBookmark();
}

// Fills in the message before looking for the folder, so it is valid whenever the result is
// nullopt. It runs on the worker as well as on the window's thread and must not touch widgets.
std::optional<panes::PageRun> FavoritePages::makePage(Page page,
                                                      std::string_view* unknownFolderMessage,
                                                      std::stop_token stop) {
    const std::string profile = context_.profileDir.toStdString();
    if (page == Page::History) {
        *unknownFolderMessage = panes::kHistoryFolderUnknown;
        const std::optional<panes::HistorySource> source = panes::FindHistorySource(profile);
        if (!source)
            return std::nullopt;
        return panes::MakeHistoryPage(*source, std::move(stop));
    }
    *unknownFolderMessage = panes::kFavoritesFolderUnknown;
    const std::optional<std::string> folder = panes::FindFavoritesFolder(profile);
    if (!folder)
        return std::nullopt;
    return page == Page::Bookmark ? panes::MakeBookmarkPage(*folder, std::move(stop))
                                  : panes::MakeBookAllOpenPage(*folder, std::move(stop));
}

void FavoritePages::rebuildInBackground(Page page, std::function<void()> done) {
    // Shared between the timer, which may create the box, and the result handler, which deletes
    // it. If the timer has not fired, the pointer is null and the delete does nothing.
    auto box = std::make_shared<QPointer<ProgressBox>>();
    auto* showBox = new QTimer(this);
    showBox->setSingleShot(true);
    connect(showBox, &QTimer::timeout, this, [this, box, page] {
        *box = new ProgressBox(context_.profileDir, QtText(progressText(page)), &context_.window);
        (*box)->show();
    });
    // The delay counts from here, not from the start of the work, so time spent queued behind
    // another page is included.
    showBox->start(kProgressDelayMs);
    const std::string path =
        panes::FavoritePagePath(context_.profileDir.toStdString(), fileName(page));
    pool_.start(
        [this, page, path, box, showBox, done = std::move(done), stop = stopBuilds_.get_token()] {
            std::string_view unknown;
            std::optional<panes::PageRun> run = makePage(page, &unknown, stop);
            // Leaves before writing, so a page cut short does not replace the existing file, and
            // `done` is not called.
            if (stop.stop_requested())
                return;  // the window and its pages are going
            // The page is written even if the run has a warning. A failed write adds its own text
            // only when there is none yet, so the earlier warning is the one shown.
            if (run && !writePage(path, run->bytes) && !run->warning)
                run->warning = kUnwritablePage + path;
            // Widgets may be used only on the window's thread, so the result is posted there. An
            // event still pending when this object is destroyed is discarded by Qt.
            QMetaObject::invokeMethod(
                this,
                [this, run = std::move(run), unknown, box, showBox, done] {
                    showBox->deleteLater();
                    delete box->data();
                    report(run, unknown);
                    done();
                },
                Qt::QueuedConnection);
        });
}

// Without a source folder the existing file stays as it is, and neither that nor a failed write is
// shown to the user.
void FavoritePages::rebuildNow(Page page) {
    std::string_view unknown;
    std::optional<panes::PageRun> run = makePage(page, &unknown);
    if (!run)
        return;
    writePage(panes::FavoritePagePath(context_.profileDir.toStdString(), fileName(page)),
              run->bytes);
}

bool FavoritePages::writePage(const std::string& path, const std::string& bytes) {
    // The delivered pages normally made the folder; a profile without them gets it now.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return panes::WritePage(path, bytes);
}

// Blocks until the user closes the message; a run without a warning shows nothing.
void FavoritePages::report(const std::optional<panes::PageRun>& run,
                           std::string_view unknownFolderMessage) {
    if (!run) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ferulo"), QtText(unknownFolderMessage),
                        QMessageBox::Ok, &context_.window);
        box.exec();
        return;
    }
    if (run->warning)
        QMessageBox::warning(&context_.window, QStringLiteral("Ferulo"),
                             QString::fromStdString(*run->warning));
}

}  // namespace ferulo::ui

// The Favorite folder's generated pages in a real main window: written when missing after the
// start, kept when present, rebuilt at exit as the settings say, and the folder-unknown message.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/app/app_settings.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/history_page.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/favorite_pages.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::ui::CMainFrame;

namespace {
// A file that is absent or cannot be opened reads as an empty array, so a contains() check on it
// fails instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folders are made first because QFile::open does not create them. QVERIFY returns only
// from this helper: a failed open marks the test as failed, but the caller runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
}  // namespace

// Qt Test runs all test functions on one object. init() gives each of them a new profile folder
// but leaves settings_ alone, so a value set in one function is still in the object when the next
// begins.
class FavoritePagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;

    QString path(const QString& relative) const { return profile_->filePath(relative); }
    QString page(const char* name) const { return path(QStringLiteral("Favorite/") + name); }
    // Opens the window and waits until the missing pages are written.
    CMainFrame* open() {
        // The result is null both when no window came up and when the pages were not ready within
        // 10 seconds, so callers check the pointer before anything else.
        CMainFrame* frame = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        if (!frame)
            return nullptr;
        auto* pages = frame->findChild<ferulo::ui::FavoritePages*>();
        return ferulo::test::WaitUntil([pages] { return pages->isReady(); }, 10000) ? frame
                                                                                    : nullptr;
    }
    // Builds the page from the Favorites folder as it is at the moment of the call. A comparison
    // with it proves that the file came from the same generator and folder, not that the markup
    // itself is right.
    QByteArray expectedBookmark() const {
        return QByteArray::fromStdString(
            ferulo::panes::MakeBookmarkPage(path("Favorites").toStdString()).bytes);
    }

private slots:
    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        // One shortcut lies at the top and one in News. That single entry is what the bulk-open
        // page is expected to count as "News(01)".
        WriteFile(path("Favorites/Site.url"), "[InternetShortcut]\r\nURL=http://site.test/\r\n");
        WriteFile(path("Favorites/News/Paper.url"),
                  "[InternetShortcut]\r\nURL=http://paper.test/\r\n");
    }

    void missingPagesAreWrittenAfterTheStart() {
        CMainFrame* frame = open();
        QVERIFY(frame);
        const QByteArray bookmark = ReadAll(page("bookmark.htm"));
        QVERIFY(bookmark.contains("http://paper.test/"));
        QCOMPARE(bookmark, expectedBookmark());
        QVERIFY(ReadAll(page("bookallopen.htm")).contains("News(01)"));
        QCOMPARE(ReadAll(page("history.htm")),
                 QByteArray::fromStdString(ferulo::panes::HistoryPlaceholderPage()));
        // With this at 0 the delete that follows leaves bookmark.htm unrebuilt; the exit is the
        // subject of another test.
        settings_.bReCompFav = 0;
        delete frame;
    }

    void presentPagesAreKept() {
        WriteFile(page("bookmark.htm"), "old bookmark");
        WriteFile(page("history.htm"), "old history");
        CMainFrame* frame = open();
        QVERIFY(frame);
        QCOMPARE(ReadAll(page("bookmark.htm")), QByteArray("old bookmark"));
        QCOMPARE(ReadAll(page("history.htm")), QByteArray("old history"));
        QVERIFY(ReadAll(page("bookallopen.htm")).contains("News(01)"));
        settings_.bReCompFav = 0;
        delete frame;
    }

    void theExitRebuildsWhatTheSettingsAsk_data() {
        QTest::addColumn<int>("favorites");
        QTest::addColumn<int>("bulkOpen");
        QTest::addColumn<int>("history");
        QTest::newRow("defaults: favorites only") << 1 << 0 << 0;
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("all three") << 1 << 1 << 1;
    }
    // Each row checks all three pages in both directions: "none" demands that nothing changes, and
    // "defaults: favorites only" that bookmark.htm alone does.
    void theExitRebuildsWhatTheSettingsAsk() {
        QFETCH(int, favorites);
        QFETCH(int, bulkOpen);
        QFETCH(int, history);
        CMainFrame* frame = open();
        QVERIFY(frame);
        // Assigned while the window is already open, so the test relies on the exit reading the
        // settings as they are then, not as they were at the start.
        settings_.bReCompFav = static_cast<uint8_t>(favorites);
        settings_.bReCompFavAll = static_cast<uint8_t>(bulkOpen);
        settings_.bReCompIEHistory = static_cast<uint8_t>(history);
        // Taken after open(), because the start has just written these pages; an earlier reading
        // would be empty and would differ whatever the exit did.
        const QByteArray bulkBefore = ReadAll(page("bookallopen.htm"));
        const QByteArray historyBefore = ReadAll(page("history.htm"));
        // Added once the pages are written, so its address can reach bookmark.htm only through a
        // rebuild. It also makes a rebuilt bulk-open page differ from the earlier one.
        WriteFile(path("Favorites/News/Later.url"),
                  "[InternetShortcut]\r\nURL=http://later.test/\r\n");
        // Deleting the window runs the exit, and the files are read only after that.
        delete frame;
        QCOMPARE(ReadAll(page("bookmark.htm")).contains("http://later.test/"), favorites == 1);
        QCOMPARE(ReadAll(page("bookallopen.htm")) != bulkBefore, bulkOpen == 1);
        QCOMPARE(ReadAll(page("history.htm")) != historyBefore, history == 1);
    }

    // The delivered script works with the generated markup in the pane's engine, where the page is
    // shown: a click on a folder opens it.
    void theDeliveredScriptOpensFolders() {
        const QString delivered = qEnvironmentVariable("FERULO_SHARE_DIR") + "/Favorite";
        if (!QFile::exists(delivered + "/bookmark.js"))
            QSKIP("the delivered pages are not built");
        // QFile::copy does not create the target folder, nor does it overwrite an existing file;
        // the new profile of init() holds neither file yet.
        QDir().mkpath(path("Favorite"));
        for (const char* name : {"bookmark.js", "fav.css"})
            QVERIFY(QFile::copy(delivered + "/" + name, page(name)));
        CMainFrame* frame = open();
        QVERIFY(frame);
        // Declared before pane, which is given a pointer to it, so that host is destroyed after
        // pane.
        QWidget host;
        ferulo::ui::FavoritePageEngine pane(
            {*frame, *frame->tabHost(), *frame->commands(), settings_, profile_->path()},
            ferulo::ui::FavoritePageEngine::kNotAPopup, &host);
        // The spy exists before load() is called, so a quick completion cannot slip by unseen.
        QSignalSpy done(pane.engine(), &ferulo::ui::BrowserEngine::documentComplete);
        pane.load(QUrl::fromLocalFile(page("bookmark.htm")));
        QVERIFY(done.wait(10000));
        // Turns the script's callback into a return value by running the event loop until it
        // arrives. After 5 seconds without an answer the result is an empty string, which matches
        // neither "none" nor "block".
        auto evaluate = [&](const QString& script) {
            QString result;
            bool finished = false;
            pane.engine()->RunProgramScript(script, [&](const QVariant& value) {
                result = value.toString();
                finished = true;
            });
            ferulo::test::WaitUntil([&] { return finished; }, 5000);
            return result;
        };
        const QString display = "document.getElementById('treeMenu1').style.display";
        QCOMPARE(evaluate(display), QStringLiteral("none"));
        // The first link whose href mentions treeMenu1 is the folder's own line. The trailing ''
        // gives the script a plain value to return.
        evaluate("document.querySelector(\"a[href*='treeMenu1']\").click(); ''");
        FERULO_TRY_COMPARE(evaluate(display), QStringLiteral("block"));
        settings_.bReCompFav = 0;
        delete frame;
    }

    // A Favorites folder named in the settings file that is not there: the message, no page.
    void anUnknownFavoritesFolderIsReported() {
        // Written before open(), since the start must already find the folder named here.
        WriteFile(path("Ferulo.ini"), "[Folders]\r\nFavorites=/nonexistent/ferulo-favorites\r\n");
        QStringList messages;
        QTimer answer;
        // A modal message box runs its own event loop inside open(), which cannot return until the
        // box is closed. The timer still fires in that loop, notes the text and accepts the box.
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->accept();
            }
        });
        answer.start(50);
        CMainFrame* frame = open();
        QVERIFY(frame);
        // The whole list is compared, so a third message or a single one fails as well. That
        // open() returned a window also shows that the pages count as ready although bookmark.htm
        // was not written.
        QCOMPARE(messages,
                 (QStringList{QStringLiteral("お気に入りフォルダの取得に失敗しました。"),
                              QStringLiteral("お気に入りフォルダの取得に失敗しました。")}));
        QVERIFY(!QFile::exists(page("bookmark.htm")));
        settings_.bReCompFav = 0;
        delete frame;
    }
};

FERULO_ENGINE_TEST_MAIN(FavoritePagesTest)
#include "tst_favorite_pages.moc"

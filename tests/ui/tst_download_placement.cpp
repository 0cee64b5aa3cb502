// Downloads the user places with the save dialog, asked about after the engine's call.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "support/engine_test_env.h"
#include "support/http_server.h"
#include "ui/app/nested_wait.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/download_placement.h"

using ferulo::test::HttpResponse;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::DownloadPlacement;
using ferulo::ui::EngineProfile;

// Runs real downloads from a local server through one engine and answers the save dialogs in the
// user's place. Server, folders, placement and engine are shared by the tests, which Qt Test runs
// in the order they are declared. The exit test has to stay last, because the placement accepts no
// more downloads after it.
class DownloadPlacementTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir folder_;  // where downloads wait for their place
    QTemporaryDir chosen_;  // where the user puts them
    DownloadPlacement* placement_ = nullptr;
    BrowserEngine* engine_ = nullptr;
    // Filled by the asking signal in the order the dialogs come up. The dialogs are not owned
    // here.
    QList<QFileDialog*> asked_;

    void startDownloads(const QString& page) {
        // Emptied before the navigation, so that waitForDialog counts from 1 in each test and a
        // quick dialog is not lost.
        asked_.clear();
        engine_->Navigate2(server_.url(page).toString());
    }
    QFileDialog* waitForDialog(int count) {
        // count is 1-based: 2 waits for the second dialog since startDownloads. Null after 15
        // seconds, which callers check.
        if (!ferulo::ui::WaitUntil([&] { return asked_.size() >= count; }, 15000))
            return nullptr;
        return asked_.at(count - 1);
    }
    // As a user does: goes to the folder, types the name, presses Save.
    void saveAs(QFileDialog* dialog, const QString& name) {
        dialog->setDirectory(chosen_.path());
        // This is the object name of the line edit in Qt's own dialog, so the lookup fails if a
        // native dialog is used.
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setText(name);
        // accept is protected in QFileDialog but public in QDialog. It is virtual, so the cast
        // still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    }
    QStringList waiting() const {
        // Files that wait have hidden names, and without QDir::Hidden the list would look empty
        // too early.
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        for (const char* name : {"a", "b"}) {
            HttpResponse file;
            file.contentType = "application/octet-stream";
            file.body = QByteArray("contents of ") + name;
            file.headers.append(
                {"Content-Disposition", QByteArray("attachment; filename=") + name + ".bin"});
            server_.route(QByteArray("/") + name + ".bin", file);
        }
        // An iframe whose source is an attachment starts a download without a click, so one
        // navigation gives one download here and two on the next page.
        server_.route("/one", "<iframe src='/a.bin'></iframe>");
        server_.route("/two", "<iframe src='/a.bin'></iframe><iframe src='/b.bin'></iframe>");
        placement_ = new DownloadPlacement(folder_.path(), this);
        // The program's own placement stays out of the way: this one takes the profile's downloads.
        QObject::disconnect(EngineProfile::Get(), &QWebEngineProfile::downloadRequested, nullptr,
                            nullptr);
        connect(EngineProfile::Get(), &QWebEngineProfile::downloadRequested, placement_,
                &DownloadPlacement::take);
        connect(placement_, &DownloadPlacement::asking, this,
                [this](QFileDialog* dialog) { asked_.append(dialog); });
        engine_ = new BrowserEngine();
    }
    // The engine was created without a parent, so it is deleted by hand.
    void cleanupTestCase() { delete engine_; }

    void theChosenNameGetsTheFileAndNothingIsLeftBehind() {
        startDownloads("/one");
        QFileDialog* dialog = waitForDialog(1);
        QVERIFY(dialog);
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("a.bin"));
        const QString target = chosen_.filePath("saved a.bin");
        saveAs(dialog, "saved a.bin");
        QVERIFY(ferulo::ui::WaitUntil([&] { return QFile::exists(target); }, 15000));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("contents of a"));
        QVERIFY(ferulo::ui::WaitUntil([&] { return waiting().isEmpty(); }, 5000));
    }

    void aCancelledDialogLeavesNoFile() {
        // The earlier test leaves its file in this shared folder, so the check compares with the
        // list from before instead of expecting an empty folder.
        const QStringList placedBefore = QDir(chosen_.path()).entryList(QDir::Files);
        startDownloads("/one");
        QFileDialog* dialog = waitForDialog(1);
        QVERIFY(dialog);
        QVERIFY(!waiting().isEmpty());  // held under its hidden name meanwhile
        dialog->reject();
        QVERIFY(ferulo::ui::WaitUntil([&] { return waiting().isEmpty(); }, 5000));
        QCOMPARE(QDir(chosen_.path()).entryList(QDir::Files), placedBefore);
    }

    void downloadsAreAskedAboutOneAtATime() {
        startDownloads("/two");
        QFileDialog* first = waitForDialog(1);
        QVERIFY(first);
        // Gives a second dialog the chance to appear while the first is still open; it must not.
        QTest::qWait(300);
        QCOMPARE(asked_.size(), 1);
        saveAs(first, "first.bin");
        QFileDialog* second = waitForDialog(2);
        QVERIFY(second);
        saveAs(second, "second.bin");
        QVERIFY(ferulo::ui::WaitUntil(
            [&] {
                return QFile::exists(chosen_.filePath("first.bin")) &&
                       QFile::exists(chosen_.filePath("second.bin"));
            },
            15000));
        QVERIFY(ferulo::ui::WaitUntil([&] { return waiting().isEmpty(); }, 5000));
    }

    void theExitCancelsWhatWaitsAndRemovesIt() {
        startDownloads("/two");
        QVERIFY(waitForDialog(1));
        // Both files are on disk though only one dialog is open: the second download is held while
        // it waits for its turn.
        QVERIFY(ferulo::ui::WaitUntil([&] { return waiting().size() == 2; }, 15000));
        placement_->end(5000);
        // Checked without waiting, so end has to have removed the files by the time it returns.
        QVERIFY(waiting().isEmpty());
        // Nothing is asked or started any more.
        startDownloads("/one");
        QTest::qWait(1000);
        QVERIFY(asked_.isEmpty());
        QVERIFY(waiting().isEmpty());
    }
};

FERULO_ENGINE_TEST_MAIN(DownloadPlacementTest)
#include "tst_download_placement.moc"

// The page tools in a real main window with pages from a loopback server and a real editor: a
// shell script that records what it was given and edits the file.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/file_lock.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::app::FileLock;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
namespace cmd = ferulo::ui::cmd;

namespace {
// answerBoxes() records each box's whole text and the tests compare it with this string, so every
// character and line break counts.
const QString kQuestion = QStringLiteral(
    "ﾍﾟｰｼﾞの編集を行いますか？\nｴﾃﾞｨﾀを閉じるまで待機します。\n"
    "待機中は、画面の再描画・移動等は、行いません。");
const QString kNoSource =
    QStringLiteral("ソースを表示できません。\n（フレームがある場合は、利用出来ません。）");
// This one string is served as the page's body, compared with innerHTML and compared with the file
// the editor saw. It therefore has to be written the way innerHTML prints it, with the id in
// double quotes. The editor's sed looks for "old text", and the Japanese part shows that the text
// keeps its encoding on the way out and back.
const QString kEditBody = QStringLiteral("<p id=\"t\">old text 日本語</p>");
// %1 is the window to select in: "window" gives window.document, "frames[1]" the document of the
// second frame. The script returns the selected text, so a caller can tell from a non-empty answer
// that the selection was made.
const QString kSelectAll = QStringLiteral(
    "(function(){var d=%1.document;var r=d.createRange();r.selectNodeContents("
    "d.getElementById('s'));var s=d.getSelection();s.removeAllRanges();s.addRange(r);"
    "return s.toString();})()");

// A file that is missing or cannot be opened reads as an empty string. The tests use this to state
// that the editor has not run: its log is then empty.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}  // namespace

// The server is started once for all tests, while init() gives each test a new profile, a new work
// folder and a new window. useEditor() changes settings_ after the window is open, so the tests
// rely on the window looking up the editor when a command runs. A test then triggers a command,
// boxWatch_ answers the boxes from the event loop, and the result is read from the editor's log,
// the files and the page.
class PageToolsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    std::unique_ptr<QTemporaryDir> profile_;
    std::unique_ptr<QTemporaryDir> work_;  // the editor script and what it records
    AppSettings settings_;
    // Owned by this class through a plain pointer: init() sets it and cleanup() deletes it.
    CMainFrame* frame_ = nullptr;
    // A message box is answered before trigger() returns, so the test function cannot click it
    // itself. The timer keeps firing while the box runs its own event loop and clicks from there.
    QTimer boxWatch_;
    // Set it before triggering the command: the box is answered while trigger() is still running.
    // init() puts it back to Yes.
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;
    // The texts of the boxes in the order they were answered, one entry for each box.
    QStringList boxTexts_;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }
    QString profileFile(const QString& name) const { return profile_->filePath(name); }
    QString log() const { return ReadText(work_->filePath("log")); }
    // The pattern has to match from the start of the name, so Ferulo.pageedit.lock is not counted;
    // the tests check the lock separately.
    QStringList pageEditFiles() const {
        return QDir(profile_->path()).entryList({QStringLiteral("PageEdit*")}, QDir::Files);
    }

    // Gives null when no tab was made or the page did not finish within 10 seconds, so callers
    // check the result before they use it.
    CChildFrame* openLoaded(const QString& path) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url(path), 0);
        if (!tab)
            return nullptr;
        // The engine belongs to the tab, so the spy can be attached only once the tab exists.
        // wait() runs the event loop, in which the load goes on.
        QSignalSpy done(tab->view()->engine(), &BrowserEngine::documentComplete);
        return done.wait(10000) ? tab : nullptr;
    }
    // The script's value, in the program's world as the page tools run theirs. The engine
    // answers scripts in order, so this also waits for every script sent before.
    QVariant run(CChildFrame* tab, const QString& script) {
        QVariant result;
        // A script may well answer with an invalid value, so the answer's arrival needs a flag of
        // its own. Without an answer the caller gets an invalid QVariant, which turns into an
        // empty string.
        bool answered = false;
        tab->view()->engine()->RunProgramScript(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        if (!ferulo::test::WaitUntil([&] { return answered; }, 10000))
            qWarning("the script never answered");
        return result;
    }
    QString body(CChildFrame* tab) {
        return run(tab, QStringLiteral("document.body.innerHTML")).toString();
    }
    // An editor that logs its argument, keeps a copy of the file, waits and edits it.
    void useEditor(double seconds, const QString& firstStep = {}) {
        const QString path = work_->filePath("edit.sh");
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write((QStringLiteral("#!/bin/sh\n"
                                     "echo \"start $1\" >> '%1/log'\n") +
                      firstStep +
                      QStringLiteral("cp \"$1\" '%1/seen.htm'\n"
                                     "sleep %2\n"
                                     "sed -i 's/old text/new text/' \"$1\"\n"
                                     "echo end >> '%1/log'\n"))
                         .arg(work_->path())
                         .arg(seconds)
                         .toUtf8());
        // The script has to be completely written before a command can run it.
        script.close();
        // The script is started by its path, which needs the execute permission that a newly
        // written file lacks.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The quotes keep the path together as one word. The page's file reaches the script as its
        // first argument, $1.
        settings_.ViewSourceEditor = ("'" + path + "' ").toStdString();
    }
    // Answers every message box: the question with answer_, the others with OK.
    void answerBoxes() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A box that was answered may still exist for a while as a hidden widget. Skipping it
            // keeps its text from being recorded twice.
            if (!box || !box->isVisible())
                continue;
            boxTexts_.append(box->text());
            // A Yes button marks the question; the plain messages have only OK, and asking those
            // for answer_ would give no button to click.
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? box->button(answer_) : box->button(QMessageBox::Ok))->click();
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        // No blanks stand between the body tags and kEditBody, so the page's innerHTML equals
        // kEditBody exactly.
        server_.route(
            "/edit",
            ("<html><head><title>E</title></head><body>" + kEditBody + "</body></html>").toUtf8());
        server_.route("/frameset",
                      "<html><frameset cols='50%,50%'><frame src='/edit'><frame src='/edit'>"
                      "</frameset></html>");
        server_.route("/empty", "<html><head><title>0</title></head><body></body></html>");
        // Both elements have blanks at their edges to show the trimming. The paragraph's HTML "
        // <b>bold</b> and <i>it</i>\n" is expected as "<b>bold</b> and <i>it</i>". The pre element
        // keeps its blanks in the selected text as well, so "Hello 世界" comes out only if the
        // program trims it.
        server_.route("/sel",
                      "<html><body><p>before</p><p id=s>  <b>bold</b> and <i>it</i>\n</p>"
                      "<pre id=t>\n  Hello 世界  \n</pre></body></html>");
        server_.route("/inner", "<html><body><div id=s> <i>inner</i> 枠 </div></body></html>");
        // The first frame is cross-origin: reading it throws and must not end the search.
        server_.route("/framed",
                      "<html><body><iframe src='data:text/html,<p id=s>other</p>'></iframe>"
                      "<iframe src='/inner'></iframe></body></html>");
        // Connected once, as the timer lives as long as the test object. A connection made in
        // init() would add up from test to test and run answerBoxes() several times at each tick.
        connect(&boxWatch_, &QTimer::timeout, this, &PageToolsTest::answerBoxes);
    }
    void init() {
        // Replacing the pointers removes the folders of the test before, whose window cleanup()
        // has already deleted.
        profile_ = std::make_unique<QTemporaryDir>();
        work_ = std::make_unique<QTemporaryDir>();
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        QVERIFY(frame_);
        answer_ = QMessageBox::Yes;
        boxTexts_.clear();
        boxWatch_.start(20);
    }
    void cleanup() {
        // The timer stops first so that answerBoxes() does not run while the window is being taken
        // down.
        boxWatch_.stop();
        delete frame_;
        frame_ = nullptr;
    }

    void commandsNeedAPage() {
        // A window that was just opened has no tab, so the commands start disabled; one loaded
        // page has to enable all three.
        const int ids[] = {cmd::kPageEdit, cmd::kSelectionSource, cmd::kCopySelectionText};
        for (int id : ids)
            QVERIFY(!command(id)->isEnabled());
        QVERIFY(openLoaded("/edit"));
        for (int id : ids)
            QVERIFY(command(id)->isEnabled());
    }

    // The editor gets the body in a file of the profile; the window keeps running while it
    // edits; its result becomes the page's body and the file goes.
    void pageEditPutsTheEditedBodyBack() {
        CChildFrame* tab = openLoaded("/edit");
        QVERIFY(tab);
        // Two seconds is twice the gap allowed below, so a window that stood still while the
        // editor ran could not pass.
        useEditor(2);
        QElapsedTimer clock;
        qint64 last = 0, longestGap = 0;
        QTimer tick;
        // Each tick measures the time since the one before. Ticks at 20, 40 and 2040 ms would give
        // a longest gap of 2000 ms, which is what a blocked event loop looks like.
        connect(&tick, &QTimer::timeout, this, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        clock.start();
        tick.start(20);

        command(cmd::kPageEdit)->trigger();
        QCOMPARE(boxTexts_, QStringList{kQuestion});
        FERULO_TRY_VERIFY_WITH_TIMEOUT(log().contains("end"), 15000);
        // The script logs "end" before the program has read the file back, so the new body may
        // come a little later and is waited for.
        FERULO_TRY_COMPARE(body(tab), QString(kEditBody).replace("old", "new"));
        tick.stop();
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));

        // The name is PageEdit, eight digits and .htm, as in PageEdit00000001.htm. The folder's
        // path is escaped because it may hold characters that mean something in a pattern.
        const QRegularExpression argument("^start " + QRegularExpression::escape(profile_->path()) +
                                          "/PageEdit\\d{8}\\.htm\n");
        QVERIFY2(argument.match(log()).hasMatch(), qPrintable(log()));
        // The editor is given the body's HTML alone, without the html, head and body tags around
        // it.
        QCOMPARE(ReadText(work_->filePath("seen.htm")), kEditBody);
        QCOMPARE(pageEditFiles(), QStringList());
        QVERIFY(!QFile::exists(profileFile("Ferulo.pageedit.lock")));
        QVERIFY(command(cmd::kPageEdit)->isEnabled());
    }

    void pageEditAnsweredNoDoesNothing() {
        CChildFrame* tab = openLoaded("/edit");
        QVERIFY(tab);
        useEditor(0);
        answer_ = QMessageBox::No;
        command(cmd::kPageEdit)->trigger();
        QCOMPARE(boxTexts_, QStringList{kQuestion});
        QCOMPARE(body(tab), kEditBody);
        // That something does not happen can be seen only after a while: the pause gives an editor
        // started by mistake the time to write its log.
        ferulo::test::Pause(300);
        QCOMPARE(log(), QString());
        QCOMPARE(pageEditFiles(), QStringList());
    }

    void pageWithoutBodyHtmlShowsTheMessage_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("frameset") << "/frameset";
        QTest::newRow("empty body") << "/empty";
    }
    void pageWithoutBodyHtmlShowsTheMessage() {
        QFETCH(QString, path);
        CChildFrame* tab = openLoaded(path);
        QVERIFY(tab);
        useEditor(0);
        command(cmd::kPageEdit)->trigger();
        // The question comes first and is answered Yes; the message follows only when the page has
        // answered that it has no HTML to give, so it is waited for.
        FERULO_TRY_COMPARE(boxTexts_, (QStringList{kQuestion, kNoSource}));
        ferulo::test::Pause(300);
        QCOMPARE(log(), QString());
        QCOMPARE(pageEditFiles(), QStringList());
    }

    // Only one page edit runs at a time; the next one waits for its turn without blocking.
    void editsOfTwoTabsTakeTurns() {
        CChildFrame* first = openLoaded("/edit");
        CChildFrame* second = openLoaded("/edit");
        QVERIFY(first && second);
        useEditor(1);
        frame_->tabHost()->activate(first);
        command(cmd::kPageEdit)->trigger();
        // The second edit must start while the first holds the turn, so the test waits until the
        // first editor is really running. The editor's sleep of one second leaves room for that.
        FERULO_TRY_VERIFY(log().startsWith("start"));
        frame_->tabHost()->activate(second);
        command(cmd::kPageEdit)->trigger();
        FERULO_TRY_COMPARE_WITH_TIMEOUT(log().count("end"), 2, 15000);
        // Edits in turn give start, end, start, end. Two at once would give start, start, end,
        // end, and lines[1] would not be "end".
        const QStringList lines = log().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1] == "end" && lines[3] == "end", qPrintable(log()));
        QVERIFY(lines[0] != lines[2]);  // each tab has a file of its own
        const QString edited = QString(kEditBody).replace("old", "new");
        FERULO_TRY_COMPARE(body(first), edited);
        FERULO_TRY_COMPARE(body(second), edited);
        QCOMPARE(pageEditFiles(), QStringList());
        QVERIFY(!QFile::exists(profileFile("Ferulo.pageedit.lock")));
    }

    // A tab closed while its editor runs gives back the turn and its file at once.
    void closingTheTabEndsItsEdit() {
        CChildFrame* tab = openLoaded("/edit");
        QVERIFY(tab);
        // The sleep keeps the editor running while the tab is closed and the checks that follow
        // are made.
        useEditor(1.5);
        command(cmd::kPageEdit)->trigger();
        FERULO_TRY_VERIFY(log().startsWith("start"));
        frame_->tabHost()->closeTabs({tab});
        FERULO_TRY_COMPARE(pageEditFiles(), QStringList());
        QVERIFY(!QFile::exists(profileFile("Ferulo.pageedit.lock")));
        // Taking the lock here proves that the closed tab let go of it, beyond its file being
        // gone. It is released again straight away.
        FileLock turn;
        QCOMPARE(turn.TryLock(profileFile("Ferulo.pageedit.lock").toStdString()),
                 FileLock::State::Held);
        turn.Unlock();
        // The script runs on after the tab has closed. Its sed then finds no file, but the shell
        // goes on to the next line and still logs "end". The check after the pause shows that this
        // late ending brings no PageEdit file back.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(log().contains("end"), 10000);
        ferulo::test::Pause(200);
        QCOMPARE(pageEditFiles(), QStringList());
    }

    void selectionSourceOpensTheSelectionsHtml_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("selectIn");  // the window whose #s is selected, or none
        QTest::addColumn<QString>("expected");
        QTest::newRow("top document") << "/sel"
                                      << "window"
                                      << "<b>bold</b> and <i>it</i>";
        QTest::newRow("same-origin frame after a cross-origin one") << "/framed"
                                                                    << "frames[1]"
                                                                    << "<i>inner</i> 枠";
        QTest::newRow("nothing selected") << "/framed"
                                          << ""
                                          << "";
    }
    void selectionSourceOpensTheSelectionsHtml() {
        QFETCH(QString, path);
        QFETCH(QString, selectIn);
        QFETCH(QString, expected);
        CChildFrame* tab = openLoaded(path);
        QVERIFY(tab);
        useEditor(0);
        // The script's answer is the selected text, so the command is not triggered before the
        // selection is in place.
        if (!selectIn.isEmpty())
            FERULO_TRY_VERIFY(!run(tab, kSelectAll.arg(selectIn)).toString().isEmpty());
        command(cmd::kSelectionSource)->trigger();
        const QString file = profileFile("SelSource.htm");
        if (expected.isEmpty()) {
            // Scripts are answered in order, so this answer comes after the one to a script the
            // command has sent. The pause then leaves time for an editor that should not start.
            run(tab, "0");
            ferulo::test::Pause(300);
            QVERIFY(!QFile::exists(file));
            QCOMPARE(log(), QString());
            return;
        }
        FERULO_TRY_VERIFY(log().contains("end"));
        // Comparing the whole log shows that the editor ran once and was given the fixed name
        // SelSource.htm, not a numbered one.
        QCOMPARE(log(), "start " + file + "\nend\n");
        QCOMPARE(ReadText(work_->filePath("seen.htm")), expected);
        QCOMPARE(ReadText(file), expected);  // it stays
        QVERIFY(boxTexts_.isEmpty());
    }

    // A link planted at the file's name (the profile may lie in a folder others can write)
    // would have the page's text written over the file it names: the editor gets a new file.
    void plantedLinksAreNeverWrittenThrough_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The link is planted at a name of the kind the command uses: a numbered one for the page
        // edit, the fixed one for the selection source.
        QTest::newRow("page edit") << int(cmd::kPageEdit) << "/edit"
                                   << "PageEdit00000001.htm" << kEditBody;
        QTest::newRow("selection source") << int(cmd::kSelectionSource) << "/sel"
                                          << "SelSource.htm"
                                          << "<b>bold</b> and <i>it</i>";
    }
    void plantedLinksAreNeverWrittenThrough() {
        QFETCH(int, command);
        QFETCH(QString, page);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        CChildFrame* tab = openLoaded(page);
        QVERIFY(tab);
        const QString victim = work_->filePath("victim");
        QFile planted(victim);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("keep");
        planted.close();
        // The link stands in the profile under the name the command would use and points to the
        // victim file in the work folder.
        QVERIFY(QFile::link(victim, profileFile(name)));
        // stat without -L describes the name itself, so a link would be logged as a symbolic link.
        // %F gives the kind of file and %a its permissions; neither is a numbered place, so arg()
        // leaves them alone.
        useEditor(0, QStringLiteral("stat -c '%F %a' \"$1\" >> '%1/log'\n"));
        if (command == cmd::kSelectionSource)
            FERULO_TRY_VERIFY(!run(tab, kSelectAll.arg("window")).toString().isEmpty());
        // The fetched number named command hides the method of that name, hence this->.
        this->command(command)->trigger();
        FERULO_TRY_VERIFY_WITH_TIMEOUT(log().contains("end"), 15000);
        QCOMPARE(log().section('\n', 1, 1), QStringLiteral("regular file 600"));
        QCOMPARE(ReadText(work_->filePath("seen.htm")), expected);
        // The victim keeps its text, so nothing was written through the link.
        QCOMPARE(ReadText(victim), QStringLiteral("keep"));
    }

    void copyTextOnlyCopiesTheTrimmedText_data() {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("expected");
        QTest::newRow("selection") << true << "Hello 世界";
        QTest::newRow("nothing selected: the clipboard stays") << false << "before";
    }
    void copyTextOnlyCopiesTheTrimmedText() {
        QFETCH(bool, select);
        QFETCH(QString, expected);
        CChildFrame* tab = openLoaded("/sel");
        QVERIFY(tab);
        // A known text to start from: in the row without a selection it must still be there
        // afterwards.
        QApplication::clipboard()->setText("before");
        if (select) {
            // The quoted 's' occurs once in the script, as the element's id. Exchanging it selects
            // the pre element, whose blanks survive in the selected text.
            const QString script = QString(kSelectAll).replace("'s'", "'t'");
            QVERIFY(!run(tab, script.arg("window")).toString().isEmpty());
        }
        command(cmd::kCopySelectionText)->trigger();
        // Waits until the script the command sent has been answered; without this the row that
        // expects "before" could pass before the command had done anything.
        run(tab, "0");
        FERULO_TRY_COMPARE(QApplication::clipboard()->text(), expected);
        QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());
    }
};

FERULO_ENGINE_TEST_MAIN(PageToolsTest)
#include "tst_page_tools.moc"

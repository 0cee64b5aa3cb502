// Searching and marking real pages from a loopback server: the markers, counts and context
// lines, stepping through the hits, comments made visible, and the commands that reach them.
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/app/app_settings.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/search/keyword_highlight_dialog.h"
#include "ui/search/page_markup.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CFeruloView;
using ferulo::ui::CMainFrame;

namespace {
// Compared letter for letter with the first marker's `style` attribute, so the search has to pass
// it on unchanged.
const QString kStyle = QStringLiteral("color: black; background-color: #ffff66");
const QString kId = QStringLiteral("CHtmlView_Search");
const QString kCommentStyle =
    QStringLiteral("font-size: x-small; font-weight: bold; color: black; background-color:#a0ffff");
const QString kCommentId = QStringLiteral("CHtmlView_Comment");

// What the markers look like in a document: how many, whether any sits in another, their texts.
const QString kMarkerReport = QStringLiteral(
    "(function(){function report(doc,id){var m=doc.querySelectorAll('span[id=\"'+id+'\"]');"
    "var nested=0,texts=[];m.forEach(function(s){if(s.parentElement.closest('span[id=\"'+id+'\"]'))"
    "nested++;texts.push(s.textContent);});return {count:m.length,nested:nested,texts:texts,"
    "style:m.length?m[0].getAttribute('style'):''};}"
    "var out=[];var "
    "body=document.body;if(body&&body.nodeName!=='FRAMESET')out.push(report(document,"
    "'%1'));for(var i=0;i<frames.length;i++)out.push(report(frames[i].document,'%1'));"
    "return JSON.stringify(out);})()");
}  // namespace

// Every test gets a new main frame on a temporary profile, opens one page of the loopback server
// in a tab and drives the search code on it. The helpers turn the callback answers of the engine
// and the search functions into plain return values by waiting for them. What the search leaves
// behind is then read from two sides: the view's `searchState()` and the page's own DOM through
// `kMarkerReport`.
class PageSearchTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    // One object for the whole run: `cleanup()` replaces only the frame, so a setting changed by
    // one test keeps its value in the tests after it.
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    // Returns null when no tab opens or the page does not complete within 10 seconds, so callers
    // check the view before using it. The view is reached through the frame's tab host and must
    // not be kept beyond the test, as `cleanup()` deletes the frame.
    CFeruloView* openLoaded(const QString& path) {
        auto* tab = frame_->tabHost()->OpenUrlInNewTab(server_.url(path).toString(), 0);
        if (!tab)
            return nullptr;
        // The spy sees only signals emitted after it is made, and `wait()` needs a new one, so
        // nothing that runs the event loop may come between opening the tab and this line.
        QSignalSpy done(tab->view()->engine(), &BrowserEngine::documentComplete);
        if (!done.wait(10000))
            return nullptr;
        // A frameset's frames finish after the page itself.
        ferulo::test::Pause(200);
        return tab->view();
    }
    // Waits up to 10 seconds for the script's value and returns an empty string if none came. The
    // value goes through `QVariant::toString()`, so scripts that report something structured have
    // to return it as text, as `kMarkerReport` does with JSON.
    QString evaluate(CFeruloView* view, const QString& script) {
        QString result;
        bool finished = false;
        view->engine()->RunProgramScript(script, [&](const QVariant& value) {
            result = value.toString();
            finished = true;
        });
        ferulo::test::WaitUntil([&] { return finished; }, 10000);
        return result;
    }
    int highlight(CFeruloView* view, const QString& text) {
        // No real count is negative, so -100 means that no answer has come yet. A caller that gets
        // it back sees a timeout, not "0 hits".
        int count = -100;
        ferulo::ui::HighlightAll(view, text, 0, kStyle, kId, [&](int n) { count = n; });
        ferulo::test::WaitUntil([&] { return count != -100; }, 10000);
        return count;
    }
    bool step(CFeruloView* view, const QString& text, bool forward) {
        // Three states in one int: -1 while waiting, 0 for no hit, 1 for a hit. A timeout
        // therefore returns false like a search without a hit.
        int found = -1;
        ferulo::ui::FindNextMatch(view, text, forward, true, [&](bool hit) { found = hit; });
        ferulo::test::WaitUntil([&] { return found != -1; }, 10000);
        return found == 1;
    }
    // The top document's selected text or, when that is empty, the first non-empty one among its
    // direct frames.
    QString selection(CFeruloView* view) {
        return evaluate(
            view, QStringLiteral("(function(){var s=document.getSelection().toString();"
                                 "for(var i=0;!s&&i<frames.length;i++)s=frames[i].getSelection()"
                                 ".toString();return s;})()"));
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/plain", "<html><body><p>Apple pie and apple tart</p></body></html>");
        // The script holds the word too; with only two hits expected, it must not be counted.
        server_.route("/nested",
                      "<html><body><div><b>apple</b> and <i><u>APPLE</u></i> too"
                      "</div><script>var apple=1;</script></body></html>");
        // The word lies in three text nodes, "ap", "pl" and "e", so no single node contains it.
        server_.route("/split", "<html><body><p>an ap<b>pl</b>e here</p></body></html>");
        server_.route("/inbody", "<html><body>apple</body></html>");
        // Two spaces in the first gap and a space with a line break in the second: each gap is
        // shown as one space, which gives two hits for a search for " ".
        server_.route("/spaces", "<html><body><p>a  b\n c</p></body></html>");
        server_.route("/frames",
                      "<html><frameset cols='50%,50%'><frame src='/left'>"
                      "<frame src='/right'></frameset></html>");
        server_.route("/left", "<html><body><p>apple left</p></body></html>");
        server_.route("/right", "<html><body><p>apple right apple</p></body></html>");
        // The hits' offsets are 0, 8 and 12 when each paragraph break counts as one position:
        // "one" fills 0 to 2, "two one" starts at 4 and its "one" at 8, and the last paragraph
        // starts at 12.
        server_.route("/steps", "<html><body><p>one</p><p>two one</p><p>one</p></body></html>");
        // Four cases in one page: a real comment, a whole comment inside a script string, a lone
        // comment end in a script, and an escaped arrow in ordinary text that is no comment at
        // all.
        server_.route("/comments",
                      "<html><body><!-- first --><p>text</p><script>var s = '<!-- in script -->';"
                      "var t = 'stray -->';</script><p>plain --&gt; arrow</p></body></html>");
        server_.route("/nocomments", "<html><body><p id=x>no comments here</p></body></html>");
    }
    // Runs before every test function and also before every data row, so no search state passes
    // from one row to the next.
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // `contexts` has one line per hit, each ended by a line break, with the text of the element
    // around the hit and its ordinary spaces removed. `markers` has one "count:texts" group per
    // document, separated by spaces.
    void highlightMarksEveryHit_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("contexts");
        QTest::addColumn<QString>("markers");  // per document: marker count and their texts
        QTest::newRow("plain text, any case")
            << "/plain"
            << "apple" << 2 << "Applepieandappletart\nApplepieandappletart\n"
            << "2:Apple|apple";
        // The context is that of the innermost element: "apple" from the `b` and "APPLE" from the
        // `u`, not the whole `div`.
        QTest::newRow("nested elements, not in scripts") << "/nested"
                                                         << "Apple" << 2 << "apple\nAPPLE\n"
                                                         << "2:apple|APPLE";
        // Hits and markers are counted apart: one hit, but a marker for each of the three text
        // nodes. The context is the paragraph, the element that encloses all the parts.
        QTest::newRow("a word split by tags is one hit") << "/split"
                                                         << "apple" << 1 << "anapplehere\n"
                                                         << "3:ap|pl|e";
        // With no element but the body around the hit, the context is the text as typed, "APPLE",
        // while the marker keeps the page's own "apple".
        QTest::newRow("straight in the body: the search text") << "/inbody"
                                                               << "APPLE" << 1 << "APPLE\n"
                                                               << "1:apple";
        QTest::newRow("a single space: non-breaking spaces") << "/spaces"
                                                             << " " << 2 << "abc\nabc\n"
                                                             << "2:\u00a0|\u00a0";
        // 1 hit on the left and 2 on the right add up to 3. The report leaves out a document whose
        // body is a frameset, so the first group is already the left frame's.
        QTest::newRow("a frameset: every frame")
            << "/frames"
            << "apple" << 3 << "appleleft\napplerightapple\napplerightapple\n"
            << "1:apple 2:apple|apple";
        QTest::newRow("nothing found") << "/plain"
                                       << "pear" << 0 << ""
                                       << "0:";
    }
    void highlightMarksEveryHit() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, contexts);
        QFETCH(QString, markers);
        CFeruloView* view = openLoaded(path);
        QVERIFY(view);
        // Twice: the first markers are unwrapped, never nested.
        for (int round = 0; round < 2; ++round) {
            // The same count is expected in both rounds: marking again must neither lose hits nor
            // find more because the page now contains the first round's spans.
            QCOMPARE(highlight(view, text), count);
            // A marked space came back as a non-breaking one, which the context keeps.
            if (round == 0)
                QCOMPARE(QString::fromStdString(view->searchState().contextList), contexts);
            QStringList perDocument;
            // `arg()` fills both `%1` places, for the top document and for its frames. If the
            // script gave no answer the array is empty and the comparison after the loop fails,
            // even for "nothing found", which still expects "0:".
            const QJsonArray reports =
                QJsonDocument::fromJson(evaluate(view, kMarkerReport.arg(kId)).toUtf8()).array();
            for (const QJsonValue& report : reports) {
                const QJsonObject r = report.toObject();
                QCOMPARE(r.value("nested").toInt(), 0);
                if (r.value("count").toInt() > 0)
                    QCOMPARE(r.value("style").toString(), kStyle);
                QStringList texts;
                for (const QJsonValue& t : r.value("texts").toArray())
                    texts.append(t.toString());
                // Two markers "Apple" and "apple" become "2:Apple|apple"; a document without
                // markers becomes "0:".
                perDocument.append(QString::number(r.value("count").toInt()) + ":" +
                                   texts.join('|'));
            }
            QCOMPARE(perDocument.join(' '), markers);
        }
        // The state keeps the text as it was typed, for example "Apple", whatever case the page
        // has.
        QCOMPARE(QString::fromStdString(view->searchState().searchText), text);
        QCOMPARE(QString::fromStdString(view->searchState().markerId), kId);
    }

    void anEmptyTextMarksNothing() {
        CFeruloView* view = openLoaded("/plain");
        QVERIFY(view);
        // The answer has to come here too: without one, `highlight()` would return -100 and not 0.
        QCOMPARE(highlight(view, QString()), 0);
    }

    void stepsForwardWrapAfterTheLastHit() {
        CFeruloView* view = openLoaded("/steps");
        QVERIFY(view);
        // A bookmark is "frame:offset", with -1 for the page itself when it has no frames. The
        // offsets follow from the text of "/steps".
        const QString positions[] = {"-1:0", "-1:8", "-1:12"};
        for (const QString& expected : positions) {
            QVERIFY(step(view, "one more words", true));  // the first word only
            QCOMPARE(QString::fromStdString(view->searchState().position.bookmark), expected);
            QCOMPARE(selection(view), QStringLiteral("one"));
        }
        // The step after the last hit reports no hit and clears the position. Only the next call
        // starts over, which is why the same step is made twice here.
        QVERIFY(!step(view, "one", true));
        QVERIFY(view->searchState().position.bookmark.empty());
        QCOMPARE(view->searchState().position.frameIndex, 0);
        QVERIFY(step(view, "one", true));
        QCOMPARE(QString::fromStdString(view->searchState().position.bookmark), "-1:0");
        // Backward from the first hit finds nothing and starts afresh.
        QVERIFY(!step(view, "one", false));
        // The failed step has cleared the position, and a backward search without one begins at
        // the end: offset 12 is the last "one".
        QVERIFY(step(view, "one", false));
        QCOMPARE(QString::fromStdString(view->searchState().position.bookmark), "-1:12");
    }

    void stepsThroughFrames() {
        CFeruloView* view = openLoaded("/frames");
        QVERIFY(view);
        // Backward from a fresh state starts in the last frame.
        QVERIFY(step(view, "apple", false));
        QCOMPARE(view->searchState().position.frameIndex, 1);
        // "apple right apple" has its second hit at offset 12, after "apple " and "right " with
        // six characters each. Going backward it comes first.
        QCOMPARE(QString::fromStdString(view->searchState().position.bookmark), "1:12");
        QVERIFY(step(view, "apple", false));
        QCOMPARE(QString::fromStdString(view->searchState().position.bookmark), "1:0");
        QVERIFY(step(view, "apple", false));
        QCOMPARE(view->searchState().position.frameIndex, 0);
        // This step fails past the first frame's only hit and so resets the position. The forward
        // loop below relies on that to start at "0:0".
        QVERIFY(!step(view, "apple", false));
        // Forward runs from the first frame to the last.
        QStringList seen;
        // Ends at the first step without a hit. The bookmark is read right after each successful
        // step, since the next call overwrites or clears it.
        while (step(view, "apple", true))
            seen.append(QString::fromStdString(view->searchState().position.bookmark));
        QCOMPARE(seen, (QStringList{"0:0", "1:0", "1:12"}));
    }

    void aNavigationForgetsTheStep() {
        CFeruloView* view = openLoaded("/steps");
        QVERIFY(view);
        QVERIFY(step(view, "one", true));
        // The second step leaves the bookmark at "-1:8", so the check at the end sees a position
        // that was really dropped.
        QVERIFY(step(view, "one", true));
        QSignalSpy done(view->engine(), &BrowserEngine::documentComplete);
        // The address is the one already shown: loading the same page again must forget the
        // position as well.
        view->navigate(server_.url("/steps").toString());
        QVERIFY(done.wait(10000));
        QVERIFY(view->searchState().position.bookmark.empty());
    }

    void commentsBecomeVisible() {
        CFeruloView* view = openLoaded("/comments");
        QVERIFY(view);
        for (int round = 0; round < 2; ++round) {
            // 0 is the expected answer, so the start value has to be something else for the wait
            // below to notice that the answer came.
            int result = -100;
            ferulo::ui::ShowComments(view, kCommentStyle, kCommentId, [&](int r) { result = r; });
            FERULO_TRY_COMPARE(result, 0);
            const QJsonObject report =
                QJsonDocument::fromJson(evaluate(view, kMarkerReport.arg(kCommentId)).toUtf8())
                    .array()
                    .first()
                    .toObject();
            QCOMPARE(report.value("nested").toInt(), 0);
            QCOMPARE(report.value("style").toString(), kCommentStyle);
            // The body's comment shows; the ones in the script are rewritten but not shown.
            const QJsonArray texts = report.value("texts").toArray();
            // The second round must still give one marker that is not nested: a comment already
            // shown is not wrapped again.
            QCOMPARE(texts.size(), 1);
            QCOMPARE(texts.first().toString(), QStringLiteral("<!-- first -->"));
            // A script's content is raw text to the HTML parser. The inserted tags and entities
            // stay in it as characters, and `querySelectorAll()` finds no span there.
            const QString script = evaluate(view, "document.scripts[0].textContent");
            QVERIFY2(script.contains("&lt;!-- in script --&gt;</span>"), qPrintable(script));
            // A comment end without a start gets the escaped arrow and the closing tag as well.
            QVERIFY2(script.contains("stray --&gt;</span>"), qPrintable(script));
            // The arrow written as `--&gt;` in the page reads the same afterwards: ordinary text
            // is not taken for a comment end.
            QCOMPARE(evaluate(view, "document.body.lastElementChild.textContent"),
                     QStringLiteral("plain --> arrow"));
        }
    }

    void aPageWithoutCommentsStaysAsItIs() {
        CFeruloView* view = openLoaded("/nocomments");
        QVERIFY(view);
        // The served HTML has no such mark, so a body built anew from the page's source would lose
        // it. The trailing `''` only gives the script a string to return.
        evaluate(view, "document.getElementById('x').dataset.mark='kept'; ''");
        int result = -100;
        ferulo::ui::ShowComments(view, kCommentStyle, kCommentId, [&](int r) { result = r; });
        FERULO_TRY_COMPARE(result, 0);
        // The very same element: nothing was pasted over it.
        QCOMPARE(evaluate(view, "document.getElementById('x').dataset.mark"),
                 QStringLiteral("kept"));
    }

    // The keyword highlight from the tab menu's item and from Ctrl+F, through its dialog.
    void keywordHighlightCommand_data() {
        QTest::addColumn<int>("command");
        // Both rows run the same steps and expect the same messages; only the command number that
        // looks up the action differs.
        QTest::newRow("tab menu item") << 1074;
        QTest::newRow("Ctrl+F with CtrlF 2") << 36288;
    }
    void keywordHighlightCommand() {
        QFETCH(int, command);
        settings_.CtrlF = 2;
        CFeruloView* view = openLoaded("/plain");
        QVERIFY(view);
        QStringList messages;
        bool triedEmpty = false;
        QTimer answer;
        // Runs every 50 ms and answers whatever modal window is on top. With none open, both casts
        // give null and the tick does nothing.
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Read the text before accepting: the box may be gone afterwards.
                messages.append(box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<ferulo::ui::KeywordHighlightDialog*>(modal)) {
                // First an empty word, which the dialog refuses, then the word.
                dialog->setText(triedEmpty ? QStringLiteral("apple") : QString());
                // Set at the first visit to the dialog, so the second one, after the refusal,
                // enters "apple".
                triedEmpty = true;
                // Later: its refusal is a message box of its own, which this timer answers.
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            }
        });
        // Has to run before the action is triggered: once the modal dialog is open, only this
        // timer can answer it.
        answer.start(50);
        QAction* action = ferulo::test::FindAction(frame_, command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        // Two messages are expected: the refusal of the empty word, which asks for a search text,
        // and then the result, which says that 2 were found for 'apple'.
        FERULO_TRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages[0], QStringLiteral("検索文字列を入力して下さい。"));
        QCOMPARE(messages[1], QStringLiteral("2個見つかりました。: 'apple'"));
        // The command fills the same state of the view that a direct `HighlightAll()` call does.
        QCOMPARE(view->searchState().contextList.empty(), false);
    }
};

FERULO_ENGINE_TEST_MAIN(PageSearchTest)
#include "tst_page_search.moc"

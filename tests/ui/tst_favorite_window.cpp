// The Favorite window with the real engine and the delivered pages: links of the favorites page
// open in tabs by the settings, a folder's right click opens its favorites, the page selector's
// commands, the text-search page searching a loopback page, what a remote page cannot reach, and
// the pane hiding itself.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/app_settings.h"
#include "core/panes/favorites_pages.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/profile_folder.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/favorite_bar.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/favorite_window.h"
#include "ui/panes/pane_auto_hide.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::test::Pause;
using ferulo::test::RunInPage;
using ferulo::test::WaitForPageValue;
using ferulo::test::WaitUntil;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CMainFrame;
using ferulo::ui::FavoritePageEngine;
using ferulo::ui::FavoriteWindow;

namespace {
// Command numbers that trigger() looks up in the window's actions. Both commands are toggles, so
// their effect depends on the state they find.
constexpr int kFavoriteWindow = 32816;
constexpr int kAutoHide = 36407;

// A failed open is passed over in silence here; the test then fails later, where the file's
// content is expected.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The text of a .url file with its CRLF line ends. The server's address is part of it, so
// shortcuts can be written only while the server runs.
QByteArray Shortcut(const QUrl& url) {
    return "[InternetShortcut]\r\nURL=" + url.toString().toUtf8() + "\r\n";
}

// A local page that tries to read another local file by XHR and by fetch and shows what it got in
// its title: "x=<xhr> f=<fetch>".
QByteArray LocalFileReader(const QUrl& secret) {
    // The XHR is synchronous (third argument false), so x has its value before fetch starts. The
    // title is set once, when fetch settles, and so carries both results together. QString::arg
    // fills both places marked %1 with the same address.
    return QStringLiteral(R"(<html><body><script>
var x;
try {
  var r = new XMLHttpRequest(); r.open("GET", "%1", false); r.send();
  x = r.responseText || "empty";
} catch (e) { x = "denied"; }
function report(f) { document.title = "x=" + x + " f=" + f; }
fetch("%1").then(function (r) { return r.text(); })
  .then(report, function () { report("denied"); });
</script></body></html>)")
        .arg(secret.toString())
        .toUtf8();
}

// The file to be read lies in the profile's root and the page in Downloads, so the page asks for
// something outside its own folder.
void WriteLocalFileReader(const QString& root) {
    WriteFile(root + "/secret.txt", "secret");
    WriteFile(root + "/Downloads/reader.htm",
              LocalFileReader(QUrl::fromLocalFile(root + "/secret.txt")));
}

// Clicks the first link in the second frame whose trimmed text equals %1 and returns true; with no
// such link it returns false, so a caller can tell an absent link from one whose click did
// nothing.
const QString kClickLink = QStringLiteral(
    "(function(){var links=frames[1].document.querySelectorAll('a');"
    "for(var i=0;i<links.length;i++){if(links[i].textContent.trim()=='%1'){links[i].click();"
    "return true;}}return false;})()");

// Gives the second frame's file name and load state, such as "bookmark.htm|complete" for a path
// ending in /Favorite/bookmark.htm. While the frame cannot be read it gives 'x', which matches no
// expected value, so polling simply goes on.
const QString kMainFramePage = QStringLiteral(
    "(function(){try{return String(frames[1].location.pathname).replace(/^.*\\//,'')"
    "+'|'+frames[1].document.readyState;}catch(e){return 'x';}})()");
}  // namespace

class FavoriteWindowTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    ferulo::ui::TabHost& tabs() { return *frame_->tabHost(); }
    FavoriteWindow* window() { return frame_->findChild<FavoriteWindow*>(); }
    // The engine of the pane's outer page, the one with the frames. Scripts run here reach the
    // shown page as frames[1].
    BrowserEngine* pane() { return window()->bar()->dialog()->page()->engine(); }
    void trigger(int id) { ferulo::test::FindAction(frame_, id)->trigger(); }

    // The window with the pane shown and its first page loaded.
    bool openWithPane() {
        // Loads the generated bookmark.htm, so a test's shortcuts must be on disk before this
        // call.
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        if (!frame_)
            return false;
        settings_.bPopUpNewStyle = 1;
        // The command toggles the pane: triggered while the pane is showing, it would hide it.
        if (window()->bar()->isHidden())
            trigger(kFavoriteWindow);
        // The window can count as loaded while its second frame is still at work, so the frame's
        // own state is awaited as well.
        return WaitUntil([this] { return window()->isLoaded(); }, 10000) &&
               WaitForPageValue(pane(), kMainFramePage, QStringLiteral("bookmark.htm|complete"));
    }
    // Returns the tab only when its engine is idle and has an address, as a tab just opened may be
    // idle with nothing loaded yet. Null after 10 seconds.
    ferulo::ui::CChildFrame* openTab(const QString& path) {
        ferulo::ui::CChildFrame* tab = tabs().OpenUrlInNewTab(server_.url(path).toString(), 0);
        if (!tab || !WaitUntil(
                        [tab] {
                            return !tab->view()->engine()->Busy() &&
                                   !tab->view()->engine()->LocationURL().isEmpty();
                        },
                        10000))
            return nullptr;
        return tab;
    }
    // Addresses in tab order. RequestedURL is what the tab was asked to open, so a test can check
    // it without waiting for the page.
    QStringList tabUrls() {
        QStringList urls;
        for (auto* tab : tabs().tabs())
            urls << tab->view()->engine()->RequestedURL();
        return urls;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/target", "<html><body>target</body></html>");
        server_.route("/paper", "<html><body>paper</body></html>");
        server_.route("/second", "<html><body>second</body></html>");
        server_.route("/inner", "<html><body>inner</body></html>");
        // Three paragraphs hold りんご and the fourth does not, so a search for it has exactly three
        // hits. The charset line is needed because the body is sent as UTF-8.
        server_.route("/apples",
                      QStringLiteral("<html><head><meta charset=utf-8></head><body>"
                                     "<p>赤いりんご ひとつ</p><p>青いりんご ふたつ</p>"
                                     "<p>黄色いりんご みっつ</p><p>pear</p></body></html>")
                          .toUtf8());
        server_.route("/remote", "<html><body>remote</body></html>");
    }

    // The shortcuts are rewritten for each test since they hold the running server's address. News
    // has two favorites of its own; Deep has only a subfolder, for the test that opens folders.
    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        const QString root = profile_->path();
        ferulo::ui::PrepareProfileFolder(root, qEnvironmentVariable("FERULO_SHARE_DIR"));
        WriteFile(root + "/Favorites/Target.url", Shortcut(server_.url("/target")));
        WriteFile(root + "/Favorites/News/Paper.url", Shortcut(server_.url("/paper")));
        WriteFile(root + "/Favorites/News/Second.url", Shortcut(server_.url("/second")));
        WriteFile(root + "/Favorites/Deep/Inner/Inner.url", Shortcut(server_.url("/inner")));
    }

    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // With bOpenNewTab_FAV at 1 the link adds a second tab at index 1. At 0 it replaces the page
    // of the only tab, and if there is no tab it opens one all the same.
    void aLinkOpensByTheSettings_data() {
        QTest::addColumn<int>("openNewTab");
        QTest::addColumn<bool>("withTab");
        QTest::addColumn<int>("tabsAfter");
        QTest::addColumn<int>("targetTab");
        QTest::newRow("new tab") << 1 << true << 2 << 1;
        QTest::newRow("the active tab") << 0 << true << 1 << 0;
        QTest::newRow("no tab: a new one") << 0 << false << 1 << 0;
    }
    void aLinkOpensByTheSettings() {
        QFETCH(int, openNewTab);
        QFETCH(bool, withTab);
        QFETCH(int, tabsAfter);
        QFETCH(int, targetTab);
        QVERIFY(openWithPane());
        settings_.bOpenNewTab_FAV = static_cast<uint8_t>(openNewTab);
        if (withTab)
            QVERIFY(openTab("/remote"));
        const QString target = server_.url("/target").toString();
        // Clicks the link by its exact href, so the shortcut's address must appear in the page
        // unchanged.
        RunInPage(pane(),
                  QStringLiteral("frames[1].document.querySelector('a[href=\"%1\"]').click()")
                      .arg(target));
        FERULO_WAIT_VERIFY(tabs().count() == tabsAfter, 10000);
        // value() gives an empty string for an index out of range, so this keeps waiting instead
        // of crashing when the tab is not there.
        FERULO_WAIT_VERIFY(tabUrls().value(targetTab) == target, 10000);
        // The pane keeps its page.
        Pause(200);
        // Checked after the pause, so that a navigation of the pane itself would have had time to
        // begin.
        QCOMPARE(RunInPage(pane(), kMainFramePage),
                 QVariant(QStringLiteral("bookmark.htm|complete")));
    }

    void aShortcutRunsNothingInThePane() {
        // Each script would send the pane on to the server, which the pane hands to a tab.
        const QByteArray leak = server_.url("/leak").toString().toUtf8();
        const QString root = profile_->path();
        // Each shortcut adds its own query to the address (?script, ?hidden, ?data), so a request
        // can be traced back to its source.
        WriteFile(
            root + "/Favorites/Script.url",
            "[InternetShortcut]\r\nURL=javascript:void(location.href='" + leak + "?script')\r\n");
        // The space before the scheme and the tab within it are dropped when a browser parses the
        // address, which leaves a javascript: link. A plain comparison of the text's beginning
        // would not notice it. The section header is absent too.
        WriteFile(root + "/Favorites/Hidden.url",
                  "URL= java\tscript:void(location.href='" + leak + "?hidden')\r\n");
        // A data: address carries a whole page, whose script would run as soon as the page was
        // shown.
        WriteFile(root + "/Favorites/Data.url",
                  "URL=data:text/html,<script>location.href='" + leak + "?data'</script>\r\n");
        WriteLocalFileReader(root);
        WriteFile(root + "/Favorites/File.url",
                  Shortcut(QUrl::fromLocalFile(root + "/Downloads/reader.htm")));
        QVERIFY(openWithPane());
        settings_.bOpenNewTab_FAV = 1;
        // The click must return true for all four: the entries are listed on the page, and it is
        // following them that has no effect for the first three.
        for (const char* name : {"Script", "Hidden", "Data", "File"})
            QCOMPARE(RunInPage(pane(), kClickLink.arg(QLatin1String(name))), QVariant(true));

        // Only the local file opens, in a tab, where it cannot read other local files.
        FERULO_WAIT_VERIFY(tabs().count() == 1, 10000);
        BrowserEngine* tab = tabs().tabs().value(0)->view()->engine();
        // This title appears only after the reader page has run, so it proves both that the file
        // opened and that neither way of reading the other file worked.
        FERULO_WAIT_COMPARE(tab->Title(), QStringLiteral("x=denied f=denied"), 10000);
        // Nothing marks the end of a navigation that does not happen, so one second is allowed for
        // a late tab or request.
        Pause(1000);
        QCOMPARE(tabs().count(), 1);
        // The server's own list of requests shows a leak even if no tab or page change gave it
        // away.
        for (const auto& request : server_.requests())
            QVERIFY2(!request.path.startsWith("/leak"), request.path.constData());
        QCOMPARE(RunInPage(pane(), kMainFramePage),
                 QVariant(QStringLiteral("bookmark.htm|complete")));
    }

    void onlyThePanesOwnPagesReadLocalFiles() {
        const QString root = profile_->path();
        WriteLocalFileReader(root);
        QVERIFY(openWithPane());
        // The same reader page is opened directly, without a shortcut, so the refusal belongs to
        // the tab and not to the way the page was reached.
        ferulo::ui::CChildFrame* tab = tabs().OpenUrlInNewTab(
            QUrl::fromLocalFile(root + "/Downloads/reader.htm").toString(), 0);
        QVERIFY(tab);
        FERULO_WAIT_COMPARE(tab->view()->engine()->Title(), QStringLiteral("x=denied f=denied"),
                            10000);
        // The pane's pages still reach the files of their folder.
        QCOMPARE(RunInPage(pane(), QStringLiteral("(function(){var r=new XMLHttpRequest();"
                                                  "r.open('GET','fav.css',false);r.send();"
                                                  "return r.responseText.length>0;})()")),
                 QVariant(true));
    }

    // Data functions run after initTestCase(), so the server already has an address to put in the
    // rows. Inner's shortcut is expected nowhere, since a folder opens its direct entries only.
    void aFolderOpensItsOwnFavoritesOnly_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("shortcuts")
            << "News"
            << QStringList{server_.url("/paper").toString(), server_.url("/second").toString()};
        QTest::newRow("only subfolders") << "Deep" << QStringList{};
    }
    void aFolderOpensItsOwnFavoritesOnly() {
        QFETCH(QString, folder);
        QFETCH(QStringList, opened);
        QVERIFY(openWithPane());
        // Right click on the folder's line of the favorites page.
        const QVariant clicked = RunInPage(
            pane(),
            QStringLiteral("(function(){var links=frames[1].document.querySelectorAll('a');"
                           "for(var i=0;i<links.length;i++){if(links[i].textContent.trim()"
                           "=='%1'){links[i].dispatchEvent(new MouseEvent('contextmenu',"
                           "{bubbles:true,cancelable:true}));return true;}}return false;})()")
                .arg(folder));
        // Confirms that the folder's line was found. Without it the "only subfolders" row, which
        // expects no tab, could pass without any click.
        QCOMPARE(clicked, QVariant(true));
        // Waiting for a count of 0 would succeed at once, so this row lets time pass first and
        // then checks that nothing opened.
        if (opened.isEmpty()) {
            Pause(500);
            QCOMPARE(tabs().count(), 0);
            return;
        }
        FERULO_WAIT_VERIFY(tabs().count() == opened.size(), 10000);
        QStringList urls = tabUrls();
        // The order in which the tabs open is not part of the test. The expected list is in sorted
        // order already: /paper before /second.
        urls.sort();
        QCOMPARE(urls, opened);
    }

    void theSelectorCommandsSwitchPages() {
        QVERIFY(openWithPane());
        // The pane starts on bookmark.htm, so that page comes last, and no page follows itself.
        // Each wait can therefore end only on a real switch and not on the page that was there
        // before.
        const struct {
            int command;
            const char* page;
        } pages[] = {{36030, "search.htm"},       {36031, "yahoo_serch.htm"},
                     {36029, "tr_serch.htm"},     {36033, "soft_serch.htm"},
                     {36034, "mapfan_serch.htm"}, {36032, "history.htm"},
                     {36235, "text_search.htm"},  {36236, "hsearch.htm"},
                     {36028, "bookallopen.htm"},  {36027, "bookmark.htm"}};
        // Each load of the second frame stamps the time in the pane's page.
        RunInPage(pane(),
                  QStringLiteral("document.getElementsByName('frm_main')[0].addEventListener("
                                 "'load',function(){window.loadedAt=Date.now();})"));
        qint64 slowest = 0;
        for (const auto& page : pages) {
            // Taken before the command. Both this clock and Date.now() count milliseconds since
            // the epoch, so the two can be subtracted.
            const qint64 start = QDateTime::currentMSecsSinceEpoch();
            trigger(page.command);
            QVERIFY2(WaitForPageValue(pane(), kMainFramePage,
                                      QString::fromLatin1(page.page) + "|complete"),
                     page.page);
            // The stamp lives in the outer page, which stays while the frame changes. Using it
            // keeps the polling delay of WaitForPageValue out of the measured time.
            const qint64 shown = RunInPage(pane(), QStringLiteral("window.loadedAt")).toLongLong();
            // Starting from 0, a stamp left by an earlier page gives a negative difference and
            // does not count.
            slowest = std::max(slowest, shown - start);
        }
        qInfo("slowest page switch: %lld ms", slowest);
    }

    void theTextSearchPageSearchesTheActiveTab() {
        QVERIFY(openWithPane());
        ferulo::ui::CChildFrame* tab = openTab("/apples");
        QVERIFY(tab);
        trigger(36235);
        QVERIFY(
            WaitForPageValue(pane(), kMainFramePage, QStringLiteral("text_search.htm|complete")));
        // Fills in the word and presses the form's own button, so the page's submit path is used
        // as a user would use it.
        RunInPage(pane(), QStringLiteral("(function(){var d=frames[1].document;"
                                         "d.forms.find.text.value='りんご';"
                                         "d.querySelector('form[name=find] button').click();})()"));
        QVERIFY(WaitForPageValue(
            pane(), QStringLiteral("frames[1].document.getElementById('tsresult').textContent"),
            QStringLiteral("3個見つかりました")));
        // One line for each hit, in page order. The paragraphs' spaces are gone from the lines:
        // 赤いりんご ひとつ comes back as 赤いりんごひとつ.
        QCOMPARE(RunInPage(pane(), QStringLiteral("frames[1].tsLines.join('|')")),
                 QVariant(QStringLiteral("赤いりんごひとつ|青いりんごふたつ|黄色いりんごみっつ")));
        // The answer also fills the form that later moves are sent with: the address of the
        // searched page and a value naming the tab, of which only its presence is checked.
        QCOMPARE(RunInPage(pane(), QStringLiteral("frames[1].document.forms.move.url.value")),
                 QVariant(tab->view()->engine()->LocationURL()));
        QVERIFY(!RunInPage(pane(), QStringLiteral("frames[1].document.forms.move.hwnd.value"))
                     .toString()
                     .isEmpty());
        BrowserEngine* page = tab->view()->engine();
        // Gives the text of the paragraph around the selection. The anchor may be an element
        // (nodeType 1) or a text node, whose parent is used instead, and closest('p') climbs from
        // there. With no selection the result is ''.
        const QString selected = QStringLiteral(
            "(function(){var s=getSelection();return s.rangeCount?"
            "(s.anchorNode.nodeType==1?s.anchorNode:s.anchorNode.parentElement).closest('p')"
            ".textContent:'';})()");
        // The search itself selects the first hit, before any move was asked for.
        QVERIFY(WaitForPageValue(page, selected, QStringLiteral("赤いりんご ひとつ")));

        // A move to the third hit steps forward twice; back to the first, backward twice.
        RunInPage(pane(), QStringLiteral("frames[1].tsGo(3)"));
        // tsNow is the page's number for the current hit. Both it and the tab's selection are
        // checked, so neither can change without the other.
        QVERIFY(WaitForPageValue(pane(), QStringLiteral("frames[1].tsNow"), 3));
        QVERIFY(WaitForPageValue(page, selected, QStringLiteral("黄色いりんご みっつ")));
        RunInPage(pane(), QStringLiteral("frames[1].tsGo(1)"));
        QVERIFY(WaitForPageValue(pane(), QStringLiteral("frames[1].tsNow"), 1));
        QVERIFY(WaitForPageValue(page, selected, QStringLiteral("赤いりんご ひとつ")));

        // After the tab went elsewhere, a move is not answered.
        page->Navigate2(server_.url("/remote").toString());
        // The new address alone could appear while the page is still loading, so the engine must
        // be idle as well.
        FERULO_WAIT_VERIFY(page->LocationURL().endsWith("/remote") && !page->Busy(), 10000);
        RunInPage(pane(), QStringLiteral("frames[1].tsGo(2)"));
        Pause(500);
        // The last move that was answered went to hit 1; a reply to tsGo(2) would have changed the
        // number.
        QCOMPARE(RunInPage(pane(), QStringLiteral("frames[1].tsNow")), QVariant(1));
    }

    // With no hit the move form keeps its url empty, although the word itself is still placed in
    // it. After a successful search both would be filled.
    void aWordNotFoundAnswersOnlyTheResult() {
        QVERIFY(openWithPane());
        QVERIFY(openTab("/apples"));
        trigger(36235);
        QVERIFY(
            WaitForPageValue(pane(), kMainFramePage, QStringLiteral("text_search.htm|complete")));
        RunInPage(pane(), QStringLiteral("(function(){var d=frames[1].document;"
                                         "d.forms.find.text.value='banana';"
                                         "d.querySelector('form[name=find] button').click();})()"));
        QVERIFY(WaitForPageValue(
            pane(), QStringLiteral("frames[1].document.getElementById('tsresult').textContent"),
            QStringLiteral("見つかりません")));
        QCOMPARE(RunInPage(pane(), QStringLiteral("frames[1].document.forms.move.url.value")),
                 QVariant(QString()));
        QCOMPARE(RunInPage(pane(), QStringLiteral("frames[1].document.forms.move.text.value")),
                 QVariant(QStringLiteral("banana")));
    }

    void aPageWindowOpensInATabUnlessARuleRefusesIt() {
        QVERIFY(openWithPane());
        // The rule carries the exact address of /paper, the first of the two windows the script
        // asks for. The second, /target, matches no rule and so shows that the refusal is not
        // general.
        tabs().popupRules().assign({{0, 1, "", server_.url("/paper").toString().toStdString()}});
        RunInPage(pane(),
                  QStringLiteral("window.open('%1');window.open('%2');")
                      .arg(server_.url("/paper").toString(), server_.url("/target").toString()));
        FERULO_WAIT_VERIFY(tabs().count() == 1, 10000);
        FERULO_WAIT_VERIFY(tabUrls().value(0) == server_.url("/target").toString(), 10000);
        // A refused window that came late would raise the count to 2 within this time.
        Pause(300);
        QCOMPARE(tabs().count(), 1);
    }

    void rebuildingTheFavoritesShowsTheNewOnes() {
        QVERIFY(openWithPane());
        // Written after the start has generated bookmark.htm, so the name can appear there only
        // after a rebuild.
        WriteFile(profile_->path() + "/Favorites/Later.url", Shortcut(server_.url("/second")));
        // Moves away first, so that seeing bookmark.htm again proves that the rebuild command
        // brings it up itself.
        trigger(36028);
        QVERIFY(
            WaitForPageValue(pane(), kMainFramePage, QStringLiteral("bookallopen.htm|complete")));
        trigger(32860);
        // The file name is tested along with the text, because the name Later on another page
        // would not prove the point. While the frame loads, the script gives false and the wait
        // continues.
        const QString hasLater = QStringLiteral(
            "(function(){try{return frames[1].document.body.innerHTML.indexOf('Later')>=0&&"
            "String(frames[1].location.pathname).indexOf('bookmark.htm')>=0;}catch(e){return "
            "false;}})()");
        QVERIFY(WaitForPageValue(pane(), hasLater, true));
    }

    void theExitWritesTheFrameDivisionBack() {
        // The page keeps the order and names of the frames, since openWithPane() waits for
        // bookmark.htm in the second one. The title and the row heights are the test's own.
        WriteFile(profile_->path() + "/Favorite/index.htm",
                  "<html><head><title>mine</title></head><frameset rows=\"40,*\">"
                  "<frame src=navtabs.htm name=frm_navtabs><frame src=bookmark.htm "
                  "name=frm_main></frameset></html>");
        QVERIFY(openWithPane());
        // The exit writes the index page. Clearing the pointer keeps cleanup() from deleting the
        // window again.
        delete frame_;
        frame_ = nullptr;
        QFile index(profile_->path() + "/Favorite/index.htm");
        QVERIFY(index.open(QIODevice::ReadOnly));
        // The whole page is written anew and only the division "40,*" is taken over: IndexPageText
        // gets nothing else, so the title "mine" is not carried along.
        QCOMPARE(index.readAll(), QByteArray::fromStdString(ferulo::panes::IndexPageText("40,*")));
    }

    void aRemotePageReachesNeitherFoldersNorTheSearch() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_->path());
        QVERIFY(frame_);
        ferulo::ui::CChildFrame* tab = openTab("/apples");
        QVERIFY(tab);
        // Points at News, which holds two shortcuts, so if the link were obeyed the tab count
        // would rise. The slashes stay unencoded and the rest of the path is percent-encoded.
        const QString folderLink =
            QStringLiteral("fr-fava:") +
            QString::fromUtf8(QUrl::toPercentEncoding(profile_->path() + "/Favorites/News/", "/"));
        // The form of the search page's own request, aimed at the real file in the profile, with a
        // search text in percent-encoded bytes.
        const QString searchPost =
            QUrl::fromLocalFile(profile_->path() + "/Favorite/text_search.htm").toString() +
            QStringLiteral("?op=1&text=%82%E8%82%F1%82%B2");
        // The second navigation waits 100 ms, since setting location.href twice in a row would let
        // the later one replace the first. Both addresses are filled in by one arg() call: with
        // two chained calls, a percent-encoded byte of the first address could be taken for a
        // place marker.
        const QString attempts = QStringLiteral(
            "(function(){location.href='%1';setTimeout(function(){location.href='%2';},100);"
            "return true;})()");

        // A page in a tab.
        RunInPage(tab->view()->engine(), attempts.arg(folderLink, searchPost));
        // A remote page shown in a pane of its own.
        QWidget host;
        // The same kind of engine as the pane's, so the outcome depends on the page being remote
        // and not on where it is shown.
        FavoritePageEngine remote(
            {*frame_, tabs(), *frame_->commands(), settings_, profile_->path()},
            FavoritePageEngine::kNotAPopup, &host);
        remote.load(server_.url("/remote"));
        // The script must run in the remote page itself, so the load has to be finished first.
        FERULO_WAIT_VERIFY(
            !remote.engine()->Busy() && remote.engine()->LocationURL().endsWith("/remote"), 10000);
        RunInPage(remote.engine(), attempts.arg(folderLink, searchPost));
        Pause(1000);
        // Only the tab opened at the beginning is left, so neither page got the folder's favorites
        // opened.
        QCOMPARE(tabs().count(), 1);
        // The search is expected to have left no marker span in the tab's page. This covers both
        // attempts, as the tab is the active one.
        QCOMPARE(RunInPage(tab->view()->engine(),
                           QStringLiteral(
                               "document.querySelectorAll('span[id=CHtmlView_Search]').length")),
                 QVariant(0));
        // The pane's engine also stayed where it was and did not follow either address.
        QVERIFY(remote.engine()->LocationURL().endsWith("/remote"));
    }

    void thePaneHidesItselfAndComesBack() {
        QVERIFY(openWithPane());
        // Short values keep the test quick. The delay is in milliseconds, and the 25 is compared
        // with the strip's width below.
        settings_.iFavViewAutoDelay = 100;
        settings_.iFavViewAutoSence = 25;
        trigger(kAutoHide);
        QCOMPARE(settings_.bFavViewAutoHide, uint8_t(1));
        auto* autoHide = window()->bar()->findChild<ferulo::ui::PaneAutoHide*>();
        QVERIFY(autoHide);
        frame_->activateWindow();
        FERULO_WAIT_VERIFY(frame_->isActiveWindow(), 10000);
        auto* bar = window()->bar();
        // Sends the move event straight to the widget, so the real pointer is not needed. The
        // global position is worked out from the local one so that both describe the same point.
        const auto move = [](QWidget* widget, QPoint local) {
            QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        };
        // The layout may not be settled yet; a width recorded too early would make the later
        // comparisons meaningless.
        FERULO_WAIT_VERIFY(bar->width() > 100, 5000);
        const int width = bar->width();
        // Inside the pane: it stays.
        move(bar, QPoint(10, 40));
        // Three times the delay of 100 ms, long enough for the pane to have gone if this position
        // counted as outside.
        Pause(300);
        QVERIFY(bar->isVisible());
        // Well into the page area: it goes after 0.7 of the delay and leaves its strip.
        move(frame_, QPoint(bar->geometry().right() + 100, 300));
        // With a delay of 100 the pane is due to go after about 70 ms; the 2 seconds are only
        // slack for a slow machine.
        FERULO_WAIT_VERIFY(!bar->isVisible(), 2000);
        QVERIFY(autoHide->strip()->isVisible());
        QCOMPARE(autoHide->strip()->width(), 25);
        QVERIFY(autoHide->strip()->height() >= 200);
        // Resting on the strip brings it back at its own width, not the strip's.
        move(autoHide->strip(), QPoint(5, 50));
        FERULO_WAIT_VERIFY(bar->isVisible(), 2000);
        QVERIFY(!autoHide->strip()->isVisible());
        // Polled because the pane can be visible again before the layout has given it its width
        // back.
        FERULO_TRY_COMPARE(bar->width(), width);
        // Turned off: it stays, at its width, whatever the pointer does.
        trigger(kAutoHide);
        // The same move that hid the pane before, now with hiding turned off and again 300 ms to
        // show an effect.
        move(frame_, QPoint(bar->geometry().right() + 100, 300));
        Pause(300);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), width);

        // Hidden behind its strip, the show/hide command brings it back rather than hiding it.
        trigger(kAutoHide);
        move(frame_, QPoint(bar->geometry().right() + 100, 300));
        FERULO_TRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);
        // Although the bar is not visible here, the pane counts as shown, so a plain toggle would
        // turn it off. The command has to notice the strip and bring the bar back.
        trigger(kFavoriteWindow);
        QVERIFY(bar->isVisible());
        QVERIFY(!autoHide->strip()->isVisible());
        FERULO_TRY_COMPARE(bar->width(), width);
        // The setting and the action's check mark still say shown: hiding behind the strip and
        // coming back must not change them.
        QCOMPARE(settings_.bFavView, uint8_t(1));
        QVERIFY(ferulo::test::FindAction(frame_, kFavoriteWindow)->isChecked());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its generated .moc file has to be
// included after the class.
FERULO_ENGINE_TEST_MAIN(FavoriteWindowTest)
#include "tst_favorite_window.moc"

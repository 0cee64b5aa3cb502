// The plug-in host in a real main window: the test plug-ins of the build,
// copied into the profile's plug-in folder, run from the menus against pages
// from a loopback server and report what they were given and what the host
// answered them.
#include <dlfcn.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/window_layout.h"
#include "core/frame/menu_data.h"
#include "core/text/cp932.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/main_window_root.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/plugins/plugin_host.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
using ferulo::ui::PluginHost;

namespace {
// The command of the plug-in at place 0 in the host's list. The plug-in at place n has this number
// plus n, so place 5 is 36302 and place 100 is 36397.
constexpr int kFirstPlugin = 36297;
constexpr int kBarSwitch = 36402;
// The numbers by which buildMenu() makes the two context menus that hold a plug-in submenu.
constexpr int kSelectionMenu = 171;
constexpr int kTabMenu = 174;

QString TestPlugin(const QString& name) {
    return QStringLiteral(FERULO_TEST_PLUGIN_DIR "/") + name;
}

// The recorder's report as key and value, the values as the plug-in got them
// (code page 932).
using Report = QHash<QByteArray, QByteArray>;

// Each line is cut at its first "=", so a value may contain more of them, as an address with a
// query does. Lines without a key are dropped, a key given twice keeps its last value, and a null
// text gives an empty report. Reading an absent key from a const Report gives an empty value, so
// only contains() tells absent from empty.
Report ParseReport(const char* text) {
    Report report;
    for (const QByteArray& line : QByteArray(text ? text : "").split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            report.insert(line.left(equals), line.mid(equals + 1));
    }
    return report;
}

// The result is used without a check, so the text passed in must be one that code page 932 can
// hold.
QByteArray Cp932(const QString& text) {
    return QByteArray::fromStdString(*ferulo::text::Utf8ToCp932(text.toStdString()));
}

// The exports the recorder offers tests, found in the copy the host loaded.
struct Recorder {
    void* module = nullptr;
    void (*setOpenUrl)(const char*) = nullptr;
    const char* (*report)() = nullptr;
    int (*calls)() = nullptr;

    explicit Recorder(const QString& path) {
        // RTLD_NOLOAD gives a handle only for a library that is already in the process and loads
        // nothing itself. If the host did not load the file, module stays null, the functions stay
        // null and valid() is false.
        module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!module)
            return;
        setOpenUrl = reinterpret_cast<void (*)(const char*)>(dlsym(module, "RecorderSetOpenUrl"));
        report = reinterpret_cast<const char* (*)()>(dlsym(module, "RecorderReport"));
        calls = reinterpret_cast<int (*)()>(dlsym(module, "RecorderCalls"));
    }
    ~Recorder() {
        // A successful dlopen() counts as one more user of the library even with RTLD_NOLOAD, so
        // it is given back here. The host's own use of the library is not affected.
        if (module)
            dlclose(module);
    }
    bool valid() const { return setOpenUrl && report && calls; }
    // Parses the report into a copy, so a Report kept by a test does not change when the plug-in
    // runs again.
    Report last() const { return ParseReport(report()); }
};

// The texts of the menu's visible items, without separators.
QStringList ItemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        if (item->isVisible() && !item->isSeparator())
            texts.append(item->text());
    }
    return texts;
}

// The title is compared as stored, with the & of its shortcut letter. Gives null when there is no
// such submenu.
QMenu* SubmenuNamed(QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

QAction* MenuBarItem(const CMainFrame* frame, const QString& title) {
    for (QAction* item : frame->menuBar()->actions()) {
        if (item->text() == title)
            return item;
    }
    return nullptr;
}
}  // namespace

// A test first installs plug-ins into the new profile, then opens the window, whose host loads
// what it finds there, and only then makes a Recorder for a loaded copy. runPlugin() triggers the
// command and waits for the host's signal, after which the recorder's report tells what the
// plug-in was given. The server and the home page are set up once for all tests.
class PluginHostTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    std::unique_ptr<QTemporaryDir> profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    QString pluginFolder() const { return profile_->filePath(QStringLiteral("plugin")); }
    // The host is a child of the window, so this is of use only between openFrame() and cleanup().
    PluginHost* host() const { return frame_->findChild<PluginHost*>(); }
    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }

    // Copies the build's test plug-in `name` into the plug-in folder as `as`.
    QString install(const QString& name, QString as = QString()) {
        if (as.isEmpty())
            as = name;
        QDir().mkpath(pluginFolder());
        const QString target = pluginFolder() + QLatin1Char('/') + as;
        if (!QFile::copy(TestPlugin(name), target))
            qWarning("could not copy %s", qPrintable(name));
        return target;
    }
    // A main window over the profile as it is now; `change` adjusts the fresh
    // settings first.
    void openFrame(const std::function<void(AppSettings&)>& change = {}) {
        // Starting from fresh settings keeps what one test changed, such as a bar that was
        // switched off, out of the next.
        settings_ = AppSettings();
        // The change has to come before the window is made, as the host decides at that point
        // whether to load plug-ins at all.
        if (change)
            change(settings_);
        frame_ = ferulo::ui::MakeMainWindow(settings_, profile_->path(), nullptr);
        frame_->resize(1000, 700);
        frame_->show();
        // The bar tests ask whether widgets are visible, which needs a window that is really on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
    }
    CChildFrame* openLoaded(const QString& path) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(url(path), 0);
        if (!tab)
            return nullptr;
        QSignalSpy done(tab->view()->engine(), &ferulo::ui::BrowserEngine::documentComplete);
        return done.wait(10000) ? tab : nullptr;
    }
    // Runs plug-in command `id` and waits until the plug-in has returned.
    bool runPlugin(int id) {
        // The spy is set up before the trigger because the plug-in may run within trigger()
        // itself. wait() notices only signals that come while it waits, so the count is looked at
        // first; otherwise such a run would cost 10 seconds and count as failed.
        QSignalSpy ran(host(), &PluginHost::pluginRan);
        command(id)->trigger();
        return ran.count() > 0 || ran.wait(10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        // The page has two links, one with an absolute path and one with a relative address inside
        // the paragraph that is selected later. The title and the first link hold Japanese text,
        // to check the conversion to code page 932.
        server_.route("/page",
                      "<html><head><title>頁 Page</title></head><body>"
                      "<a href='/a.html'>first 日本</a> <p id=s>select <a "
                      "href='b.zip'>b</a></p>"
                      "</body></html>");
        server_.route("/home", "<html><head><title>Home</title></head><body>home</body></html>");
        server_.route("/opened", "<html><head><title>Opened</title></head><body></body></html>");
        QByteArray many = "<html><head><title>Many</title></head><body>";
        for (int i = 0; i < 20000; ++i)
            many += "<a href='/l" + QByteArray::number(i) + ".html'>link " + QByteArray::number(i) +
                    "</a>\n";
        server_.route("/many", many + "</body></html>");
        // The home page is set for the whole engine profile, not for a window, so once is enough
        // for all tests. It needs the server's address and so comes after the start.
        ferulo::ui::EngineProfile::SetHomePage(url("/home"));
    }
    // The window is not opened here, since each test has to fill the plug-in folder first.
    void init() { profile_ = std::make_unique<QTemporaryDir>(); }
    void cleanup() {
        // The window goes while its profile folder still exists; the folder is removed when the
        // next init() replaces it.
        delete frame_;
        frame_ = nullptr;
    }

    void runWithPageHandsItsDocumentAndAnswersEveryMessage() {
        const QString path = install("recorder.so");
        openFrame([](AppSettings& s) { s.MENU_STYLE = 2; });
        CChildFrame* tab = openLoaded("/page");
        QVERIFY(tab);
        // A second tab gives the messages that ask for a tab by its place something to tell apart.
        // The first is then made active again, so the document must come from there and not from
        // the tab opened last.
        QVERIFY(openLoaded("/opened"));
        frame_->tabHost()->activate(tab);
        Recorder recorder(path);
        QVERIFY(recorder.valid());

        QVERIFY(runPlugin(kFirstPlugin));
        const Report report = recorder.last();
        const QByteArray pageUrl = url("/page").toUtf8();
        QCOMPARE(report["calls"], "1");
        QCOMPARE(report["document"], "set");
        QCOMPARE(report["url"], pageUrl);
        QCOMPARE(report["title"], Cp932("頁 Page"));
        QCOMPARE(report["has_body"], "1");
        QCOMPARE(report["element_count"], "2");
        // The address is resolved against the page, while raw keeps the attribute as written:
        // "/a.html" against the full address on the server.
        QCOMPARE(report["element0.url"], url("/a.html").toUtf8());
        QCOMPARE(report["element0.raw"], "/a.html");
        QCOMPARE(report["element0.text"], Cp932("first 日本"));
        // Nothing was selected: an empty text, never none, when a tab is active.
        QCOMPARE(report["text"], "");
        // No address was given to the recorder, so it did not ask the host to open one. The test
        // for 38000 is whether the key is there, as an absent key would read as empty.
        QVERIFY(!report.contains("38000"));
        QCOMPARE(report["38001"], pageUrl);
        QCOMPARE(report["38002"], Cp932("頁 Page"));
        QCOMPARE(report["38003"], "2");
        // 38004 gives the address and 38005 the title of the tab at a place. Place 0 is /page and
        // the last is /opened; a place past the end or below zero gives none.
        QCOMPARE(report["38004.0"], pageUrl);
        QCOMPARE(report["38005.0"], Cp932("頁 Page"));
        QCOMPARE(report["38004.last"], url("/opened").toUtf8());
        QCOMPARE(report["38005.last"], "Opened");
        QCOMPARE(report["38004.out"], "(null)");
        QCOMPARE(report["38004.minus1"], "(null)");
        QCOMPARE(report["38005.out"], "(null)");
        QCOMPARE(report["38006.null"], "0");
        QCOMPARE(report["38006.same"], "1");
        QCOMPARE(report["38007"], "2");
    }

    void openUrlOpensATab_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("opened");
        // URL stands for the address of /opened, which is filled in by the test because the
        // server's address is known only at run time. The blanks around it must be trimmed away.
        QTest::newRow("trimmed") << QByteArray("  URL \t") << QStringLiteral("/opened");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("/home");
        QTest::newRow("blanks") << QByteArray("   ") << QStringLiteral("/home");
        // The marker leads to the home page whatever the case of its letters.
        QTest::newRow("marker") << QByteArray("gOhOmE!!!") << QStringLiteral("/home");
    }
    void openUrlOpensATab() {
        QFETCH(QByteArray, sent);
        QFETCH(QString, opened);
        sent.replace("URL", url("/opened").toUtf8());
        const QString path = install("recorder.so");
        openFrame();
        QVERIFY(openLoaded("/page"));
        Recorder recorder(path);
        // Has to be set before the run, because the plug-in sends the address to the host while it
        // runs.
        recorder.setOpenUrl(sent.constData());
        QVERIFY(runPlugin(kFirstPlugin));
        QCOMPARE(recorder.last()["38000"], "0");
        // The page's own tab stays and the new one stands after it, at place 1.
        QCOMPARE(frame_->tabHost()->count(), 2);
        CChildFrame* made = frame_->tabHost()->tabAt(1);
        // The new tab reaches its address some time after the plug-in has returned, so it is
        // waited for.
        FERULO_TRY_COMPARE(QString::fromStdString(made->view()->state().url), url(opened));
    }

    void runWithoutTabsPassesNothing() {
        const QString path = install("recorder.so");
        openFrame();
        Recorder recorder(path);
        QVERIFY(runPlugin(kFirstPlugin));
        const Report report = recorder.last();
        QCOMPARE(report["document"], "null");
        // With no tab there is no text at all, unlike the empty text a plug-in gets when a tab is
        // open without a selection.
        QCOMPARE(report["text"], "(null)");
        QCOMPARE(report["38001"], "(null)");
        QCOMPARE(report["38002"], "(null)");
        QCOMPARE(report["38003"], "0");
        QCOMPARE(report["38004.0"], "(null)");
        QCOMPARE(report["38006.null"], "1");
    }

    void selectionTextGoesToOneRunOnly() {
        const QString path = install("recorder.so");
        openFrame();
        QVERIFY(openLoaded("/page"));
        Recorder recorder(path);
        // What the selection menu keeps when it opens on a selection.
        frame_->tabHost()->contextText() = QStringLiteral("  選んだ text \n");
        QVERIFY(runPlugin(kFirstPlugin));
        QCOMPARE(recorder.last()["text"], Cp932("選んだ text"));
        QVERIFY(runPlugin(kFirstPlugin));
        QCOMPARE(recorder.last()["calls"], "2");
        QCOMPARE(recorder.last()["text"], "");
    }

    void documentHoldsTheSelection() {
        const QString path = install("recorder.so");
        openFrame();
        CChildFrame* tab = openLoaded("/page");
        QVERIFY(tab);
        ferulo::test::RunInPage(tab->view()->engine(),
                                QStringLiteral("(function(){var r=document.createRange();"
                                               "r.selectNodeContents(document.getElementById('s'));"
                                               "getSelection().removeAllRanges();getSelection()."
                                               "addRange(r);})()"));
        Recorder recorder(path);
        QVERIFY(runPlugin(kFirstPlugin));
        const Report report = recorder.last();
        // The page's source writes the address in single quotes. The double quotes here are those
        // of HTML written out again from the document.
        QVERIFY2(report["selection_html"].contains("<a href=\"b.zip\">b</a>"),
                 report["selection_html"].constData());
        QCOMPARE(report["selection_text"], "select b");
    }

    void menusAndBarOfferNamedAndPicturedPlugins() {
        // Each copy misses something different: a picture, a name, being a plug-in at all, or
        // PluginExecute. The letters in front fix the order by name.
        install("recorder.so", "a_recorder.so");
        install("recorder_noicon.so", "b_noicon.so");
        install("recorder_noname.so", "c_noname.so");
        install("nonsense.so", "d_nonsense.so");
        install("recorder_noexec.so", "f_noexec.so");
        QFile text(pluginFolder() + "/e_text.frp");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library");
        text.close();
        openFrame();
        QVERIFY(openLoaded("/page"));
        // By kind (.dll, .frp, .so), then by name.
        QCOMPARE(host()->plugins().size(), std::size_t(6));
        QCOMPARE(host()->plugins()[0]->path(), (pluginFolder() + "/e_text.frp").toStdString());

        const QStringList named = {"Recorder a_recorder.so", "Recorder b_noicon.so",
                                   "Recorder f_noexec.so"};
        QAction* pluginMenu = MenuBarItem(frame_, QStringLiteral("プラグイン(&P)"));
        QVERIFY(pluginMenu && pluginMenu->isVisible());
        // The items are made when the menu is about to show, so the signal is sent by hand instead
        // of opening the menu.
        emit pluginMenu->menu()->aboutToShow();
        QCOMPARE(ItemTexts(pluginMenu->menu()), named + QStringList{"プラグイン設定"});

        for (const auto& [menuId, title] :
             {std::pair{kSelectionMenu, QStringLiteral("プラグイン(&H)")},
              std::pair{kTabMenu, QStringLiteral("プラグイン(&J)")}}) {
            // The caller owns the menu that buildMenu() returns; the pointer deletes it at the end
            // of each round.
            std::unique_ptr<QMenu> menu(frame_->commands()->buildMenu(menuId, frame_));
            emit menu->aboutToShow();
            QMenu* sub = SubmenuNamed(menu.get(), title);
            QVERIFY2(sub, qPrintable(title));
            QCOMPARE(ItemTexts(sub), named);
        }

        // The bar: pictures only, in list order; the unnamed plug-in is there, the
        // one without a picture is not.
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("wndPluginBar"));
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->actions().size(), 3);
        // The places 1, 3 and 5 are a_recorder, c_noname and f_noexec. Places 0 and 4 did not load
        // and place 2 has no picture, yet the others keep the numbers of the full list.
        QCOMPARE(bar->actions()[0]->data().toInt(), kFirstPlugin + 1);
        QCOMPARE(bar->actions()[1]->data().toInt(), kFirstPlugin + 3);
        QCOMPARE(bar->actions()[2]->data().toInt(), kFirstPlugin + 5);
        command(kBarSwitch)->trigger();
        QVERIFY(!bar->isVisible());
        QCOMPARE(settings_.Bar_Plg, 0);
        QVERIFY(!command(kBarSwitch)->isChecked());

        // A file that did not load, and a plug-in without PluginExecute, run nothing.
        QSignalSpy ran(host(), &PluginHost::pluginRan);
        // Place 0 is e_text.frp, which is no library, and place 5 is f_noexec.so.
        command(kFirstPlugin)->trigger();
        command(kFirstPlugin + 5)->trigger();
        ferulo::test::Pause(300);
        QCOMPARE(ran.count(), 0);
    }

    void onlyTheFirstHundredAreOffered() {
        for (int i = 0; i < 120; ++i)
            install("recorder.so", QStringLiteral("r%1.so").arg(i, 3, 10, QLatin1Char('0')));
        openFrame();
        QVERIFY(openLoaded("/page"));
        QCOMPARE(host()->plugins().size(), std::size_t(120));
        QAction* pluginMenu = MenuBarItem(frame_, QStringLiteral("プラグイン(&P)"));
        emit pluginMenu->menu()->aboutToShow();
        const QStringList items = ItemTexts(pluginMenu->menu());
        // A hundred plug-ins and the entry for the settings after them. items[99] is then the last
        // plug-in offered.
        QCOMPARE(items.size(), 101);
        QCOMPARE(items[99], QStringLiteral("Recorder r099.so"));
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("wndPluginBar"));
        QCOMPARE(bar->actions().size(), 100);
        // The plug-in at place 100 still answers the last command.
        Recorder hundredth(pluginFolder() + "/r100.so");
        QVERIFY(hundredth.valid());
        QVERIFY(runPlugin(kFirstPlugin + 100));
        QCOMPARE(hundredth.calls(), 1);
        Recorder first(pluginFolder() + "/r000.so");
        QCOMPARE(first.calls(), 0);
    }

    void switchedOffLoadsNothing() {
        install("recorder.so");
        openFrame([](AppSettings& s) { s.bPlgEnable = 0; });
        QVERIFY(openLoaded("/page"));
        QVERIFY(host()->plugins().empty());
        QAction* pluginMenu = MenuBarItem(frame_, QStringLiteral("プラグイン(&P)"));
        // Either is accepted: the menu bar has no such item, or it has one that is hidden.
        QVERIFY(!pluginMenu || !pluginMenu->isVisible());
        std::unique_ptr<QMenu> menu(frame_->commands()->buildMenu(kTabMenu, frame_));
        emit menu->aboutToShow();
        // The tab menu keeps the submenu, but with nothing in it.
        QCOMPARE(ItemTexts(SubmenuNamed(menu.get(), QStringLiteral("プラグイン(&J)"))),
                 QStringList());
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("wndPluginBar"));
        QVERIFY(bar->actions().isEmpty());
        command(kFirstPlugin)->trigger();
        // RTLD_NOLOAD gives null for a library that is not in the process, so this shows that the
        // file was not loaded, beyond not being listed.
        QCOMPARE(dlopen(QFile::encodeName(pluginFolder() + "/recorder.so").constData(),
                        RTLD_NOW | RTLD_NOLOAD),
                 nullptr);
    }

    void registeredAndDisabledFollowPluginDat() {
        const QString on = install("recorder.so", "on.so");
        const QString off = install("recorder.so", "off.so");
        install("recorder.so", "unlisted.so");
        QFile dat(pluginFolder() + "/plugin.dat");
        QVERIFY(dat.open(QIODevice::WriteOnly));
        // Each line is a path, a "?" and a flag. off.so has 0 and is left out. on.so has 1 and is
        // listed twice, the second time with a further "?", yet is loaded once. unlisted.so does
        // not appear here and is loaded all the same, which makes two plug-ins.
        dat.write((off + "?0\r\n" + on + "?1\r\n" + on + "?1?\r\n").toUtf8());
        dat.close();
        openFrame();
        QCOMPARE(host()->plugins().size(), std::size_t(2));
        QCOMPARE(host()->plugins()[0]->path(), on.toStdString());
        QCOMPARE(host()->plugins()[1]->name(), std::string("Recorder unlisted.so"));
    }

    void documentReadAgainForALaterRequest() {
        // A plug-in's own window asks for the document after its run: the page is
        // read then.
        install("recorder.so");
        openFrame();
        CChildFrame* tab = openLoaded("/page");
        QVERIFY(tab);
        QVERIFY(runPlugin(kFirstPlugin));
        // The title changes after the run has ended, so a document that shows the new title cannot
        // be the one read for that run.
        QVERIFY(ferulo::test::WaitForPageValue(
            tab->view()->engine(), QStringLiteral("document.title='Changed';document.title"),
            QStringLiteral("Changed")));
        FeruloHost* handle = host()->pluginHost();
        const auto* document =
            reinterpret_cast<const FeruloDocument*>(handle->send(handle, 38006, 0, 0));
        QVERIFY(document);
        QCOMPARE(QByteArray(document->title(document)), "Changed");
        // Kept past the next request by a reference of the plug-in's own.
        document->retain(document);
        const auto* next =
            reinterpret_cast<const FeruloDocument*>(handle->send(handle, 38006, 0, 0));
        // Each request makes a new document. The reference taken above keeps the old one alive, so
        // its address cannot have been used again and the comparison means something.
        QVERIFY(next && next != document);
        QCOMPARE(QByteArray(document->url(document)), url("/page").toUtf8());
        // Gives back the reference taken by retain(), after the last use of the document.
        document->release(document);
        // A number the host has no answer for gives 0.
        QCOMPARE(handle->send(handle, 39999, 0, 0), 0);
    }

    // A run whose page answers while a plug-in waits for its own request waits its turn: it
    // would replace the document that request is about to hand out.
    void runsWaitWhileAPluginReadsThePage() {
        const QString path = install("recorder.so");
        openFrame();
        QVERIFY(openLoaded("/page"));
        Recorder recorder(path);
        QVERIFY(recorder.valid());
        QSignalSpy ran(host(), &PluginHost::pluginRan);
        command(kFirstPlugin)->trigger();  // its page is read first, then it runs
        FeruloHost* handle = host()->pluginHost();
        // send() returns only when the page has been read, and events are handled meanwhile. The
        // answer for the run triggered above can arrive in that time, which is the case under
        // test.
        const auto* document =
            reinterpret_cast<const FeruloDocument*>(handle->send(handle, 38006, 0, 0));
        QVERIFY(document);
        // The run has not happened yet although its page may have been read: it is held back until
        // the plug-in's own request is answered.
        QCOMPARE(recorder.calls(), 0);
        QCOMPARE(QByteArray(document->url(document)), url("/page").toUtf8());
        // The run that was held back is not lost and takes place once, with a document of its own.
        FERULO_TRY_COMPARE(ran.count(), 1);
        QCOMPARE(recorder.calls(), 1);
        QCOMPARE(recorder.last()["url"], url("/page").toUtf8());
    }

    void barKeepsItsPlace_data() {
        QTest::addColumn<int>("docPos");
        QTest::addColumn<QPoint>("floatAt");
        QTest::addColumn<int>("area");  // Qt::ToolBarArea, 0 for floating
        QTest::addColumn<int>("stored");
        using namespace ferulo::app;
        QTest::newRow("top") << kPluginBarDockTop << QPoint() << int(Qt::TopToolBarArea)
                             << kPluginBarDockTop;
        QTest::newRow("left") << kPluginBarDockLeft << QPoint() << int(Qt::LeftToolBarArea)
                              << kPluginBarDockLeft;
        QTest::newRow("bottom") << kPluginBarDockBottom << QPoint() << int(Qt::BottomToolBarArea)
                                << kPluginBarDockBottom;
        // Never moved: docked rather than at the screen's corner.
        QTest::newRow("floating, no place")
            << kPluginBarFloating << QPoint() << int(Qt::TopToolBarArea) << kPluginBarDockTop;
        QTest::newRow("floating") << kPluginBarFloating << QPoint(300, 200) << 0
                                  << kPluginBarFloating;
    }
    void barKeepsItsPlace() {
        QFETCH(int, docPos);
        QFETCH(QPoint, floatAt);
        QFETCH(int, area);
        QFETCH(int, stored);
        install("recorder.so");
        // The layout has to be in the file before openFrame(), because the window reads it as it
        // is made.
        const std::string ini = profile_->filePath("Ferulo.ini").toStdString();
        ferulo::app::WindowLayout layout;
        layout.pluginBar = {docPos, floatAt.x(), floatAt.y()};
        QVERIFY(ferulo::app::SaveWindowLayout(layout, ini));
        openFrame();
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("wndPluginBar"));
        QVERIFY(bar && bar->isVisible());
        // An area of 0 is no dock area, and here it marks the rows in which the bar floats.
        QCOMPARE(bar->isFloating(), area == 0);
        if (area)
            QCOMPARE(int(frame_->toolBarArea(bar)), area);
        else
            QCOMPARE(bar->pos(), floatAt);
        // Saved on request, so the file can be read back while the window is still open.
        frame_->saveWindowLayout();
        ferulo::app::WindowLayout saved;
        QVERIFY(ferulo::app::LoadWindowLayout(saved, ini));
        QCOMPARE(saved.pluginBar.DocPos, stored);
        if (!area)
            QCOMPARE(QPoint(saved.pluginBar.sizeFloatX, saved.pluginBar.sizeFloatY), floatAt);
    }

    void twentyThousandLinksAreReadQuickly() {
        const QString path = install("recorder.so");
        openFrame();
        QVERIFY(openLoaded("/many"));
        // Just loaded, the page keeps its renderer busy laying out 20,000 links for about 0.2 s;
        // a plug-in is run on a page the user has before them.
        ferulo::test::Pause(2000);
        Recorder recorder(path);
        // The time covers reading all the links from the page, building the document and the
        // plug-in's run.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(runPlugin(kFirstPlugin));
        const qint64 ms = clock.elapsed();
        qInfo("read 20000 links and ran the plug-in in %lld ms", ms);
        // Speed alone would not do: the count shows that no link was left out to gain it.
        QCOMPARE(recorder.last()["element_count"], "20000");
        QVERIFY2(ms < 3000, qPrintable(QString::number(ms)));
    }
};

FERULO_ENGINE_TEST_MAIN(PluginHostTest)
#include "tst_plugin_host.moc"

// The page snapshot handed to plug-ins, read from real pages of a loopback server, and what a
// plug-in then reads of it through the C document.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "ui/plugins/page_snapshot.h"
#include "ui/tab/browser_engine.h"

using ferulo::plugins::DocumentData;
using ferulo::plugins::ElementData;
using ferulo::plugins::MakeDocument;
using ferulo::plugins::ReleaseDocument;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::TakePageSnapshot;

namespace {

// An empty `snapshot` can mean "not answered yet" or "answered with nothing"; only `calls` tells
// them apart. It also shows a callback that comes more than once.
struct Answer {
    int calls = 0;
    std::optional<DocumentData> snapshot;
};

// Starts a snapshot; the answer fills in once it comes.
std::shared_ptr<Answer> StartSnapshot(BrowserEngine* engine) {
    auto answer = std::make_shared<Answer>();
    // The callback holds its own reference to the answer, so one that comes after the caller
    // stopped waiting still writes to a living object.
    TakePageSnapshot(engine, [answer](std::optional<DocumentData> snapshot) {
        ++answer->calls;
        answer->snapshot = std::move(snapshot);
    });
    return answer;
}

// Selects the contents of the element with `id` (in the frame `frame` when not empty).
QString SelectContents(const QString& id, const QString& frame = {}) {
    // For the frame `frames[0]` the prefix becomes "frames[0].", which makes `d` that frame's
    // document; without a frame it is the page's own. The script returns the selected text, so a
    // test can check that the selection took effect before it takes the snapshot.
    return QStringLiteral(
               "(function(){var d=%1document;var r=d.createRange();"
               "r.selectNodeContents(d.getElementById('%2'));var s=d.getSelection();"
               "s.removeAllRanges();s.addRange(r);return s.toString();})()")
        .arg(frame.isEmpty() ? QString() : frame + QLatin1Char('.'), id);
}

// std::string compared as QString, so that a failure shows the texts.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
// A missing attribute shows as "(absent)" and an empty one as "", so the two do not compare equal.
QString Q(const std::optional<std::string>& text) {
    return text ? Q(*text) : QStringLiteral("(absent)");
}

// Looks only at this document's own elements, not at those of its frames. The pointer goes into
// `document` and is valid only as long as that and its list stay as they are.
const ElementData* FindText(const DocumentData& document, const std::string& text) {
    for (const ElementData& e : document.elements) {
        if (e.text == text)
            return &e;
    }
    return nullptr;
}

// Releases the caller's reference at the end of a test.
struct Held {
    // Takes over the one reference that `MakeDocument()` gives its caller, so make one `Held` for
    // each such call and do not release the document by hand as well.
    explicit Held(const FeruloDocument* d) : document(d) {}
    ~Held() { ReleaseDocument(document); }
    // The C document is a table of functions that each take the document as first argument, hence
    // calls such as `d->title(d.document)`.
    const FeruloDocument* operator->() const { return document; }
    const FeruloDocument* document;
};

}  // namespace

// All tests share one server and one engine in a visible window, and each loads the page it needs
// before it asks for a snapshot. The snapshot arrives through a callback; `StartSnapshot()`
// collects it, and `snapshot()` waits for it and hands it out. The tests check the UTF-8
// `DocumentData` first and, where plug-ins matter, the C document that `MakeDocument()` builds
// from it.
class PageSnapshotTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QWidget window_;
    BrowserEngine* engine_ = nullptr;

    // Gives the address percent-encoded, the form in which the snapshot reports resolved
    // addresses.
    std::string url(const QString& path) const {
        return server_.url(path).toEncoded().toStdString();
    }
    // The same server seen as another origin.
    QByteArray otherOrigin(const QByteArray& path) const {
        return "http://localhost:" + QByteArray::number(server_.port()) + path;
    }

    bool load(BrowserEngine* engine, const QString& path) {
        // Made before the navigation starts, so that the completion signal cannot be missed.
        QSignalSpy done(engine, &BrowserEngine::documentComplete);
        engine->Navigate2(server_.url(path).toString());
        // Three conditions: the signal came within 15 seconds, the engine is no longer busy, and
        // the second argument of the last signal is true.
        return done.wait(15000) && !engine->Busy() && done.last().at(1).toBool();
    }

    std::optional<DocumentData> snapshot() {
        const std::shared_ptr<Answer> answer = StartSnapshot(engine_);
        ferulo::test::WaitUntil([&] { return answer->calls > 0; }, 10000);
        // Also returns nothing when no answer came in time or when there was more than one, so a
        // test that checks the result covers both.
        return answer->calls == 1 ? std::move(answer->snapshot) : std::nullopt;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        // Each element stands for one case: relative and absolute addresses, text with extra white
        // space, a link without `href`, Japanese in address and text, a character outside the
        // Japanese character set, images and areas with and without an address, an SVG link, and
        // one frame each of the same and of another origin.
        server_.route("/frames",
                      "<html><head><title>Frames 日本</title></head><body>"
                      "<a href='/rel/page.html'>relative</a>"
                      "<a href='http://127.0.0.1:" +
                          QByteArray::number(server_.port()) +
                          "/abs'> absolute \n  link </a>"
                          "<a name='anchor'>no href</a>"
                          "<a href='日本/ページ.html'>日本語のリンク</a>"
                          "<a href='/smile'>smile 😀</a>"
                          "<img src='pic.png' alt='絵'><img alt='no source'>"
                          "<map name='m'><area href='/area' alt='区域' shape='rect' "
                          "coords='0,0,10,10'><area nohref alt='none'></map>"
                          "<img src='/map.png' usemap='#m'>"
                          "<svg><a href='/svg'><text>svg link</text></a></svg>"
                          "<iframe src='/inner'></iframe>"
                          "<iframe src='" +
                          otherOrigin("/other") + "'></iframe></body></html>");
        // The base element makes `x.html` resolve to "/base/x.html" although the document itself
        // is "/inner". The frame inside it adds a third level.
        server_.route("/inner",
                      "<html><head><base href='/base/'></head><body>"
                      "<a id='x' href='x.html'>inner link</a>"
                      "<iframe src='/nested'></iframe></body></html>");
        server_.route("/nested", "<html><body><a href='/deep'>深い</a></body></html>");
        server_.route("/other", "<html><body><a href='/secret'>secret</a></body></html>");
        server_.route("/frameset",
                      "<html><head><title>Set</title></head><frameset cols='50%,50%'>"
                      "<frame src='/left'><frame src='/right'></frameset></html>");
        server_.route("/left", "<html><body><a href='/l'>左</a></body></html>");
        server_.route("/right", "<html><body><img src='/r.png' alt='右'></body></html>");
        // The page's own script selects from inside the first link into the second.
        server_.route("/selection",
                      "<html><body><p>before <a id='a1' href='/one'>link one</a> middle "
                      "<a id='a2' href='/two'>link two</a> after</p>"
                      "<p><a id='a3' href='/three'>third link</a></p><script>"
                      "var r=document.createRange();"
                      "r.setStart(document.getElementById('a1').firstChild,2);"
                      "r.setEnd(document.getElementById('a2').firstChild,3);"
                      "getSelection().removeAllRanges();getSelection().addRange(r);"
                      "</script></body></html>");
        // Number and text differ from link to link, so the last one, "項目 19999", can be checked by
        // its index.
        QByteArray many = "<html><body>";
        for (int i = 0; i < 20000; ++i) {
            const QByteArray n = QByteArray::number(i);
            many += "<a href='/item/" + n + ".html'>項目 " + n + "</a>\n";
        }
        server_.route("/many", many + "</body></html>");

        window_.resize(800, 600);
        // Made once and used by the later tests. A test that destroys an engine has to create its
        // own.
        engine_ = new BrowserEngine(&window_);
        engine_->widget()->resize(800, 600);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void readsElementsAndFramesOfThePage() {
        QVERIFY(load(engine_, "/frames"));
        // Shows that the page of the other origin was really requested. Its missing snapshot below
        // then means "not readable" and not "never loaded".
        QVERIFY(server_.requestCount("/other") > 0);
        const std::optional<DocumentData> top = snapshot();
        QVERIFY(top);
        QCOMPARE(Q(top->url), Q(url("/frames")));
        // Without a base element the base address is the document's own; "/inner" below shows the
        // other case.
        QCOMPARE(Q(top->baseUrl), Q(url("/frames")));
        QCOMPARE(Q(top->title), QStringLiteral("Frames 日本"));
        QVERIFY(top->hasBody);
        QCOMPARE(Q(top->selectionHtml), QString());

        // `raw` is the attribute as written and `url` the resolved address. Without the attribute
        // `url` is empty and `raw` absent. `text` is the link's text with white space collapsed, "
        // absolute \n  link " giving "absolute link", or the `alt` text for images and areas.
        struct Expected {
            FeruloElementKind kind;
            std::string url;
            std::optional<std::string> raw;
            std::string text;
        };
        // In document order; the SVG link is not an HTML element and is left out.
        const Expected expected[] = {
            {FERULO_ELEMENT_A, url("/rel/page.html"), "/rel/page.html", "relative"},
            {FERULO_ELEMENT_A, url("/abs"), url("/abs"), "absolute link"},
            {FERULO_ELEMENT_A, "", std::nullopt, "no href"},
            {FERULO_ELEMENT_A, url("/%E6%97%A5%E6%9C%AC/%E3%83%9A%E3%83%BC%E3%82%B8.html"),
             "日本/ページ.html", "日本語のリンク"},
            {FERULO_ELEMENT_A, url("/smile"), "/smile", "smile 😀"},
            {FERULO_ELEMENT_IMG, url("/pic.png"), "pic.png", "絵"},
            {FERULO_ELEMENT_IMG, "", std::nullopt, "no source"},
            {FERULO_ELEMENT_AREA, url("/area"), "/area", "区域"},
            {FERULO_ELEMENT_AREA, "", std::nullopt, "none"},
            {FERULO_ELEMENT_IMG, url("/map.png"), "/map.png", ""},
        };
        // Compared first, because the loop indexes both lists. A mismatch ends the test here.
        QCOMPARE(top->elements.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const ElementData& e = top->elements[i];
            QCOMPARE(e.kind, expected[i].kind);
            QCOMPARE(Q(e.url), Q(expected[i].url));
            QCOMPARE(Q(e.raw), Q(expected[i].raw));
            QCOMPARE(Q(e.text), Q(expected[i].text));
        }

        // The unreadable frame keeps its place in the list as an empty entry, so indexes match the
        // order of the frames in the page.
        QCOMPARE(top->frames.size(), std::size_t{2});
        QVERIFY2(!top->frames[1], "a frame of another origin cannot be read");
        const std::optional<DocumentData>& inner = top->frames[0];
        QVERIFY(inner);
        QCOMPARE(Q(inner->url), Q(url("/inner")));
        QCOMPARE(Q(inner->baseUrl), Q(url("/base/")));
        QCOMPARE(inner->elements.size(), std::size_t{1});
        // Resolved against the document's base: "/inner" as base would have given "/x.html".
        QCOMPARE(Q(inner->elements[0].url), Q(url("/base/x.html")));
        QCOMPARE(inner->frames.size(), std::size_t{1});
        QVERIFY(inner->frames[0]);
        QCOMPARE(Q(inner->frames[0]->elements.at(0).url), Q(url("/deep")));

        // What a plug-in reads of it.
        Held d(MakeDocument(std::move(*top)));
        // Plug-ins get Shift_JIS, not the snapshot's UTF-8: 日本 becomes the four bytes 93 FA 96 7B,
        // two for each character.
        QCOMPARE(d->title(d.document), "Frames \x93\xFA\x96\x7B");
        // Element 2 is the link without `href`: an absent attribute reaches the plug-in as a null
        // pointer, not as an empty string.
        QVERIFY(d->element(d.document, 2)->raw == nullptr);
        const FeruloElement* japanese = d->element(d.document, 3);
        QCOMPARE(japanese->text, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x8A\x83\x93\x83\x4E");
        QCOMPARE(japanese->raw, "\x93\xFA\x96\x7B/\x83\x79\x81\x5B\x83\x57.html");
        // The resolved address is percent-encoded and therefore pure ASCII, so it is the same in
        // either encoding; only `raw` and `text` change.
        QCOMPARE(japanese->url,
                 url("/%E6%97%A5%E6%9C%AC/%E3%83%9A%E3%83%BC%E3%82%B8.html").c_str());
        // Shift_JIS has no such character, so it is written as a numeric reference with its
        // decimal code point: U+1F600 is 128512.
        QCOMPARE(d->element(d.document, 4)->text, "smile &#128512;");
        QCOMPARE(d->element(d.document, 5)->text, "\x8A\x47");
        QCOMPARE(d->element(d.document, 7)->text, "\x8B\xE6\x88\xE6");
        // The unreadable frame is counted here as well, so a plug-in that walks the frames has to
        // expect a null pointer.
        QCOMPARE(d->frame_count(d.document), size_t{2});
        QVERIFY(d->frame(d.document, 1) == nullptr);
        // Each function gets the document it was taken from: the outer call passes frame 0, not
        // the top document, and so reaches the frame within the frame.
        const FeruloDocument* nested = d->frame(d.document, 0)->frame(d->frame(d.document, 0), 0);
        QVERIFY(nested);
        QCOMPARE(nested->element(nested, 0)->text, "\x90\x5B\x82\xA2");
    }

    void aFramesetHasNoBodyAndItsFramesAreRead() {
        QVERIFY(load(engine_, "/frameset"));
        const std::optional<DocumentData> top = snapshot();
        QVERIFY(top);
        // A frameset takes the place of the body, so there are no elements to list, but the title
        // and the frames are still read.
        QVERIFY(!top->hasBody);
        QCOMPARE(Q(top->title), QStringLiteral("Set"));
        QVERIFY(top->elements.empty());
        QCOMPARE(top->frames.size(), std::size_t{2});
        QVERIFY(top->frames[0] && top->frames[1]);
        QVERIFY(top->frames[0]->hasBody);
        QVERIFY(FindText(*top->frames[0], "左"));
        QCOMPARE(top->frames[1]->elements.at(0).kind, FERULO_ELEMENT_IMG);
        QCOMPARE(Q(top->frames[1]->elements.at(0).url), Q(url("/r.png")));
    }

    void theSelectionOfEachDocument() {
        QVERIFY(load(engine_, "/selection"));
        std::optional<DocumentData> page = snapshot();
        QVERIFY(page);
        // The range starts 2 characters into "link one" and ends 3 into "link two", leaving "nk
        // one" and "lin". Both links still appear with their complete tags around the shortened
        // text.
        QVERIFY2(
            page->selectionHtml.find("<a id=\"a1\" href=\"/one\">nk one</a>") != std::string::npos,
            page->selectionHtml.c_str());
        QVERIFY(page->selectionHtml.find("<a id=\"a2\" href=\"/two\">lin</a>") !=
                std::string::npos);
        // The third link lies outside the range and must not slip in with the rest.
        QVERIFY(page->selectionHtml.find("a3") == std::string::npos);
        QCOMPARE(Q(page->selectionText), QStringLiteral("nk one middle lin"));

        // A selection inside one link's text keeps the link's tag.
        QCOMPARE(ferulo::test::RunInPage(engine_, SelectContents("a3")).toString(),
                 QStringLiteral("third link"));
        // Taken again without a reload: a snapshot shows the page as it is at that moment,
        // including the selection just made.
        page = snapshot();
        QVERIFY(page);
        QCOMPARE(Q(page->selectionHtml),
                 QStringLiteral("<a id=\"a3\" href=\"/three\">third link</a>"));

        // A frame's selection is its own document's, not the top one's.
        QVERIFY(load(engine_, "/frames"));
        QCOMPARE(ferulo::test::RunInPage(engine_, SelectContents("x", "frames[0]")).toString(),
                 QStringLiteral("inner link"));
        page = snapshot();
        QVERIFY(page);
        // The top document has no selection of its own, so it stays empty although text is
        // selected in its frame.
        QCOMPARE(Q(page->selectionHtml), QString());
        QVERIFY(page->frames.at(0));
        QCOMPARE(Q(page->frames[0]->selectionHtml),
                 QStringLiteral("<a id=\"x\" href=\"x.html\">inner link</a>"));
        QCOMPARE(Q(page->frames[0]->selectionText), QStringLiteral("inner link"));
    }

    void answersOnceWithNothingWhenTheEngineIsGone() {
        // No engine at all is allowed: the answer is still given, once and empty, but only when
        // the event loop runs.
        const std::shared_ptr<Answer> none = StartSnapshot(nullptr);
        QCOMPARE(none->calls, 0);  // never from inside the call
        FERULO_TRY_VERIFY(none->calls == 1);
        QVERIFY(!none->snapshot);

        // An engine of its own, as it is deleted below and the other tests need `engine_`.
        auto* engine = new BrowserEngine(&window_);
        QVERIFY(load(engine, "/frames"));
        const std::shared_ptr<Answer> answer = StartSnapshot(engine);
        // Nothing waits between the start and this line, so the engine goes away while the request
        // is still open.
        delete engine;
        FERULO_TRY_VERIFY(answer->calls == 1);
        // The callback has to be called even then, or a caller would wait forever; the empty
        // snapshot tells it that nothing was read.
        QVERIFY(!answer->snapshot);
        ferulo::test::Pause(200);  // a late answer of the engine would come in here
        QCOMPARE(answer->calls, 1);
    }

    // The page is shown first: right after loading, the engine is still laying it out.
    void twentyThousandLinksAreQuick() {
        QVERIFY(load(engine_, "/many"));
        // Needed before the clock starts, so that the layout work is not counted as time for the
        // snapshot.
        QVERIFY(ferulo::test::WaitForFirstFrame(engine_));
        qint64 slowest = 0;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            const std::shared_ptr<Answer> answer = StartSnapshot(engine_);
            QVERIFY(ferulo::test::WaitUntil([&] { return answer->calls > 0; }, 10000));
            const qint64 read = timer.elapsed();
            QVERIFY(answer->snapshot);
            // The document's reference belongs to this round and is given back by
            // `ReleaseDocument()` below, before the next round makes another.
            const FeruloDocument* d = MakeDocument(std::move(*answer->snapshot));
            const qint64 made = timer.elapsed();
            // What a plug-in does with it: every element's address and text.
            std::size_t bytes = 0;
            for (std::size_t i = 0; i < d->element_count(d); ++i) {
                const FeruloElement* e = d->element(d, i);
                // `strlen()` walks through every character, so the time covers reading the strings
                // and not just fetching their pointers.
                bytes += std::strlen(e->url) + std::strlen(e->text);
            }
            // The clock is never restarted, so the three values add up from the same start. With
            // 100, 130 and 150 ms the output shows 100 for script and parse, 30 for the document
            // and 150 for everything.
            const qint64 total = timer.elapsed();
            QCOMPARE(d->element_count(d), size_t{20000});
            // Index 19999 is the last link. Checked after the time is taken, like the count, so
            // neither adds to it.
            QCOMPARE(d->element(d, 19999)->text, "\x8D\x80\x96\xDA 19999");
            ReleaseDocument(d);
            QVERIFY(bytes > 0);
            qInfo(
                "20000 links, snapshot %d: script and parse %lld ms, document %lld ms, all read "
                "%lld ms",
                round + 1, read, made - read, total);
            // The worst of the three rounds counts, not the average, so one slow round is enough
            // to fail.
            slowest = std::max(slowest, total);
        }
        // The limit of 3000 ms applies to a whole round, from the request to the last string read.
        QVERIFY2(slowest < 3000, qPrintable(QString::number(slowest)));
    }
};

// Both the class and this line have to come before the moc include: a `Q_OBJECT` class declared in
// a source file needs its generated code in the same file, and that code is also how Qt Test finds
// the private slots to run.
FERULO_ENGINE_TEST_MAIN(PageSnapshotTest)
#include "tst_page_snapshot.moc"

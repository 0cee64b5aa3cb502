/*
 * Checks the document tree handed to plug-ins through a table of C functions. Each test fills a
 * DocumentData in UTF-8, and MakeDocument turns it into a FeruloDocument whose texts are code page
 * 932 C strings. The caller starts with one reference. Frames are documents of their own but share
 * a single count with the root, so a reference taken on a frame keeps the whole tree alive, and
 * strings and elements stay valid until the last reference is released.
 */
#include "core/plugins/document_snapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using ferulo::plugins::DocumentData;
using ferulo::plugins::ElementData;
using ferulo::plugins::MakeDocument;
using ferulo::plugins::ReleaseDocument;

namespace {

// Releases the caller's reference at the end of a test.
struct Held {
    // Takes over the reference that MakeDocument returns without adding one. A Held must not be
    // copied, since both destructors would release the same reference.
    explicit Held(const FeruloDocument* d) : document(d) {}
    ~Held() { ReleaseDocument(document); }
    const FeruloDocument* operator->() const { return document; }
    const FeruloDocument* document;
};

// The smallest readable page: it has a body and uses the same address as its base, with no title,
// elements, frames or selection.
DocumentData Page(const std::string& url) {
    DocumentData data;
    data.url = url;
    data.baseUrl = url;
    data.hasBody = true;
    return data;
}

}  // namespace

TEST(PluginDocument, HandsTextsOutInCodePage932) {
    // A character without a code page 932 form becomes a decimal character reference, so U+1F600
    // is written as "&#128512;". NUL is replaced the same way, because as a plain byte it would
    // end the C string and hide the rest of the text.
    struct Case {
        const char* what;
        std::string utf8, cp932;
    } cases[] = {
        {"ASCII", "http://example.com/a?b=1&c=2#d", "http://example.com/a?b=1&c=2#d"},
        {"Japanese", "日本語のリンク", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x8A\x83\x93\x83\x4E"},
        {"half-width katakana and backslash", "ｱ\\", "\xB1\\"},
        {"emoji", "smile 😀!", "smile &#128512;!"},
        {"a character code page 932 lacks", "caf\xC3\xA9", "caf&#233;"},
        // Code points that stand for raw bytes elsewhere are ordinary characters in a page.
        {"raw-byte code point", "\xF4\x8F\xBC\x82x", "&#1113858;x"},
        {"NUL", std::string("a\0b", 3), "a&#0;b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        DocumentData data = Page(c.utf8);
        data.baseUrl = c.utf8;
        data.title = c.utf8;
        data.selectionHtml = c.utf8;
        data.selectionText = c.utf8;
        // The one text goes into all three strings of the element, so no field can skip the
        // conversion unnoticed.
        data.elements.push_back({FERULO_ELEMENT_A, c.utf8, c.utf8, c.utf8});
        Held d(MakeDocument(std::move(data)));
        // The expected value is a std::string, so this compares contents and not addresses.
        EXPECT_EQ(d->url(d.document), c.cp932) << c.what;
        EXPECT_EQ(d->base_url(d.document), c.cp932) << c.what;
        EXPECT_EQ(d->title(d.document), c.cp932) << c.what;
        EXPECT_EQ(d->selection_html(d.document), c.cp932) << c.what;
        EXPECT_EQ(d->selection_text(d.document), c.cp932) << c.what;
        const FeruloElement* e = d->element(d.document, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->url, c.cp932) << c.what;
        EXPECT_EQ(e->raw, c.cp932) << c.what;
        EXPECT_EQ(e->text, c.cp932) << c.what;
    }
}

TEST(PluginDocument, FillsEveryEntryAndTheSize) {
    Held d(MakeDocument(Page("http://a/")));
    EXPECT_EQ(d->api_version, uint32_t{FERULO_PLUGIN_API_VERSION});
    EXPECT_EQ(d->size, sizeof(FeruloDocument));
    // Plug-ins call through these pointers, so each entry must be filled even for a page that has
    // nothing to give for it.
    EXPECT_TRUE(d->url && d->base_url && d->title && d->has_body && d->frame_count && d->frame &&
                d->element_count && d->element && d->selection_html && d->selection_text &&
                d->retain && d->release);
    // The functions get the document passed in explicitly, as C functions have no object of their
    // own.
    EXPECT_EQ(d->has_body(d.document), 1);
    EXPECT_EQ(d->frame_count(d.document), 0u);
    EXPECT_EQ(d->element_count(d.document), 0u);
}

TEST(PluginDocument, ElementsInOrderWithAbsentAttributesAndRanges) {
    DocumentData data = Page("http://a/");
    // The third value is the attribute as written in the page. It is optional: nullopt means that
    // the element has no such attribute, which is different from one that is present but empty.
    data.elements = {
        {FERULO_ELEMENT_A, "http://a/x.html", "x.html", "X"},
        {FERULO_ELEMENT_A, "", std::nullopt, "no href"},
        {FERULO_ELEMENT_AREA, "http://a/map", "", "alt"},
        {FERULO_ELEMENT_IMG, "http://a/p.png", "/p.png", ""},
    };
    Held d(MakeDocument(std::move(data)));
    ASSERT_EQ(d->element_count(d.document), 4u);
    const FeruloElement* e0 = d->element(d.document, 0);
    const FeruloElement* e1 = d->element(d.document, 1);
    const FeruloElement* e2 = d->element(d.document, 2);
    const FeruloElement* e3 = d->element(d.document, 3);
    EXPECT_EQ(e0->kind, FERULO_ELEMENT_A);
    EXPECT_STREQ(e0->url, "http://a/x.html");
    EXPECT_STREQ(e0->raw, "x.html");
    EXPECT_STREQ(e0->text, "X");
    EXPECT_STREQ(e1->url, "");
    // An absent attribute comes out as a null pointer, so a plug-in has to test raw before reading
    // it; url and text are empty strings instead.
    EXPECT_EQ(e1->raw, nullptr);
    EXPECT_EQ(e2->kind, FERULO_ELEMENT_AREA);
    ASSERT_NE(e2->raw, nullptr);  // present but empty is not absent
    EXPECT_STREQ(e2->raw, "");
    EXPECT_EQ(e3->kind, FERULO_ELEMENT_IMG);
    EXPECT_STREQ(e3->text, "");
    // Valid indexes end at 3. Anything from the count upwards gives null, up to the largest
    // size_t, where adding one in a range check would wrap to 0.
    EXPECT_EQ(d->element(d.document, 4), nullptr);
    EXPECT_EQ(d->element(d.document, static_cast<size_t>(-1)), nullptr);
    // The same pointers on every call: a plug-in may keep them while the document lives.
    EXPECT_EQ(d->element(d.document, 0), e0);
    // Both sides are char pointers, so this compares addresses: the text is not converted anew for
    // each call.
    EXPECT_EQ(d->url(d.document), d->url(d.document));
}

TEST(PluginDocument, FramesWithOneThatCouldNotBeRead) {
    // The tree is built from the inside out, because each page is moved into its parent and can't
    // be filled through its old variable afterwards.
    DocumentData nested = Page("http://a/nested");
    nested.elements.push_back({FERULO_ELEMENT_A, "http://a/deep", "deep", "深い"});
    DocumentData inner = Page("http://a/inner");
    inner.frames.push_back(std::move(nested));
    DocumentData top = Page("http://a/");
    top.hasBody = false;
    top.frames.push_back(std::move(inner));
    // A frame that could not be read keeps its place. It counts towards the three frames and gives
    // null, so the third page stays at index 2.
    top.frames.push_back(std::nullopt);
    top.frames.push_back(Page("http://a/third"));

    Held d(MakeDocument(std::move(top)));
    EXPECT_EQ(d->has_body(d.document), 0);
    ASSERT_EQ(d->frame_count(d.document), 3u);
    const FeruloDocument* innerDoc = d->frame(d.document, 0);
    ASSERT_NE(innerDoc, nullptr);
    EXPECT_STREQ(innerDoc->url(innerDoc), "http://a/inner");
    EXPECT_EQ(d->frame(d.document, 1), nullptr);
    ASSERT_NE(d->frame(d.document, 2), nullptr);
    EXPECT_STREQ(d->frame(d.document, 2)->url(d->frame(d.document, 2)), "http://a/third");
    // Null also marks the end of the list, so only frame_count tells an unreadable frame from an
    // index out of range.
    EXPECT_EQ(d->frame(d.document, 3), nullptr);

    // Going down works the same at each level: a frame is a complete document with its own
    // function table, size, elements and frames.
    const FeruloDocument* nestedDoc = innerDoc->frame(innerDoc, 0);
    ASSERT_NE(nestedDoc, nullptr);
    EXPECT_EQ(nestedDoc->size, sizeof(FeruloDocument));
    ASSERT_EQ(nestedDoc->element_count(nestedDoc), 1u);
    // The strings of nested frames are converted as well: "深い" is 90 5B 82 A2.
    EXPECT_STREQ(nestedDoc->element(nestedDoc, 0)->text, "\x90\x5B\x82\xA2");
    EXPECT_EQ(innerDoc->frame(innerDoc, 1), nullptr);
    EXPECT_EQ(nestedDoc->frame_count(nestedDoc), 0u);
}

// Run under valgrind or a sanitizer, this also shows that nothing leaks and nothing is freed
// twice.
TEST(PluginDocument, AReferenceHeldThroughAFrameKeepsTheWholeDocument) {
    DocumentData inner = Page("http://a/inner");
    inner.elements.push_back({FERULO_ELEMENT_IMG, "http://a/i.png", "i.png", "絵"});
    DocumentData top = Page("http://a/");
    top.frames.push_back(std::move(inner));

    const FeruloDocument* root = MakeDocument(std::move(top));
    const FeruloDocument* frame = root->frame(root, 0);
    // This raises the shared count from 1 to 2, and releasing the root below brings it back to 1.
    frame->retain(frame);
    root->release(root);  // the caller's own reference
    // Only the frame's reference keeps everything now, the root included.
    EXPECT_STREQ(frame->url(frame), "http://a/inner");
    EXPECT_STREQ(frame->element(frame, 0)->text, "\x8A\x47");
    EXPECT_STREQ(root->url(root), "http://a/");

    // Now the roles are swapped: the count goes to 2 through the root and back to 1 through the
    // frame. The frame must still be readable, although its own retain has been undone.
    root->retain(root);
    frame->release(frame);
    EXPECT_STREQ(frame->element(frame, 0)->url, "http://a/i.png");
    ReleaseDocument(frame);  // counts on the root: the last reference frees everything

    // Null is accepted and does nothing, so a caller can release without testing first.
    ReleaseDocument(nullptr);
}

TEST(PluginDocument, TwentyThousandElementsAreMadeQuickly) {
    DocumentData data = Page("http://example.com/list/");
    // Every third element is an image, and the Japanese texts make the conversion do real work for
    // each element.
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        data.elements.push_back({i % 3 == 2 ? FERULO_ELEMENT_IMG : FERULO_ELEMENT_A,
                                 "http://example.com/list/item" + n + ".html?q=" + n,
                                 "item" + n + ".html?q=" + n, "項目 " + n + " の説明"});
    }
    // Only MakeDocument is timed; filling the data and releasing the document stay outside. The
    // steady clock can't jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    const FeruloDocument* d = MakeDocument(std::move(data));
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(d->element_count(d), 20000u);
    EXPECT_STREQ(d->element(d, 19999)->url, "http://example.com/list/item19999.html?q=19999");
    ReleaseDocument(d);
    // A few milliseconds on a quiet machine; the bound leaves room for a loaded one.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 200);
}

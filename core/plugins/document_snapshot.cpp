#include "core/plugins/document_snapshot.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/text/cp932.h"

namespace ferulo::plugins {

namespace {

bool IsPlainAscii(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b != 0 && b < 0x80;
}

// The code page 932 form of each character of the first plane as first looked up: a page repeats
// the same few hundred characters thousands of times. A form is kept as its length and bytes.
bool AppendCp932Memo(std::string& out, char32_t cp) {
    constexpr uint32_t kUnknown = 0, kNone = 1;
    thread_local std::vector<uint32_t> memo(0x10000, kUnknown);
    if (cp >= memo.size())
        return text::AppendCp932Char(out, cp);
    uint32_t& form = memo[cp];
    if (form == kUnknown) {
        std::string bytes;
        form = kNone;
        if (text::AppendCp932Char(bytes, cp) && (bytes.size() == 1 || bytes.size() == 2)) {
            const auto byte = [&](std::size_t i) {
                return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
            };
            form = static_cast<uint32_t>(bytes.size()) << 16 | byte(0) << 8 | byte(1);
        }
    }
    if (form == kNone)
        return false;
    out.push_back(static_cast<char>(form >> 8 & 0xFF));
    if (form >> 16 == 2)
        out.push_back(static_cast<char>(form & 0xFF));
    return true;
}

// Page texts never came from code page 932, so the code points that stand for kept raw bytes
// are ordinary characters here: written as raw bytes they would let a page put any byte,
// a lone lead byte or a NUL, into what a plug-in reads. They, NUL and every character code page
// 932 lacks become a numeric character reference.
std::string PageText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t end = pos;
        while (end < utf8.size() && IsPlainAscii(utf8[end]))
            ++end;
        if (end > pos) {
            out.append(utf8, pos, end - pos);
            pos = end;
            continue;
        }
        const char32_t cp = text::NextCodePoint(utf8, pos);
        const bool rawByte = cp >= text::kRawByteBase && cp <= text::kRawByteBase + 0xFF;
        if (cp == 0 || rawByte || !AppendCp932Memo(out, cp)) {
            out += "&#";
            out += std::to_string(static_cast<uint32_t>(cp));
            out += ';';
        }
    }
    return out;
}

// Most texts of a page are ASCII, which code page 932 writes the same: those stay as they are.
void ToPageText(std::string& utf8) {
    for (char c : utf8) {
        if (!IsPlainAscii(c)) {
            utf8 = PageText(utf8);
            return;
        }
    }
}

std::string InPageText(std::string utf8) {
    ToPageText(utf8);
    return utf8;
}

}  // namespace

std::string PluginText(std::string_view utf8) {
    return InPageText(std::string(utf8));
}

namespace {

struct Document : FeruloDocument {
    const Document* root = nullptr;
    mutable std::size_t references = 0;  // kept on the root only

    std::string url, baseUrl, title, selectionHtml, selectionText;
    bool hasBody = false;
    // The elements as given, their texts turned into code page 932 in place; the elements
    // handed out point into them.
    std::vector<ElementData> elementData;
    std::vector<FeruloElement> elements;
    std::vector<std::unique_ptr<Document>> frames;  // null: could not be read
};

const Document& Of(const FeruloDocument* document) {
    return *static_cast<const Document*>(document);
}

const char* Url(const FeruloDocument* d) {
    return Of(d).url.c_str();
}
const char* BaseUrl(const FeruloDocument* d) {
    return Of(d).baseUrl.c_str();
}
const char* Title(const FeruloDocument* d) {
    return Of(d).title.c_str();
}
int HasBody(const FeruloDocument* d) {
    return Of(d).hasBody ? 1 : 0;
}
size_t FrameCount(const FeruloDocument* d) {
    return Of(d).frames.size();
}
const FeruloDocument* Frame(const FeruloDocument* d, size_t index) {
    const Document& document = Of(d);
    return index < document.frames.size() ? document.frames[index].get() : nullptr;
}
size_t ElementCount(const FeruloDocument* d) {
    return Of(d).elements.size();
}
const FeruloElement* Element(const FeruloDocument* d, size_t index) {
    const Document& document = Of(d);
    return index < document.elements.size() ? &document.elements[index] : nullptr;
}
const char* SelectionHtml(const FeruloDocument* d) {
    return Of(d).selectionHtml.c_str();
}
const char* SelectionText(const FeruloDocument* d) {
    return Of(d).selectionText.c_str();
}

void Retain(const FeruloDocument* d) {
    if (d)
        ++Of(d).root->references;
}

void Release(const FeruloDocument* d) {
    if (!d)
        return;
    const Document* root = Of(d).root;
    if (--root->references == 0)
        delete root;
}

void FillElements(Document& document, std::vector<ElementData>& elements) {
    document.elementData = std::move(elements);
    document.elements.reserve(document.elementData.size());
    for (ElementData& e : document.elementData) {
        ToPageText(e.url);
        if (e.raw)
            ToPageText(*e.raw);
        ToPageText(e.text);
        document.elements.push_back(
            {e.kind, e.url.c_str(), e.raw ? e.raw->c_str() : nullptr, e.text.c_str()});
    }
}

std::unique_ptr<Document> Build(DocumentData& data, const Document* root) {
    auto document = std::make_unique<Document>();
    FeruloDocument& api = *document;
    api = {};
    api.api_version = FERULO_PLUGIN_API_VERSION;
    api.size = sizeof(FeruloDocument);
    api.url = Url;
    api.base_url = BaseUrl;
    api.title = Title;
    api.has_body = HasBody;
    api.frame_count = FrameCount;
    api.frame = Frame;
    api.element_count = ElementCount;
    api.element = Element;
    api.selection_html = SelectionHtml;
    api.selection_text = SelectionText;
    api.retain = Retain;
    api.release = Release;

    document->root = root ? root : document.get();
    document->url = InPageText(std::move(data.url));
    document->baseUrl = InPageText(std::move(data.baseUrl));
    document->title = InPageText(std::move(data.title));
    document->selectionHtml = InPageText(std::move(data.selectionHtml));
    document->selectionText = InPageText(std::move(data.selectionText));
    document->hasBody = data.hasBody;
    FillElements(*document, data.elements);
    document->frames.reserve(data.frames.size());
    for (std::optional<DocumentData>& frame : data.frames)
        document->frames.push_back(frame ? Build(*frame, document->root) : nullptr);
    return document;
}

}  // namespace

const FeruloDocument* MakeDocument(DocumentData data) {
    Document* root = Build(data, nullptr).release();
    root->references = 1;
    return root;
}

void ReleaseDocument(const FeruloDocument* document) {
    Release(document);
}

}  // namespace ferulo::plugins

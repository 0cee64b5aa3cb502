// A page's document as read once from the live page, offered to plug-ins through the C document
// interface of sdk/ferulo_plugin.h. The snapshot is plain data; the interface hands its texts out
// in code page 932.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ferulo_plugin.h"

namespace ferulo::plugins {

struct ElementData {
    FeruloElementKind kind = FERULO_ELEMENT_A;
    std::string url;                 // UTF-8, resolved
    std::optional<std::string> raw;  // the attribute as written; none when absent
    std::string text;
};

struct DocumentData {
    std::string url;
    std::string baseUrl;
    std::string title;
    bool hasBody = false;
    std::vector<ElementData> elements;
    // In index order; none for a frame whose document could not be read.
    std::vector<std::optional<DocumentData>> frames;
    std::string selectionHtml;
    std::string selectionText;
};

// A text of a page or a tab as a plug-in gets it: code page 932, with NUL, the characters that
// stand for kept raw bytes and every character code page 932 lacks as numeric references
// ("&#128512;").
std::string PluginText(std::string_view utf8);

// The C document over `data`, holding one reference for the caller. Its frames live as long as
// it does.
const FeruloDocument* MakeDocument(DocumentData data);
// Drops one reference; the last one frees the document with its frames. Null is fine.
void ReleaseDocument(const FeruloDocument* document);

}  // namespace ferulo::plugins

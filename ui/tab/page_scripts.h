// The page tools' scripts. They run in the program's own script world: the page's scripts cannot
// see them, and they work with the page's scripts off.
#pragma once

#include <QString>

namespace ferulo::ui::page_scripts {

// `text` as a JavaScript string literal.
QString Literal(const QString& text);

// The top document's body HTML, or null when it has no body (a frameset). Marks the document
// with `mark`, so that the edited body goes back only into this very document.
QString ReadBody(int mark);
// Replaces the body's HTML when the document still carries `mark`; answers whether it did.
QString PutBody(int mark, const QString& html);

enum class SelectionAs { Html, Text };
// The selection of the top document or, when it has none, of the first same-origin frame that
// has one; trimmed. Empty when nothing is selected.
QString ReadSelection(SelectionAs as);

}  // namespace ferulo::ui::page_scripts

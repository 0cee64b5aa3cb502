// Searching and marking the page of a tab: every hit of a word marked, stepping through the hits,
// and the page's comments made visible. The work runs in the page's engine; the answers come
// later, and never when the tab has gone meanwhile.
#pragma once

#include <QString>
#include <functional>

namespace ferulo::ui {

class CFeruloView;

// Marks every occurrence of `text` in the page (and in the frames of a frameset) with a span of
// `id` and `style`, after unmarking the earlier ones. `done` gets the count, -1 when the page
// failed; the tab's search record keeps the arguments and the context lines.
void HighlightAll(CFeruloView* view, const QString& text, int flags, const QString& style,
                  const QString& id, std::function<void(int count)> done = {});

// Moves to the next or previous occurrence of the text's first word, in the page and its
// frames, selecting it when `select`; the tab's search record keeps where it stopped.
void FindNextMatch(CFeruloView* view, const QString& text, bool forward, bool select,
                   std::function<void(bool found)> done = {});

// Every comment of the page's body shown as text in a span of `id` and `style`; `done` gets 0,
// or -1 when the page failed.
void ShowComments(CFeruloView* view, const QString& style, const QString& id,
                  std::function<void(int result)> done = {});

}  // namespace ferulo::ui

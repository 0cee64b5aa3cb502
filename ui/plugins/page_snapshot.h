// The active page's document read once into plain data. The engine answers scripts only later,
// while a plug-in's calls into its document must be answered at once: the host reads the page
// first and hands the plug-in a document that answers from what was read.
#pragma once

#include <functional>
#include <optional>

#include "core/plugins/document_snapshot.h"

namespace ferulo::ui {

class BrowserEngine;

// Reads the top document and every frame reachable from it in one script of the program's own
// script world; a frame of another origin is kept as one that could not be read. `done` runs
// once, always from the event loop: with the snapshot, or with nullopt when there is no engine,
// the engine goes away first or its answer is not usable.
void TakePageSnapshot(BrowserEngine* engine,
                      std::function<void(std::optional<plugins::DocumentData>)> done);

}  // namespace ferulo::ui

// Finding and starting the editor of page sources that the settings name.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/tab/source_editor.h"

class QObject;
class QWidget;

namespace ferulo::ui {

// Hands `done` the program that edits `file`, or nullopt when there is none. For the desktop's
// own editor it asks `xdg-mime` first, without waiting for it: `done` then runs later, unless
// `context` is gone by then.
void FindEditor(const QString& setting, const QString& file, QObject* context,
                std::function<void(std::optional<tab::EditorCommand>)> done);

// Starts the editor on its own: it outlives the program. False when it could not start.
bool StartEditorDetached(const tab::EditorCommand& command);

// A message box over `parent` from the top of the event loop, never from inside the engine's
// callback that found the reason for it.
void ShowMessageLater(QWidget* parent, const QString& text);
void ShowNoEditorLater(QWidget* parent);

}  // namespace ferulo::ui

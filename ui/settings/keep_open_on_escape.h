// Escape never closes the settings, nor the dialog a settings page opens in on its own.
#pragma once

#include <QKeyEvent>

namespace ferulo::ui {

// True when `event` is Escape, which is then taken; anything else is left to the caller.
inline bool TakeEscape(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    event->accept();
    return true;
}

}  // namespace ferulo::ui

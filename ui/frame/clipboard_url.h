// Reading a URL from the clipboard.
#pragma once

#include <QString>

namespace ferulo::ui {

// The clipboard's text, empty when there is none; "ttp://" and "ttps://" get their "h" back.
QString ReadClipboardUrl();

}  // namespace ferulo::ui

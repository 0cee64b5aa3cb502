// The script that searches and marks a page's text. It runs in the program's own script world;
// the page can neither see nor change it.
#pragma once

#include <QJsonObject>
#include <QString>

namespace ferulo::ui {

// A call of the script: `args.op` is "highlight", "find" or "comments"; the value is a JSON text.
QString PageMarkupCall(const QJsonObject& args);

}  // namespace ferulo::ui

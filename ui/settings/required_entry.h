// The check of a field a dialog cannot do without.
#pragma once

#include <QString>

class QLineEdit;

namespace ferulo::ui {

// True when `field` holds text; otherwise shows `message`, puts the focus back into the field and
// gives false, so that the dialog stays open.
bool HasRequiredEntry(QLineEdit* field, const QString& message);

}  // namespace ferulo::ui

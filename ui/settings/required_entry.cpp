/*
 * Gives dialogs one shared test for a missing entry, with its warning shown over the field's own
 * window before the focus returns.
 */
#include "ui/settings/required_entry.h"

#include <QLineEdit>
#include <QMessageBox>

#include "core/settings/dialog_checks.h"

namespace ferulo::ui {

bool HasRequiredEntry(QLineEdit* field, const QString& message) {
    if (!settings::IsEntryMissing(field->text().toStdString()))
        return true;
    QMessageBox::warning(field->window(), QStringLiteral("Ferulo"), message);
    field->setFocus();
    return false;
}

}  // namespace ferulo::ui

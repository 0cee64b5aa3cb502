// One popup-blocker rule: its title and URL patterns and whether each is in force.
#pragma once

#include <QDialog>
#include <QStringList>

#include "core/tab/popup_rules.h"

class QCheckBox;
class QLineEdit;

namespace ferulo::ui {

class PopupRuleDialog : public QDialog {
    Q_OBJECT
public:
    // `completionUrls` are offered while the URL is typed (history, recent addresses).
    PopupRuleDialog(const tab::PopupRule& rule, const QStringList& completionUrls,
                    QWidget* parent = nullptr);

    // The rule as edited; the flags are 1 or 0.
    tab::PopupRule rule() const;

    // Closes only when both patterns are acceptable; otherwise says why and focuses the field.
    void accept() override;

private:
    QLineEdit* titleEdit_;
    QLineEdit* urlEdit_;
    QCheckBox* titleEnabledBox_;
    QCheckBox* urlEnabledBox_;
};

}  // namespace ferulo::ui

// Entry of one start-up URL: the URL and whether it is opened at start.
#pragma once

#include <QDialog>

#include "ui/settings/url_completion.h"

class QCheckBox;
class QLineEdit;

namespace ferulo::ui {

class StartUpUrlDialog : public QDialog {
    Q_OBJECT
public:
    // The URL field always offers `completion`. New entries come with `enabled` true.
    StartUpUrlDialog(const QString& url, bool enabled, const UrlCompletion& completion,
                     QWidget* parent = nullptr);

    QString url() const;
    bool isEnabledEntry() const;

    // Refuses an empty URL and stays open.
    void accept() override;

private:
    QLineEdit* urlEdit_;
    QCheckBox* enabledBox_;
};

}  // namespace ferulo::ui

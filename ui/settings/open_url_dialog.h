// Asks for an address to open in a new tab ("ファイルを開く") or to load in the active tab
// ("移動"); a file can be picked instead.
#pragma once

#include <QDialog>

#include "ui/settings/url_completion.h"

class QLineEdit;

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class OpenUrlDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Move };

    // The field offers `completion` only while the settings turn it on.
    OpenUrlDialog(Mode mode, const app::AppSettings& settings, const UrlCompletion& completion,
                  QWidget* parent = nullptr);

    // Replaces the starting text "http://".
    void setUrl(const QString& url);
    // What the field holds, possibly empty.
    QString url() const;

    void setVisible(bool visible) override;

private:
    void browse();

    const Mode mode_;
    QLineEdit* urlEdit_;
    bool caretPlaced_ = false;
};

}  // namespace ferulo::ui

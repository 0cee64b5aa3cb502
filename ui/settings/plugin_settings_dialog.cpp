/*
 * Hosts the plug-in page between a title and OK/Cancel, and records in pluginsChanged_ whether the
 * plug-ins must be loaded again. Both ways of closing ask the page first, then let QDialog end.
 */
#include "ui/settings/plugin_settings_dialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <utility>

#include "ui/settings/keep_open_on_escape.h"
#include "ui/settings/plugin_settings_page.h"

namespace ferulo::ui {

PluginSettingsDialog::PluginSettingsDialog(app::AppSettings& settings, const QString& profileDir,
                                           std::function<void()> freeAllPlugins, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("プラグイン設定"));
    page_ = new CDlgSetTab12(settings, profileDir, std::move(freeAllPlugins), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addWidget(buttons);
    resize(640, 400);
}

// The result is stored before QDialog::accept() ends exec(), so the caller finds it ready.
void PluginSettingsDialog::accept() {
    pluginsChanged_ = page_->apply();
    QDialog::accept();
}

// Closing the window from its frame also arrives here, since QDialog turns that into reject().
void PluginSettingsDialog::reject() {
    pluginsChanged_ = page_->pluginsFreed();
    QDialog::reject();
}

// QDialog's own handler would reject on Escape, so that key must not reach it.
void PluginSettingsDialog::keyPressEvent(QKeyEvent* event) {
    if (!TakeEscape(event))
        QDialog::keyPressEvent(event);
}

}  // namespace ferulo::ui

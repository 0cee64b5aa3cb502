// The plug-in settings page in a dialog of its own, with OK and Cancel; OK applies the page.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class CDlgSetTab12;

class PluginSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PluginSettingsDialog(app::AppSettings& settings, const QString& profileDir,
                         std::function<void()> freeAllPlugins, QWidget* parent = nullptr);

    CDlgSetTab12* page() const { return page_; }

    // After exec(): the application must load its plug-ins again. After OK when the page's
    // apply asked for it; after Cancel when the page had freed them (they are unloaded then,
    // though nothing was written).
    bool pluginsChanged() const { return pluginsChanged_; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDlgSetTab12* page_;
    bool pluginsChanged_ = false;
};

}  // namespace ferulo::ui

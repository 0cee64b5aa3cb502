// The plug-in settings page: every plug-in of the profile that has a name, registered or merely
// present in its plug-in folder, as rows that can be registered, deleted, ticked, moved and
// sorted; written to plugin.dat on apply.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace ferulo::app {
struct AppSettings;
}

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace ferulo::plugins {
class PluginEntry;
}

namespace ferulo::ui {

class CDlgSetTab12 : public QWidget {
    Q_OBJECT
public:
    enum Column { kNameColumn, kVersionColumn, kLegalColumn, kPathColumn, kColumnCount };

    // `freeAllPlugins` unloads the application's plug-ins before the page replaces or deletes
    // their files. The rows are read at once; nothing is written before apply().
    CDlgSetTab12(app::AppSettings& settings, const QString& profileDir,
                 std::function<void()> freeAllPlugins, QWidget* parent = nullptr);

    // Stores the check box into bPlgEnable and rewrites plugin.dat from the rows in their shown
    // order. True when the application must load its plug-ins again: the page freed them, or the
    // file changed.
    bool apply();

    // Plug-ins were freed since the last apply; they stay unloaded until someone loads them.
    bool pluginsFreed() const { return changed_; }

    QTreeWidget* list() const { return list_; }
    QCheckBox* enableBox() const { return enableBox_; }
    // The file a row stands for, as stored in plugin.dat.
    std::string rowPath(int row) const;

    void registerPlugin();
    void deleteSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadRows();
    void addRow(const plugins::PluginEntry& entry, const std::string& path, bool ticked);
    QString choosePluginFile();
    void toggleCurrentRow();
    void moveSelected(int step);
    void sortByColumn(int column);

    app::AppSettings& settings_;
    const std::string pluginFolder_;
    std::function<void()> freeAllPlugins_;
    QCheckBox* enableBox_ = nullptr;
    QTreeWidget* list_ = nullptr;
    // Plug-ins were freed for a re-registration or a deletion: the next apply reloads them.
    bool changed_ = false;
    bool sortDescending_ = true;
};

}  // namespace ferulo::ui

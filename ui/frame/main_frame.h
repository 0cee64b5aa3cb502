// The main window: the tab windows in the middle, the places of the bars and panes around them,
// and the order in which it closes. The features that fill it are made by the composition root.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

#include "core/app/window_layout.h"

class QDockWidget;
class QMdiArea;
class QVBoxLayout;

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class CBandBar;
class CommandHost;
class TabHost;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(app::AppSettings& settings, const QString& profileDir, QWidget* parent = nullptr);
    ~CMainFrame() override;

    TabHost* tabHost() const { return tabHost_; }
    CommandHost* commands() const { return commands_; }
    app::AppSettings& settings() const { return settings_; }
    const QString& profileDir() const { return profileDir_; }
    QString profileFile(const QString& name) const;
    // As read when the window was made.
    const app::WindowLayout& storedLayout() const { return storedLayout_; }

    // The bar of bands at the top: address, Go, animation, buttons.
    CBandBar* bands() const { return bands_; }
    // The tab strip goes above or below the tab windows.
    void placeTabStrip(QWidget* strip, bool atBottom);
    // A pane docks where it was left, or floats where it was.
    void placePane(QDockWidget* pane, const app::PaneLayout& stored);
    void storePane(const QDockWidget* pane, app::PaneLayout& layout) const;

    // The first show puts the window where it was when it last closed.
    void showWithStoredPlacement();
    void saveWindowLayout();
    bool isClosing() const { return closing_; }

    // Called when the window closes for good (close box, exit command, signals).
    std::function<void()> onClosing;

signals:
    // The layout is about to be written: each part adds what it keeps.
    void layoutSaving(ferulo::app::WindowLayout& layout);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    app::AppSettings& settings_;
    QString profileDir_;
    app::WindowLayout storedLayout_;
    QMdiArea* mdi_;
    QVBoxLayout* centralLayout_ = nullptr;
    CBandBar* bands_ = nullptr;
    TabHost* tabHost_ = nullptr;
    CommandHost* commands_ = nullptr;
    bool closing_ = false;
};

}  // namespace ferulo::ui

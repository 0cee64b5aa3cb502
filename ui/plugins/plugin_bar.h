// The plug-in bar: one button for each offered plug-in that has a picture. It docks where it was
// left, or floats where it was.
#pragma once

#include <QList>
#include <QToolBar>

#include "core/app/window_layout.h"

class QMainWindow;

namespace ferulo::ui {

class PluginBar : public QToolBar {
    Q_OBJECT
public:
    explicit PluginBar(QMainWindow& window);

    void place(const app::PluginBarLayout& stored);
    void store(app::PluginBarLayout& layout) const;
    // The buttons, in this order; their pictures are the actions' icons.
    void setButtons(const QList<QAction*>& actions);

private:
    QMainWindow& window_;
};

}  // namespace ferulo::ui

#include "ui/plugins/plugin_bar.h"

#include <QMainWindow>

namespace ferulo::ui {

PluginBar::PluginBar(QMainWindow& window)
    : QToolBar(QStringLiteral("プラグインバー"), &window), window_(window) {
    setObjectName(QStringLiteral("wndPluginBar"));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void PluginBar::place(const app::PluginBarLayout& stored) {
    switch (stored.DocPos) {
        case app::kPluginBarDockLeft:
            window_.addToolBar(Qt::LeftToolBarArea, this);
            return;
        case app::kPluginBarDockRight:
            window_.addToolBar(Qt::RightToolBarArea, this);
            return;
        case app::kPluginBarDockBottom:
            window_.addToolBar(Qt::BottomToolBarArea, this);
            return;
        default:
            break;
    }
    // Below the top bar, on a row of its own.
    window_.addToolBarBreak(Qt::TopToolBarArea);
    window_.addToolBar(Qt::TopToolBarArea, this);
    // A bar never moved has no floating place yet: it stays docked rather than float at the
    // screen's corner.
    if (stored.DocPos == app::kPluginBarFloating && (stored.sizeFloatX || stored.sizeFloatY)) {
        // What the bar does itself when the user drags it out.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        move(stored.sizeFloatX, stored.sizeFloatY);
    }
}

void PluginBar::store(app::PluginBarLayout& layout) const {
    if (isFloating()) {
        layout.DocPos = app::kPluginBarFloating;
        layout.sizeFloatX = x();
        layout.sizeFloatY = y();
        return;
    }
    switch (window_.toolBarArea(const_cast<PluginBar*>(this))) {
        case Qt::LeftToolBarArea:
            layout.DocPos = app::kPluginBarDockLeft;
            break;
        case Qt::RightToolBarArea:
            layout.DocPos = app::kPluginBarDockRight;
            break;
        case Qt::BottomToolBarArea:
            layout.DocPos = app::kPluginBarDockBottom;
            break;
        default:
            layout.DocPos = app::kPluginBarDockTop;
            break;
    }
}

void PluginBar::setButtons(const QList<QAction*>& actions) {
    clear();
    addActions(actions);
}

}  // namespace ferulo::ui

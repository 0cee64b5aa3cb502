// The picture a plug-in gave, as menus, the plug-in bar and the settings list show it.
#pragma once

#include <QIcon>

#include "core/plugins/plugin_entry.h"

namespace ferulo::ui {

// 16x16; null when the plug-in gave none or its bytes are no picture.
QIcon PluginIcon(const plugins::PluginEntry& entry);

}  // namespace ferulo::ui

#include "ui/plugins/plugin_icon.h"

#include <QPixmap>

namespace ferulo::ui {

QIcon PluginIcon(const plugins::PluginEntry& entry) {
    constexpr int kSize = 16;
    if (!entry.hasIcon())
        return {};
    QPixmap picture;
    if (!picture.loadFromData(entry.icon().data(), static_cast<uint>(entry.icon().size())))
        return {};
    if (picture.size() != QSize(kSize, kSize))
        picture = picture.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QIcon(picture);
}

}  // namespace ferulo::ui

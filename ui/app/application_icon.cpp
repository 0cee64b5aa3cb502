/*
 * Gathers the icon from whichever size folders hold a ferulo.png, so a new size needs no change
 * here.
 */
#include "ui/app/application_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/app/profile_folder.h"

namespace ferulo::ui {

QIcon ApplicationIcon() {
    const QString themeFolder = DeliveredDataFolder(QCoreApplication::applicationDirPath()) +
                                QStringLiteral("/icons/hicolor");
    QIcon icon;
    // entryList() gives bare folder names, and none when themeFolder is missing; the icon then
    // stays null and the desktop theme is asked.
    for (const QString& size : QDir(themeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file =
            themeFolder + QLatin1Char('/') + size + QStringLiteral("/apps/ferulo.png");
        if (QFileInfo::exists(file))
            icon.addFile(file);  // no size given: the file's own size is read, never assumed
    }
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("ferulo"));
    return icon;
}

}  // namespace ferulo::ui

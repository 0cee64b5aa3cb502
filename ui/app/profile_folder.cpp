#include "ui/app/profile_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/app/file_io.h"

namespace ferulo::ui {

QString ResolveProfileFolder(const QString& profileOption, const QString& executableDir) {
    QString dir = profileOption;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("FERULO_HOME");
    if (dir.isEmpty() &&
        QFileInfo(QDir(executableDir).filePath(QStringLiteral("Ferulo.ini"))).isFile()) {
        dir = executableDir;
    }
    if (dir.isEmpty()) {
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty())
            dataHome = QDir::homePath() + QStringLiteral("/.local/share");
        dir = dataHome + QStringLiteral("/Ferulo");
    }
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString DeliveredDataFolder(const QString& executableDir) {
    const QString fromEnv = qEnvironmentVariable("FERULO_SHARE_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(executableDir + QStringLiteral("/../share/ferulo"));
}

void PrepareProfileFolder(const QString& profileDir, const QString& deliveredDir) {
    // History, cookies and sessions are nobody else's business.
    app::MakePrivateFolder(QFile::encodeName(profileDir).toStdString());
    QDir profile;
    for (const char* sub : {"Favorite", "Res", "plugin"}) {
        profile.mkpath(profileDir + QLatin1Char('/') + QLatin1String(sub));
    }
    for (const char* sub : {"Favorite", "Res"}) {
        const QString source = deliveredDir + QLatin1Char('/') + QLatin1String(sub);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = profileDir + QLatin1Char('/') + QLatin1String(sub) +
                               QLatin1Char('/') + QDir(source).relativeFilePath(from);
            if (QFileInfo::exists(to))
                continue;
            profile.mkpath(QFileInfo(to).absolutePath());
            if (QFile::copy(from, to))
                QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

}  // namespace ferulo::ui

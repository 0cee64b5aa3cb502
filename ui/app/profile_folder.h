// Where the profile lives and what it holds at start.
#pragma once

#include <QString>

namespace ferulo::ui {

// --profile DIR, else $FERULO_HOME, else the executable's folder when it holds Ferulo.ini
// (portable), else $XDG_DATA_HOME/Ferulo. The result is absolute and has no trailing slash.
QString ResolveProfileFolder(const QString& profileOption, const QString& executableDir);

// The delivered pages and pictures: $FERULO_SHARE_DIR, else share/ferulo beside bin/.
QString DeliveredDataFolder(const QString& executableDir);

// Creates the profile folder, or takes an existing one of the user's, as private to the user
// (0700), then its Favorite, Res and plugin folders, and copies in each delivered file that is
// missing (0600). Failures are silent: an unwritable profile still starts.
void PrepareProfileFolder(const QString& profileDir, const QString& deliveredDir);

}  // namespace ferulo::ui

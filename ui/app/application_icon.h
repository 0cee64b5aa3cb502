// The program's own icon, for its windows and for whatever shows the program to the user.
#pragma once

#include <QIcon>

namespace ferulo::ui {

// The icon drawn at build time in every theme size, read from the delivered data folder
// (icons/hicolor/<n>x<n>/apps/ferulo.png); the desktop theme's "ferulo" when those files are
// missing. Each call reads the files again: keep the result where it is used often.
QIcon ApplicationIcon();

}  // namespace ferulo::ui

// Pictures cut from the strips of the Res folder: one row of equal cells, with one colour that
// stands for transparency (magenta in most strips). A user's own strips load the same way.
#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

namespace ferulo::ui {

// The cells of the strip at `path`, `cellWidth` pixels wide each (0: as wide as the strip is
// high) and as high as the strip.
// Empty when the file is missing or unreadable.
QList<QIcon> LoadPictureStrip(const QString& path, int cellWidth,
                              const QColor& transparent = QColor(255, 0, 255));

}  // namespace ferulo::ui

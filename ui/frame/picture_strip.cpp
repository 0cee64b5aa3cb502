/*
 * Loads one image, clears its key colour to transparent and cuts it into icons from left to right.
 */
#include "ui/frame/picture_strip.h"

#include <QImage>
#include <QPixmap>

namespace ferulo::ui {

QList<QIcon> LoadPictureStrip(const QString& path, int cellWidth, const QColor& transparent) {
    QList<QIcon> icons;
    QImage strip(path);
    if (strip.isNull())
        return icons;
    if (cellWidth <= 0)
        cellWidth = strip.height();  // square cells: the toolbar's 16, 24 or 32 pixels
    // The loop below treats each scan line as an array of QRgb, which needs 32 bits per pixel.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
        }
    }
    // A remainder narrower than a cell is dropped: 100 pixels at width 16 give six icons and leave
    // four columns.
    for (int x = 0; x + cellWidth <= strip.width(); x += cellWidth)
        icons.append(QIcon(QPixmap::fromImage(strip.copy(x, 0, cellWidth, strip.height()))));
    return icons;
}

}  // namespace ferulo::ui

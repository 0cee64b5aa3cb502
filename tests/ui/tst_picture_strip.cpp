// Cutting the Res strips into pictures.
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "ui/frame/picture_strip.h"

using ferulo::ui::LoadPictureStrip;

// The tests write small BMP files and check what LoadPictureStrip cuts from them. Its second
// argument is the width of a cell, where 0 stands for cells as wide as the strip is high. The
// result is a list of icons from left to right, empty when the file cannot be used.
class PictureStripTest : public QObject {
    Q_OBJECT

private slots:
    void cellsAreCutAndMagentaIsTransparent() {
        QTemporaryDir dir;
        // 48 pixels make three cells of 16. The format has no alpha channel, so transparency in
        // the icons can come only from the magenta.
        QImage strip(48, 15, QImage::Format_RGB888);
        strip.fill(QColor(255, 0, 255));
        strip.setPixelColor(17, 3, QColor(10, 20, 30));  // in the second cell
        const QString path = dir.filePath(QStringLiteral("strip.bmp"));
        QVERIFY(strip.save(path, "BMP"));

        const QList<QIcon> icons = LoadPictureStrip(path, 16);
        QCOMPARE(icons.size(), 3);
        const QImage second = icons[1].pixmap(QSize(16, 15)).toImage();
        // The dot at x = 17 lies one pixel into the second cell, which starts at x = 16.
        QCOMPARE(second.pixelColor(1, 3), QColor(10, 20, 30));
        QCOMPARE(second.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(icons[0].pixmap(QSize(16, 15)).toImage().pixelColor(5, 5).alpha(), 0);
    }

    void squareCellsFollowTheStripHeight() {
        QTemporaryDir dir;
        // With a width of 0 the height of 24 sets the cell, so 96 / 24 gives four cells.
        QImage strip(96, 24, QImage::Format_RGB888);  // a user's 24-pixel toolbar strip
        strip.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("toolbar.bmp"));
        QVERIFY(strip.save(path, "BMP"));
        const QList<QIcon> icons = LoadPictureStrip(path, 0);
        QCOMPARE(icons.size(), 4);
        QCOMPARE(icons[0].availableSizes().value(0), QSize(24, 24));
    }

    void missingOrBrokenFilesGiveNothing() {
        QTemporaryDir dir;
        QCOMPARE(LoadPictureStrip(dir.filePath(QStringLiteral("none.bmp")), 16).size(), 0);
        QFile junk(dir.filePath(QStringLiteral("junk.bmp")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The text starts with BM, the mark of a BMP file, but no valid header follows.
        junk.write("BM not really a picture");
        junk.close();
        QCOMPARE(LoadPictureStrip(junk.fileName(), 16).size(), 0);
    }

    void deliveredStripsHaveTheirCells_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cells");
        QTest::newRow("toolbar") << "toolbar.bmp" << 16 << 50;
        QTest::newRow("tab menu") << "popup_menu.bmp" << 16 << 10;
        QTest::newRow("selection menu") << "ext_popup_menu.bmp" << 16 << 13;
        QTest::newRow("window") << "window.bmp" << 16 << 11;
    }
    void deliveredStripsHaveTheirCells() {
        QFETCH(QString, file);
        QFETCH(int, cellWidth);
        QFETCH(int, cells);
        // The variable has to name the folder that holds Res; if it is unset the path starts at
        // /Res/.
        const QString res = qEnvironmentVariable("FERULO_SHARE_DIR") + QStringLiteral("/Res/");
        QCOMPARE(LoadPictureStrip(res + file, cellWidth).size(), cells);
    }
};

QTEST_MAIN(PictureStripTest)
#include "tst_picture_strip.moc"

// The Document window's page of closed documents.
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "ui/panes/dlg_closed_document.h"

using ferulo::ui::CDlgClosedDocument;

namespace {

// Builds a page of closed tabs, sends real mouse events to its list and header, and compares the
// cells, icons and signals that result. shownPage records the given tabs and shows the page,
// because the click helpers take their points from the laid-out widgets. The picture strip has to
// be in the shared profile directory before a page is built from that path, so initTestCase writes
// it. The enumerators are column indexes, used for cells, header sections and the table of clicks
// alike.
enum { kNumber, kDate, kTitle, kUrl };

// Nine 8x8 pictures, each one plain colour.
QColor PieceColour(int i) {
    // Hues are 40 degrees apart, from 0 to 320 for pieces 0 to 8, so no two pieces match; piece 3
    // has hue 120.
    return QColor::fromHsv(i * 40, 200, 200);
}

// 72 columns make nine pieces of 8: x / 8 puts columns 24 to 31 in piece 3. Returns false if the
// directory or the file can't be written.
bool WritePictureStrip(const QString& profile) {
    QImage strip(72, 8, QImage::Format_RGB32);
    for (int x = 0; x < 72; ++x) {
        for (int y = 0; y < 8; ++y) {
            strip.setPixelColor(x, y, PieceColour(x / 8));
        }
    }
    // The directory comes first, since QImage::save does not create missing ones.
    return QDir(profile).mkpath("Res") && strip.save(profile + "/Res/progress_status.bmp", "BMP");
}

// Texts run from the top row down, so one comparison checks the row count and the order along with
// the contents.
QStringList ColumnTexts(const CDlgClosedDocument& page, int column) {
    QStringList texts;
    for (int row = 0; row < page.rowCount(); ++row) {
        texts.append(page.cellText(row, column));
    }
    return texts;
}

}  // namespace

class TestClosedDocuments : public QObject {
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, after the last test.
    QTemporaryDir profile_;

    // A shown page with the tabs closed in the order given.
    std::unique_ptr<CDlgClosedDocument> shownPage(const QList<QPair<QString, QString>>& closed) {
        auto page = std::make_unique<CDlgClosedDocument>(profile_.path());
        for (const auto& [title, url] : closed) {
            page->recordClosedTab(title, url);
        }
        page->resize(700, 300);
        page->show();
        // A window that is never exposed gives null, which each test checks before using the page.
        if (!QTest::qWaitForWindowExposed(page.get())) {
            return nullptr;
        }
        return page;
    }

    // The point is in viewport coordinates, so events using it go to list->viewport(). The row
    // must exist.
    static QPoint rowCentre(const CDlgClosedDocument& page, int row) {
        const QTreeWidget* list = page.list();
        return list->visualItemRect(list->topLevelItem(row)).center();
    }

    static void clickHeader(CDlgClosedDocument& page, int column) {
        QHeaderView* header = page.list()->header();
        // The middle of the section: with 35 and 120 wide sections before it, the 200 wide title
        // is clicked at x = 155 + 100 = 255.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase() {
        QVERIFY(profile_.isValid());
        QVERIFY(WritePictureStrip(profile_.path()));
    }

    void closesAreNumberedInOrder() {
        auto page = shownPage({{"One", "http://one/"}, {"二", "http://two/"}, {"", "about:blank"}});
        QVERIFY(page);
        QCOMPARE(ColumnTexts(*page, kNumber), QStringList({"01", "02", "03"}));
        QCOMPARE(ColumnTexts(*page, kTitle), QStringList({"One", "二", ""}));
        QCOMPARE(ColumnTexts(*page, kUrl),
                 QStringList({"http://one/", "http://two/", "about:blank"}));
        // The time of closing varies from run to run, so only its format is checked.
        const QRegularExpression date("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$");
        for (const QString& text : ColumnTexts(*page, kDate)) {
            QVERIFY2(date.match(text).hasMatch(), qPrintable(text));
        }
        const QStringList headers = {"No.", "Date", "Title", "URL"};
        const int widths[] = {35, 120, 200, 250};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(page->list()->headerItem()->text(c), headers[c]);
            // Number and date widen when the font needs it.
            QVERIFY(c == kNumber || c == kDate ? page->list()->columnWidth(c) >= widths[c]
                                               : page->list()->columnWidth(c) == widths[c]);
        }
        // Every row shows the "closed" picture, the fourth of the strip.
        for (int row = 0; row < page->rowCount(); ++row) {
            const QImage picture =
                page->list()->topLevelItem(row)->icon(kNumber).pixmap(8, 8).toImage();
            // Compared as rgb values because QColor's own comparison also looks at the colour
            // model, and PieceColour builds its colours as HSV.
            QCOMPARE(picture.pixelColor(4, 4).rgb(), PieceColour(3).rgb());
        }
    }

    void leftDoubleClickReopensEveryTime() {
        auto page = shownPage({{"One", "http://one/"}, {"Two", "http://two/"}});
        QVERIFY(page);
        QSignalSpy reopened(page.get(), &CDlgClosedDocument::reopenRequested);
        QWidget* viewport = page->list()->viewport();

        // Nothing but a left double click on a row asks for anything.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(*page, 0));
        QTest::keyClick(page->list(), Qt::Key_Return);
        QTest::mouseClick(viewport, Qt::RightButton, {}, rowCentre(*page, 0));
        QTest::mouseDClick(viewport, Qt::RightButton, {}, rowCentre(*page, 1));
        // Five pixels above the bottom edge is empty space below the two rows.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
        QCOMPARE(reopened.count(), 0);

        // The same row twice: reopening must not use up the entry, so the row count below is still
        // 2.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, rowCentre(*page, 1));
        }
        QCOMPARE(reopened.count(), 2);
        for (const QList<QVariant>& signal : reopened) {
            QCOMPARE(signal.at(0).toString(), QStringLiteral("http://two/"));
        }
        QCOMPARE(page->rowCount(), 2);
    }

    void headerClicksAlternate() {
        auto page = shownPage({{"b", "http://2/"}, {"a", "http://3/"}, {"c", "http://1/"}});
        QVERIFY(page);
        // The steps build on each other. The direction flips with each click, whatever the column,
        // so odd steps sort descending and even ones ascending.
        const struct {
            int column;
            QStringList numbers;
        } clicks[] = {
            {kTitle, {"03", "01", "02"}},  // descending first
            {kTitle, {"02", "01", "03"}},  // then ascending
            {kUrl, {"02", "01", "03"}},    // whatever column comes next: descending
            {kUrl, {"03", "01", "02"}},   {kNumber, {"03", "02", "01"}},
        };
        for (const auto& click : clicks) {
            clickHeader(*page, click.column);
            QCOMPARE(ColumnTexts(*page, kNumber), click.numbers);
        }
        // A close after sorting goes to the end, numbered on.
        page->recordClosedTab("d", "http://4/");
        // The new row gets 04 from the count of closes, not a place in the descending order of
        // numbers.
        QCOMPARE(ColumnTexts(*page, kNumber), QStringList({"03", "02", "01", "04"}));
        // The sixth click, so ascending, although the one before it was on another column.
        clickHeader(*page, kTitle);
        QCOMPARE(ColumnTexts(*page, kTitle), QStringList({"a", "b", "c", "d"}));
    }
};

QTEST_MAIN(TestClosedDocuments)
#include "tst_closed_documents.moc"

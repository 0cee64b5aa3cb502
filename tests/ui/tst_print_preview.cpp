// The print preview window over the engine's PDF of a tab's page, in a real main window.
#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "core/app/app_settings.h"
#include "core/frame/menu_data.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/pdf_printing.h"
#include "ui/tab/print_preview_window.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::BrowserEngine;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
using ferulo::ui::PrintPreviewWindow;
namespace cmd = ferulo::ui::cmd;

namespace {
// Checks the print preview from the menu command to the printed sheet, with pages from a local
// HTTP server shown in a real frame. Cases that start from the command open a page, trigger the
// action, take the preview from the engine's widget and wait for previewReady before they read the
// PDF. Others open the preview directly on a printer, or hand PrintPdf() a small ruled PDF and
// need no preview. Printed output goes to a PDF file, which is loaded again and checked by page
// count or by pixels. The server and the profile last for the whole run, the frame for one case or
// data row.
constexpr int kWait = 15000;
constexpr int kTabPrintPreview = 1076;  // the tab menu's own id for the command

// The number is padded to three digits because the text checks look for "Row 001" and "Row 200".
// Row 1 gets 37 x's, row 2 gets 74 and row 3 gets 111 % 80 = 31. As 37 and 80 share no factor, a
// length comes back only after 80 rows.
QByteArray LongPage() {
    QByteArray html = "<html><body>";
    // Rows of different lengths, so that no two pages look alike.
    for (int row = 1; row <= 200; ++row) {
        html += "<p>Row " + QByteArray::number(row).rightJustified(3, '0') + ' ' +
                QByteArray(row * 37 % 80, 'x') + "</p>";
    }
    return html + "</body></html>";
}

// One pixel darker than grey 100 is enough, and the search stops there. Pale smoothing alone does
// not count, and an empty image has no ink.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

// How far apart two pictures of a page look from afar, where the pixels no longer count: the mean
// difference of their grey levels, 0 to 255.
double Difference(const QImage& a, const QImage& b) {
    // Both pictures are brought to an eighth of the first one's size, so pages that differ by a
    // pixel or so can still be compared. Half-scale A4, 298 x 421, becomes 37 x 53. The first
    // picture must be large enough that an eighth of it is not empty, as the sum is divided by its
    // area.
    const QSize afar = a.size() / 8;
    const QImage one = a.scaled(afar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage other = b.scaled(afar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < afar.height(); ++y) {
        for (int x = 0; x < afar.width(); ++x)
            sum += std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y)));
    }
    return sum / (afar.width() * afar.height());
}

// One page with a bar across it every 100 points and one down it 20 points from the right edge.
QByteArray RuledPdf(const QPageSize& size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(size);
    // Without margins the painter's origin is the corner of the page, and at 72 dpi one unit is
    // one point. The positions below are therefore page positions in points, which
    // printedSheetKeepsThePagesLines() relies on.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    QPainter painter(&writer);
    const QSizeF page = size.size(QPageSize::Point);
    // An A4 page, 842 points high, gets 8 bars, at 50 to 750. An A5 page, 595 high, gets 6, at 50
    // to 550.
    for (int y = 50; y < page.height(); y += 100)
        painter.fillRect(QRectF(0, y, page.width(), 2), Qt::black);
    painter.fillRect(QRectF(page.width() - 20, 0, 2, page.height()), Qt::black);
    return bytes;
}

// Where the dark runs along a line of pixels begin.
QList<int> DarkRunStarts(const QImage& image, bool alongColumn, int at) {
    QList<int> starts;
    const int length = alongColumn ? image.height() : image.width();
    bool dark = false;
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = alongColumn ? image.pixel(at, i) : image.pixel(i, at);
        if (qGray(pixel) < 128 && !dark)
            starts.append(i);
        dark = qGray(pixel) < 128;
    }
    return starts;
}

// The page on white paper at `scale` of its size in points, as a viewer shows it.
QImage OnPaper(QPdfDocument& document, int page, qreal scale) {
    const QSize size = (document.pagePointSize(page) * scale).toSize();
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(page, size));
    return paper;
}
}  // namespace

// Holds what the cases share. The frame is made and deleted around each case, while the server,
// profile folder and settings stay, so a case must not count on an untouched profile.
class PrintPreviewTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QAction* command(int id) const { return ferulo::test::FindAction(frame_, id); }
    // Gives the new tab once its document is complete, or null after kWait milliseconds, so
    // callers check the result before they use it. The spy is attached after the load was started
    // and relies on the signal coming later, from the event loop.
    CChildFrame* openPage(const QByteArray& path) {
        CChildFrame* tab = frame_->tabHost()->OpenUrlInNewTab(
            server_.url(QString::fromLatin1(path)).toString(), 0);
        QSignalSpy done(tab->view()->engine(), &BrowserEngine::documentComplete);
        return done.wait(kWait) ? tab : nullptr;
    }
    // The preview is a child object of the engine's widget even though it is a window, so each tab
    // leads to its own. A closed but living preview is found too; null means there is none.
    static PrintPreviewWindow* previewOf(CChildFrame* tab) {
        return tab->view()->engine()->widget()->findChild<PrintPreviewWindow*>();
    }
    // Call this before the event loop runs again after the preview was opened. It waits for a new
    // signal, so a preview that became ready earlier would run into the timeout. A signal that
    // carries 0 or less counts as a failure.
    static bool waitUntilShown(PrintPreviewWindow* preview) {
        QSignalSpy ready(preview, &PrintPreviewWindow::previewReady);
        return ready.wait(kWait) && ready.first().first().toInt() > 0;
    }
    // Finds a button by its exact text. Callers use the result without a check, so a changed label
    // in the window must be changed here as well.
    static QAction* button(PrintPreviewWindow* preview, const char* text) {
        for (QAction* action : preview->findChildren<QAction*>()) {
            if (action->text() == QString::fromUtf8(text))
                return action;
        }
        return nullptr;
    }
    // Recognises the page label by the " / " in its text, as in "1 / 7", and gives an empty string
    // if no label has it. Another label with that text could be taken for it.
    static QString pageNumber(PrintPreviewWindow* preview) {
        for (QLabel* label : preview->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1String(" / ")))
                return label->text();
        }
        return QString();
    }
    // Looks for the File menu by its title and for the item by the id in its data. Submenus are
    // not searched, and null means the menu or the item is missing.
    QAction* fileMenuItem(int id) const {
        for (QAction* menu : frame_->menuBar()->actions()) {
            if (menu->text() != QStringLiteral("ファイル(&F)"))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->data().toInt() == id)
                    return item;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/hello",
                      "<html><head><title>Hello</title></head><body><h1>Hello preview</h1>"
                      "<p>印刷プレビューの試験です。</p></body></html>");
        server_.route("/long", LongPage());
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    // Runs after a failed case as well, so a window is not carried over to the next one. Previews
    // held by a unique_ptr in a case are gone by now, as locals end before this.
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    void previewShowsBusyAtOnceThenThePagesPdf_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("fewestPages");
        QTest::addColumn<QString>("firstPageText");
        QTest::addColumn<QString>("lastPageText");
        QTest::newRow("ordinary page")
            << QByteArray("/hello") << 1 << QStringLiteral("印刷プレビューの試験です。")
            << QStringLiteral("Hello preview");
        QTest::newRow("long page")
            << QByteArray("/long") << 3 << QStringLiteral("Row 001") << QStringLiteral("Row 200");
    }
    void previewShowsBusyAtOnceThenThePagesPdf() {
        QFETCH(QByteArray, path);
        QFETCH(int, fewestPages);
        QFETCH(QString, firstPageText);
        QFETCH(QString, lastPageText);
        CChildFrame* tab = openPage(path);
        QVERIFY(tab);

        QElapsedTimer clock;
        clock.start();
        // The checks from here to waitUntilShown() run without a turn of the event loop. The
        // window and its busy bar must therefore be there as soon as trigger() returns, not only
        // when the PDF arrives.
        command(cmd::kPrintPreview)->trigger();
        PrintPreviewWindow* preview = previewOf(tab);
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("印刷プレビュー"));
        QVERIFY(preview->isBusy());
        auto* busyBar = preview->findChild<QProgressBar*>();
        QVERIFY(busyBar->isVisible());

        QVERIFY(waitUntilShown(preview));
        // Taken before the wait for drawing, so that the log tells the time for the PDF from the
        // time for the first picture.
        const qint64 pdfArrived = clock.elapsed();
        auto* view = preview->findChild<QPdfView*>();
        QVERIFY(view->isVisible());
        QVERIFY(!busyBar->isVisible());
        // The view draws its pages on threads of its own, a moment after the PDF is in.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(HasInk(view->viewport()->grab().toImage()), kWait);
        qInfo("%s: PDF in %lld ms, first page drawn in %lld ms", QTest::currentDataTag(),
              pdfArrived, clock.elapsed());

        QPdfDocument& pdf = preview->document();
        // This also guards the lines below: with no pages, the index of the last one would be -1.
        QVERIFY(pdf.pageCount() >= fewestPages);
        QVERIFY(pdf.getAllText(0).text().contains(firstPageText));
        QVERIFY(pdf.getAllText(pdf.pageCount() - 1).text().contains(lastPageText));
        QVERIFY(HasInk(OnPaper(pdf, 0, 0.5)));
    }

    void pdfTakesThePrintersPageLayout_data() {
        QTest::addColumn<QPageLayout>("layout");
        const QMarginsF margins(10, 10, 10, 10);
        QTest::newRow("A5 landscape")
            << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, margins);
        QTest::newRow("Letter portrait")
            << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins);
    }
    void pdfTakesThePrintersPageLayout() {
        QFETCH(QPageLayout, layout);
        CChildFrame* tab = openPage("/hello");
        QVERIFY(tab);
        QPrinter printer;
        printer.setPageLayout(layout);
        // The engine's widget is the preview's parent, but the unique_ptr deletes the preview at
        // the end of the case, before cleanup() deletes the frame. So it is not deleted a second
        // time.
        BrowserEngine* engine = tab->view()->engine();
        // Deleted before the printer it holds.
        std::unique_ptr<PrintPreviewWindow> preview(
            PrintPreviewWindow::Open(engine, printer, engine->widget()));
        QVERIFY(waitUntilShown(preview.get()));
        // The full rectangle follows the orientation and leaves the margins out, so A5 landscape
        // is expected as 595 x 420 points. A PDF that ignored the orientation would come out as
        // 420 x 595 and fail.
        const QSizeF expected = layout.fullRect(QPageLayout::Point).size();
        const QSizeF page = preview->document().pagePointSize(0);
        QVERIFY2(std::abs(page.width() - expected.width()) < 1 &&
                     std::abs(page.height() - expected.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    }

    void commandIsOfferedInTheTabMenuAndTheFileMenuWithAPage() {
        // The menu is built before any page is open and kept, so the same item must go from
        // disabled to enabled when a tab gets its page.
        std::unique_ptr<QMenu> tabMenu(
            frame_->commands()->buildMenu(ferulo::frame::kTabContextMenu, frame_));
        QAction* tabItem = nullptr;
        for (QAction* item : tabMenu->actions()) {
            if (item->data().toInt() == kTabPrintPreview)
                tabItem = item;
        }
        QVERIFY(tabItem);
        QVERIFY(!tabItem->isEnabled());

        CChildFrame* tab = openPage("/hello");
        QVERIFY(tab);
        QVERIFY(tabItem->isEnabled());
        QAction* fileItem = fileMenuItem(cmd::kPrintPreview);
        QVERIFY(fileItem);
        QVERIFY(fileItem->isEnabled());

        tabItem->trigger();
        QVERIFY(previewOf(tab));
        QVERIFY(waitUntilShown(previewOf(tab)));
    }

    void openingAgainRaisesTheSameWindow() {
        CChildFrame* tab = openPage("/hello");
        QVERIFY(tab);
        command(cmd::kPrintPreview)->trigger();
        PrintPreviewWindow* preview = previewOf(tab);
        // Closed while the engine still makes its PDF, and opened again at once.
        preview->close();
        command(cmd::kPrintPreview)->trigger();
        // The pointers are compared because closing may only hide the window. The PDF asked for
        // before the close must still reach it, or the wait below fails.
        QCOMPARE(previewOf(tab), preview);
        QVERIFY(preview->isVisible());
        QVERIFY(waitUntilShown(preview));

        // The PDF is there by now. A further trigger must neither add a second window nor put the
        // first one back to busy.
        command(cmd::kPrintPreview)->trigger();
        QCOMPARE(tab->view()->engine()->widget()->findChildren<PrintPreviewWindow*>().size(), 1);
        QVERIFY(!preview->isBusy());
    }

    void closingTheTabTakesThePreviewWithIt_data() {
        QTest::addColumn<bool>("waitForPdf");
        QTest::newRow("while the PDF is made") << false;
        QTest::newRow("with the pages shown") << true;
    }
    void closingTheTabTakesThePreviewWithIt() {
        QFETCH(bool, waitForPdf);
        CChildFrame* tab = openPage("/long");
        QVERIFY(tab);
        command(cmd::kPrintPreview)->trigger();
        // A QPointer turns null when its object is deleted, which makes the deletion visible
        // without touching a dead window.
        QPointer<PrintPreviewWindow> preview = previewOf(tab);
        if (waitForPdf)
            QVERIFY(waitUntilShown(preview));
        tab->close();
        // The deletion may come later than close() returns, so it is waited for rather than
        // checked at once.
        FERULO_TRY_VERIFY_WITH_TIMEOUT(preview.isNull(), kWait);

        // The program goes on: another tab's preview is made while anything left of the first
        // one would arrive.
        CChildFrame* other = openPage("/hello");
        QVERIFY(other);
        command(cmd::kPrintPreview)->trigger();
        QVERIFY(waitUntilShown(previewOf(other)));
    }

    void buttonsMoveThroughThePagesAndZoom() {
        CChildFrame* tab = openPage("/long");
        QVERIFY(tab);
        command(cmd::kPrintPreview)->trigger();
        PrintPreviewWindow* preview = previewOf(tab);
        QVERIFY(waitUntilShown(preview));
        const int pages = preview->document().pageCount();
        QCOMPARE(pageNumber(preview), QStringLiteral("1 / %1").arg(pages));
        QVERIFY(!button(preview, "前のページ")->isEnabled());

        button(preview, "次のページ")->trigger();
        button(preview, "次のページ")->trigger();
        // currentPage() counts from 0 and the label from 1, so two steps forward give 2 and "3 /
        // n". The long page must fill at least three pages for this.
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(pageNumber(preview), QStringLiteral("3 / %1").arg(pages));
        button(preview, "前のページ")->trigger();
        QCOMPARE(pageNumber(preview), QStringLiteral("2 / %1").arg(pages));

        // A whole portrait page is smaller than one as wide as the window; the steps go on from
        // there.
        auto* view = preview->findChild<QPdfView*>();
        const qreal wholePage = view->zoomFactor();
        button(preview, "幅に合わせる")->trigger();
        const qreal fullWidth = view->zoomFactor();
        QVERIFY(fullWidth > wholePage);
        button(preview, "拡大")->trigger();
        QVERIFY(view->zoomFactor() > fullWidth);
        // A zoom step leaves the fit-to-width mode, so its button must no longer be checked.
        QVERIFY(!button(preview, "幅に合わせる")->isChecked());
        // One step out only makes up for the step in above; the second must bring the zoom below
        // the full width.
        button(preview, "縮小")->trigger();
        button(preview, "縮小")->trigger();
        QVERIFY(view->zoomFactor() < fullWidth);
    }

    // Printer ranges count from 1 and page indexes from 0, so pages 2 to 3 start with index 1. In
    // the first two rows the shown page is not the first one printed, so a print that wrongly
    // began at the shown page would be noticed.
    void printingPutsTheChosenPagesOnPaper_data() {
        QTest::addColumn<QPrinter::PrintRange>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("shownPage");  // the preview's current page, from 0
        QTest::addColumn<int>("firstPage");  // the page on the first sheet
        QTest::newRow("all pages") << QPrinter::AllPages << 0 << 0 << 1 << 0;
        QTest::newRow("pages 2 to 3") << QPrinter::PageRange << 2 << 3 << 0 << 1;
        QTest::newRow("the current page") << QPrinter::CurrentPage << 0 << 0 << 2 << 2;
    }
    void printingPutsTheChosenPagesOnPaper() {
        QFETCH(QPrinter::PrintRange, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, shownPage);
        QFETCH(int, firstPage);
        CChildFrame* tab = openPage("/long");
        QVERIFY(tab);
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);  // several bands a page, quickly
        BrowserEngine* engine = tab->view()->engine();
        std::unique_ptr<PrintPreviewWindow> preview(
            PrintPreviewWindow::Open(engine, printer, engine->widget()));
        QVERIFY(waitUntilShown(preview.get()));
        QPdfDocument& shown = preview->document();
        // Moves the preview by its own button, so that the page handed to PrintPdf() below is the
        // one the window reports.
        for (int page = 0; page < shownPage; ++page)
            button(preview.get(), "次のページ")->trigger();
        QCOMPARE(preview->currentPage(), shownPage);

        QTemporaryDir dir;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setPrintRange(range);
        printer.setFromTo(from, to);
        QVERIFY(ferulo::ui::PrintPdf(shown, printer, preview->currentPage()));

        QPdfDocument paper;
        QCOMPARE(paper.load(printer.outputFileName()), QPdfDocument::Error::None);
        // Both ends of a range are printed: 2 to 3 gives 3 - 2 + 1 = 2 sheets.
        const int expected = range == QPrinter::AllPages    ? shown.pageCount()
                             : range == QPrinter::PageRange ? to - from + 1
                                                            : 1;
        QCOMPARE(paper.pageCount(), expected);
        // The sheet is the printer's A4 (595 x 842 whole points). The engine's page is within a
        // point and a half of it: Qt 6.8's engine makes A4 594.96 x 840.96, Qt 6.4's 595 x 842.
        const QSizeF sheet = paper.pagePointSize(0);
        QCOMPARE(sheet.toSize(), printer.pageLayout().pageSize().sizePoints());
        QVERIFY(std::abs(sheet.width() - shown.pagePointSize(0).width()) < 1.5);
        QVERIFY(std::abs(sheet.height() - shown.pagePointSize(0).height()) < 1.5);
        // The sheet looks like the page it was made from.
        const QImage printed = OnPaper(paper, 0, 0.5);
        QVERIFY(HasInk(printed));
        const double same = Difference(printed, OnPaper(shown, firstPage, 0.5));
        // The following page is the counter-check, and it must exist: the current-page row starts
        // at index 2 and so needs a fourth page.
        const double next = Difference(printed, OnPaper(shown, firstPage + 1, 0.5));
        QVERIFY(same < 4);
        // A low difference alone could come from pages that all look alike. The right page must
        // also be more than three times closer than the next: with 1.5 for the right one, the next
        // must be above 4.5.
        QVERIFY(same * 3 < next);
    }

    void printedSheetKeepsThePagesLines_data() {
        QTest::addColumn<QPageSize>("page");
        QTest::newRow("A4 page on A4 paper") << QPageSize(QPageSize::A4);
        QTest::newRow("A5 page on A4 paper") << QPageSize(QPageSize::A5);
    }
    void printedSheetKeepsThePagesLines() {
        QFETCH(QPageSize, page);
        QByteArray pdf = RuledPdf(page);
        // The document reads from the buffer and the buffer from the byte array, so both are
        // declared before the document and outlive it. Loading from a device may finish later,
        // hence the wait for Ready.
        QBuffer source(&pdf);
        source.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&source);
        FERULO_TRY_COMPARE(document.status(), QPdfDocument::Status::Ready);

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);  // pages go in several bands
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(ferulo::ui::PrintPdf(document, printer, 0));

        // The page, scaled into the paper and centred, in pixels of 300 dpi.
        QPdfDocument sheet;
        QCOMPARE(sheet.load(printer.outputFileName()), QPdfDocument::Error::None);
        const qreal pixelsPerPoint = 300 / 72.0;
        const QImage paper = OnPaper(sheet, 0, pixelsPerPoint);
        const QSizeF points = page.size(QPageSize::Point);
        // A5, 420 x 595 points, grows by 842 / 595 = 1.415 to about 594 x 842 on A4, as the height
        // is the tighter side. That makes `scale` about 5.9 pixels for one point of the page. A
        // page of the paper's own size keeps a factor of 1, about 4.17 pixels.
        const QSizeF fitted = points.scaled(sheet.pagePointSize(0), Qt::KeepAspectRatio);
        const qreal scale = fitted.width() / points.width() * pixelsPerPoint;
        const QPointF origin = QPointF(paper.width() - fitted.width() * pixelsPerPoint,
                                       paper.height() - fitted.height() * pixelsPerPoint) /
                               2;
        // Ten points in from the left edge, this column crosses the horizontal bars but stays
        // clear of the vertical one near the right edge.
        const QList<int> bars = DarkRunStarts(paper, true, qRound(origin.x() + 10 * scale));
        // Counts the bars as RuledPdf() draws them, rounding up: (842 - 50 + 99) / 100 = 8 for A4
        // and (595 - 50 + 99) / 100 = 6 for A5. A bar lost or doubled where two bands meet changes
        // the number.
        QCOMPARE(bars.size(), (int(points.height()) - 50 + 99) / 100);
        for (int i = 0; i < bars.size(); ++i)
            QVERIFY(std::abs(bars[i] - (origin.y() + (50 + 100 * i) * scale)) <= 2);
        // A row 25 points down lies above the first horizontal bar at 50, so only the vertical bar
        // crosses it.
        const QList<int> down = DarkRunStarts(paper, false, qRound(origin.y() + 25 * scale));
        QCOMPARE(down.size(), 1);
        QVERIFY(std::abs(down[0] - (origin.x() + (points.width() - 20) * scale)) <= 2);
    }

    void copiesAreMadeAsSheetsAndCanBeCancelled_data() {
        QTest::addColumn<int>("cancelAt");  // the sheet whose turn cancels, -1 for none
        QTest::addColumn<bool>("printed");
        QTest::newRow("all three copies") << -1 << true;
        QTest::newRow("cancelled at the second") << 1 << false;
    }
    void copiesAreMadeAsSheetsAndCanBeCancelled() {
        QFETCH(int, cancelAt);
        QFETCH(bool, printed);
        QByteArray pdf = RuledPdf(QPageSize(QPageSize::A4));
        QBuffer source(&pdf);
        source.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&source);
        FERULO_TRY_COMPARE(document.status(), QPdfDocument::Status::Ready);

        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setCopyCount(3);
        QList<int> turns;
        // The callback gets the sheet's index from 0 and the number of sheets, and false stops the
        // printing. A total other than 3 also returns false, so a wrong count makes the
        // uncancelled row fail.
        const bool done = ferulo::ui::PrintPdf(document, printer, 0, [&](int sheet, int total) {
            turns.append(sheet);
            return total == 3 && sheet != cancelAt;
        });
        QCOMPARE(done, printed);
        if (!printed) {
            // Sheet 1 was asked about and refused, so there must be no turn for sheet 2. What the
            // output file holds after a cancel is not checked.
            QCOMPARE(turns, QList<int>({0, 1}));
            return;
        }
        QPdfDocument sheets;
        QCOMPARE(sheets.load(printer.outputFileName()), QPdfDocument::Error::None);
        // One page in three copies makes three pages in the file.
        QCOMPARE(sheets.pageCount(), 3);
    }
};

FERULO_ENGINE_TEST_MAIN(PrintPreviewTest)
#include "tst_print_preview.moc"

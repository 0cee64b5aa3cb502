#include "ui/tab/pdf_printing.h"

#include <QList>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>

namespace ferulo::ui {

namespace {
// Pictures are made at the printer's resolution up to this: sharp on paper for pages made for
// screens, where 600 took ten times as long a page.
constexpr int kMostDotsPerInch = 300;
// A page is made a band at a time, so that it never needs more memory than one band.
constexpr int kBandHeight = 1024;

bool Chosen(const QPrinter& printer, int page, int currentPage) {
    switch (printer.printRange()) {
        case QPrinter::CurrentPage:
            return page == currentPage;
        case QPrinter::PageRange:
            return printer.pageRanges().contains(page + 1);
        default:
            return true;
    }
}

// The pages to paint, one entry per sheet.
QList<int> Sheets(const QPrinter& printer, int pageCount, int currentPage) {
    QList<int> pages;
    for (int page = 0; page < pageCount; ++page) {
        if (Chosen(printer, page, currentPage))
            pages.append(page);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // Copies the printer cannot make itself.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sheets;
    if (printer.collateCopies()) {
        for (int i = 0; i < copies; ++i)
            sheets += pages;
    } else {
        for (int page : pages)
            sheets += QList<int>(copies, page);
    }
    return sheets;
}

// Pages come transparent where nothing is drawn; on white they print without seams at the edges
// of their transparent parts.
QImage OnWhite(const QImage& picture) {
    QImage paper(picture.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, picture);
    return paper;
}

void PaintPage(QPainter& painter, QPdfDocument& document, int page, const QRectF& paper,
               int dotsPerInch) {
    const QSizeF size = document.pagePointSize(page).scaled(paper.size(), Qt::KeepAspectRatio);
    const QRectF target(paper.center() - QPointF(size.width(), size.height()) / 2, size);
    // Picture pixels per device pixel.
    const qreal scale = std::min(1.0, qreal(kMostDotsPerInch) / dotsPerInch);
    const QSize picture = (target.size() * scale).toSize();
    QPdfDocumentRenderOptions options;
    options.setScaledSize(picture);
    for (int top = 0; top < picture.height(); top += kBandHeight) {
        const QRect band(0, top, picture.width(), std::min(kBandHeight, picture.height() - top));
        // Qt PDF scales a clipped picture by (clip size - 1) / picture size: a clip one pixel
        // larger keeps the bands in line.
        options.setScaledClipRect(band.adjusted(0, 0, 1, 1));
        const QRectF onPaper(target.x(), target.y() + top / scale, target.width(),
                             band.height() / scale);
        painter.drawImage(onPaper, OnWhite(document.render(page, band.size(), options)));
    }
}
}  // namespace

bool PrintPdf(QPdfDocument& document, QPrinter& printer, int currentPage,
              const std::function<bool(int, int)>& beforeSheet) {
    const QList<int> sheets = Sheets(printer, document.pageCount(), currentPage);
    if (sheets.isEmpty())
        return true;
    // The PDF's pages carry their margins: they go on the whole sheet.
    const bool fullPage = printer.fullPage();
    printer.setFullPage(true);
    QPainter painter;
    bool printed = painter.begin(&printer);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (int i = 0; printed && i < sheets.size(); ++i) {
        if (beforeSheet && !beforeSheet(i, int(sheets.size()))) {
            printer.abort();
            printed = false;
            break;
        }
        if (i > 0)
            printer.newPage();
        PaintPage(painter, document, sheets[i], paper, printer.resolution());
    }
    if (painter.isActive())
        painter.end();
    printer.setFullPage(fullPage);
    return printed;
}

}  // namespace ferulo::ui

// The print preview of one page: the engine's PDF of the page on the printer's page layout, shown
// page by page and printed as shown. It belongs to the page's view and goes with it; closing it
// only hides it until it is opened again.
#pragma once

#include <QBuffer>
#include <QMainWindow>
#include <QPdfDocument>
#include <QPointer>

class QAction;
class QLabel;
class QPdfView;
class QPrinter;
class QProgressBar;
class QStackedWidget;

namespace ferulo::ui {

class BrowserEngine;

class PrintPreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    // Shows the preview of `engine`'s page, or raises the one `owner` already has. `owner` is the
    // page's view: the window is deleted with it.
    static PrintPreviewWindow* Open(BrowserEngine* engine, QPrinter& printer, QWidget* owner);
    ~PrintPreviewWindow() override;

    // While the engine makes the PDF.
    bool isBusy() const { return busy_; }
    // Empty until the PDF has arrived.
    QPdfDocument& document() { return document_; }
    int currentPage() const;

signals:
    // The PDF arrived and its first page shows; no pages when the engine could not make one.
    void previewReady(int pageCount);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Fit { None, Width, Page };

    PrintPreviewWindow(BrowserEngine* engine, QPrinter& printer, QWidget* owner);
    void makeToolBar();
    QWidget* makeBusyPage();
    void placeOver(const QWidget* owner);

    void makePdf();
    void showPdf(const QByteArray& pdf);
    void documentStatusChanged(QPdfDocument::Status status);
    void showFailure();

    void print();
    void pageSetup();
    void goToPage(int page);
    void setFit(Fit fit);
    void applyFit();
    void zoomStep(int direction);
    void zoomTo(qreal factor);
    void updateControls();

    QPointer<BrowserEngine> engine_;
    QPrinter& printer_;
    bool busy_ = false;
    Fit fit_ = Fit::Page;
    // The document reads the buffer as long as it is open.
    QBuffer buffer_;
    QPdfDocument document_;

    QStackedWidget* pages_;
    QLabel* busyText_;
    QProgressBar* busyBar_;
    QPdfView* view_;
    QAction* print_;
    QAction* pageSetup_;
    QAction* previous_;
    QAction* next_;
    QLabel* pageNumber_;
    QAction* fitWidth_;
    QAction* fitPage_;
    QAction* zoomOut_;
    QAction* zoomIn_;
    QLabel* zoom_;
};

}  // namespace ferulo::ui

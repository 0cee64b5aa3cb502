#include "ui/tab/print_preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>

#include "ui/tab/browser_engine.h"
#include "ui/tab/pdf_printing.h"

namespace ferulo::ui {

namespace {
// Room around each page, in pixels.
constexpr int kGap = 16;
constexpr std::array<qreal, 11> kZoomSteps = {0.25, 0.33, 0.5, 0.67, 0.75, 1.0,
                                              1.25, 1.5,  2.0, 3.0,  4.0};

// A tool button that shows its text with the mnemonic, as the menus do.
QAction* AddButton(QToolBar* bar, const QString& text, const QList<QKeySequence>& keys = {}) {
    QAction* action = bar->addAction(text);
    action->setIconText(text);
    action->setShortcuts(keys);
    return action;
}

QLabel* AddLabel(QToolBar* bar, int minimumWidth) {
    auto* label = new QLabel(bar);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(minimumWidth);
    bar->addWidget(label);
    return label;
}
}  // namespace

PrintPreviewWindow* PrintPreviewWindow::Open(BrowserEngine* engine, QPrinter& printer,
                                             QWidget* owner) {
    auto* window = owner->findChild<PrintPreviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new PrintPreviewWindow(engine, printer, owner);
    } else if (window->isHidden() && !window->busy_) {
        window->makePdf();  // the page may have changed since it was closed
    }
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

PrintPreviewWindow::PrintPreviewWindow(BrowserEngine* engine, QPrinter& printer, QWidget* owner)
    : QMainWindow(owner, Qt::Window),
      engine_(engine),
      printer_(printer),
      pages_(new QStackedWidget(this)),
      view_(new QPdfView(pages_)) {
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    makeToolBar();

    view_->setDocument(&document_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    // The page spacing stands for the margin at the bottom, so that a page fitted in the view
    // has the same room above and below.
    view_->setPageSpacing(kGap);
    view_->setDocumentMargins(QMargins(kGap, kGap, kGap, 0));
    view_->viewport()->installEventFilter(this);  // fitted zooms change with its size
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &PrintPreviewWindow::updateControls);
    connect(&document_, &QPdfDocument::statusChanged, this,
            &PrintPreviewWindow::documentStatusChanged);

    pages_->addWidget(makeBusyPage());
    pages_->addWidget(view_);
    setCentralWidget(pages_);
    placeOver(owner);
    makePdf();
}

PrintPreviewWindow::~PrintPreviewWindow() {
    // The view renders pages on threads of its own: it goes before the document they read.
    delete view_;
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
    // Closing hides the window: a PDF the engine is still making arrives here, not at a window
    // long gone, and the engine makes one PDF at a time. The pages are let go.
    if (!busy_) {
        document_.close();
        buffer_.close();
        buffer_.setData(QByteArray());
    }
    QMainWindow::closeEvent(event);
}

void PrintPreviewWindow::makeToolBar() {
    auto* bar = addToolBar(QStringLiteral("印刷プレビュー"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->toggleViewAction()->setVisible(false);

    print_ = AddButton(bar, QStringLiteral("印刷(&P)..."), {QKeySequence::Print});
    connect(print_, &QAction::triggered, this, &PrintPreviewWindow::print);
    pageSetup_ = AddButton(bar, QStringLiteral("ページ設定(&U)..."));
    connect(pageSetup_, &QAction::triggered, this, &PrintPreviewWindow::pageSetup);
    bar->addSeparator();

    previous_ = AddButton(bar, QStringLiteral("前のページ"), {Qt::CTRL | Qt::Key_PageUp});
    connect(previous_, &QAction::triggered, this, [this] { goToPage(currentPage() - 1); });
    pageNumber_ = AddLabel(bar, 72);
    next_ = AddButton(bar, QStringLiteral("次のページ"), {Qt::CTRL | Qt::Key_PageDown});
    connect(next_, &QAction::triggered, this, [this] { goToPage(currentPage() + 1); });
    bar->addSeparator();

    fitWidth_ = AddButton(bar, QStringLiteral("幅に合わせる"));
    fitPage_ = AddButton(bar, QStringLiteral("ページ全体"));
    fitWidth_->setCheckable(true);
    fitPage_->setCheckable(true);
    connect(fitWidth_, &QAction::triggered, this, [this] { setFit(Fit::Width); });
    connect(fitPage_, &QAction::triggered, this, [this] { setFit(Fit::Page); });
    zoomOut_ = AddButton(bar, QStringLiteral("縮小"), {QKeySequence::ZoomOut});
    connect(zoomOut_, &QAction::triggered, this, [this] { zoomStep(-1); });
    zoom_ = AddLabel(bar, 56);
    zoomIn_ = AddButton(bar, QStringLiteral("拡大"),
                        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn_, &QAction::triggered, this, [this] { zoomStep(1); });

    auto* spring = new QWidget(bar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spring);
    QAction* close = AddButton(bar, QStringLiteral("閉じる(&C)"), {Qt::Key_Escape});
    connect(close, &QAction::triggered, this, &QWidget::close);
}

QWidget* PrintPreviewWindow::makeBusyPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    busyText_ = new QLabel(page);
    busyText_->setAlignment(Qt::AlignCenter);
    busyBar_ = new QProgressBar(page);
    busyBar_->setRange(0, 0);  // the engine tells nothing of its progress
    busyBar_->setTextVisible(false);
    busyBar_->setFixedWidth(280);
    layout->addStretch();
    layout->addWidget(busyText_);
    layout->addSpacing(8);
    layout->addWidget(busyBar_, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

void PrintPreviewWindow::placeOver(const QWidget* owner) {
    const QWidget* main = owner->window();
    const QRect area = main->screen()->availableGeometry();
    const QSize size(std::min(900, area.width() * 9 / 10), area.height() * 9 / 10);
    resize(size);
    QRect placed(QPoint(), size);
    placed.moveCenter(main->geometry().center());
    placed.moveTop(std::max(placed.top(), area.top()));
    placed.moveLeft(std::max(placed.left(), area.left()));
    move(placed.topLeft());
}

void PrintPreviewWindow::makePdf() {
    busy_ = true;
    busyText_->setText(QStringLiteral("プレビューを作成しています..."));
    busyBar_->show();
    pages_->setCurrentIndex(0);
    updateControls();
    QPointer<PrintPreviewWindow> self(this);
    engine_->PrintToPdf(printer_.pageLayout(), [self](const QByteArray& pdf) {
        if (self)
            self->showPdf(pdf);
    });
}

void PrintPreviewWindow::showPdf(const QByteArray& pdf) {
    busy_ = false;
    if (isHidden())
        return;  // closed meanwhile: it makes a new one when opened again
    if (pdf.isEmpty()) {
        showFailure();
        return;
    }
    document_.close();
    buffer_.close();
    buffer_.setData(pdf);
    buffer_.open(QIODevice::ReadOnly);
    document_.load(&buffer_);
}

void PrintPreviewWindow::documentStatusChanged(QPdfDocument::Status status) {
    if (status == QPdfDocument::Status::Error) {
        showFailure();
    } else if (status == QPdfDocument::Status::Ready) {
        pages_->setCurrentWidget(view_);
        view_->verticalScrollBar()->setValue(0);
        applyFit();
        emit previewReady(document_.pageCount());
    }
}

void PrintPreviewWindow::showFailure() {
    busy_ = false;
    busyText_->setText(QStringLiteral("プレビューを作成できませんでした。"));
    busyBar_->hide();
    pages_->setCurrentIndex(0);
    updateControls();
    emit previewReady(0);
}

void PrintPreviewWindow::print() {
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialog.setMinMax(1, document_.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Modal, so that the window and its tab stay while the sheets are made.
    QProgressDialog progress(QStringLiteral("印刷しています..."), QStringLiteral("キャンセル"), 0,
                             0, this);
    progress.setWindowTitle(QStringLiteral("印刷"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.show();
    const bool printed =
        PrintPdf(document_, printer_, currentPage(), [&progress](int done, int total) {
            progress.setLabelText(
                QStringLiteral("印刷しています... (%1 / %2 枚)").arg(done + 1).arg(total));
            progress.setMaximum(total);
            progress.setValue(done);  // lets the dialog draw and hear its button
            return !progress.wasCanceled();
        });
    progress.close();
    if (!printed && !progress.wasCanceled())
        QMessageBox::warning(this, windowTitle(), QStringLiteral("印刷できませんでした。"));
}

void PrintPreviewWindow::pageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted && engine_)
        makePdf();
}

int PrintPreviewWindow::currentPage() const {
    return view_->pageNavigator()->currentPage();
}

void PrintPreviewWindow::goToPage(int page) {
    if (page < 0 || page >= document_.pageCount() || page == currentPage())
        return;
    view_->pageNavigator()->jump(page, QPointF(), view_->zoomFactor());
    // The view puts the page's top at its edge: leave the room above it in view.
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() - kGap);
}

void PrintPreviewWindow::setFit(Fit fit) {
    fit_ = fit;
    applyFit();
}

// The view's own fitted zooms leave no room around the page: the window fits pages itself.
void PrintPreviewWindow::applyFit() {
    if (fit_ == Fit::None || document_.pageCount() == 0) {
        updateControls();
        return;
    }
    const qreal pixelsPerPoint = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
    const QSizeF page = document_.pagePointSize(currentPage()) * pixelsPerPoint;
    const QSizeF room = QSizeF(view_->viewport()->size()) - QSizeF(2 * kGap, 2 * kGap);
    const qreal width = room.width() / page.width();
    zoomTo(fit_ == Fit::Width ? width : std::min(width, room.height() / page.height()));
}

void PrintPreviewWindow::zoomStep(int direction) {
    const qreal now = view_->zoomFactor();
    qreal next = direction > 0 ? kZoomSteps.back() : kZoomSteps.front();
    for (qreal step : kZoomSteps) {
        if (direction > 0 && step > now * 1.01) {
            next = step;
            break;
        }
        if (direction < 0 && step < now / 1.01)
            next = step;
    }
    fit_ = Fit::None;
    zoomTo(next);
}

void PrintPreviewWindow::zoomTo(qreal factor) {
    // The same place of the document stays in view.
    QScrollBar* bar = view_->verticalScrollBar();
    const qreal place = bar->maximum() > 0 ? qreal(bar->value()) / bar->maximum() : 0;
    view_->setZoomFactor(std::max(factor, 0.05));
    bar->setValue(qRound(place * bar->maximum()));
    updateControls();
}

void PrintPreviewWindow::updateControls() {
    const int count = document_.status() == QPdfDocument::Status::Ready ? document_.pageCount() : 0;
    const bool shown = !busy_ && count > 0;
    const int page = currentPage();
    pageNumber_->setText(shown ? QStringLiteral("%1 / %2").arg(page + 1).arg(count)
                               : QStringLiteral("- / -"));
    previous_->setEnabled(shown && page > 0);
    next_->setEnabled(shown && page + 1 < count);
    print_->setEnabled(shown);
    pageSetup_->setEnabled(!busy_ && engine_);
    for (QAction* zoom : {fitWidth_, fitPage_, zoomOut_, zoomIn_})
        zoom->setEnabled(shown);
    fitWidth_->setChecked(fit_ == Fit::Width);
    fitPage_->setChecked(fit_ == Fit::Page);
    zoom_->setText(shown ? QStringLiteral("%1%").arg(qRound(view_->zoomFactor() * 100))
                         : QString());
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        applyFit();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ferulo::ui

/*
 * Stacks pages above a strip of sheet tabs inside a dock widget. A page and its tab share one
 * index, so both are appended together in addPage and switched together in showPage.
 */
#include "ui/panes/document_bar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/panes/dlg_document.h"
#include "ui/panes/sheet_tab_strip.h"

namespace ferulo::ui {

CDocumentBar::CDocumentBar(const QString& profileDir, const app::AppSettings& settings,
                           QWidget* parent)
    : QDockWidget(QStringLiteral("Document"), parent) {
    setObjectName(QStringLiteral("DocumentBar"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);

    auto* body = new QWidget(this);
    pages_ = new QStackedWidget(body);
    sheetTabs_ = new CSheetTabStrip(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addWidget(sheetTabs_);
    setWidget(body);

    // A change in the strip turns the page. Nothing leads back from the stack, which is why
    // showPage sets both.
    connect(sheetTabs_, &CSheetTabStrip::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    // Created without a parent: the stack takes ownership in addPage. Being added first gives it
    // index 0.
    documentPage_ = new CDlgDocument(profileDir, settings);
    addPage(documentPage_, documentPage_->windowTitle());
}

int CDocumentBar::addPage(QWidget* page, const QString& title) {
    page->setWindowTitle(title);
    const int index = pages_->addWidget(page);
    sheetTabs_->addLabel(title);
    return index;
}

QWidget* CDocumentBar::currentPage() const {
    return pages_->currentWidget();
}

// An index outside the pages, such as -1 or the page count itself, changes nothing.
void CDocumentBar::showPage(int index) {
    if (index < 0 || index >= pages_->count()) {
        return;
    }
    pages_->setCurrentIndex(index);
    sheetTabs_->setCurrent(index);
}

}  // namespace ferulo::ui

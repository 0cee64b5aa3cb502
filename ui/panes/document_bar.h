// The Document window: a docking pane whose pages are switched by sheet tabs at its bottom. The
// first page lists the open tabs; later pages are added with addPage.
#pragma once

#include <QDockWidget>
#include <QString>

class QStackedWidget;

namespace ferulo::app {
struct AppSettings;
}  // namespace ferulo::app

namespace ferulo::ui {

class CDlgDocument;
class CSheetTabStrip;

class CDocumentBar : public QDockWidget {
    Q_OBJECT
public:
    CDocumentBar(const QString& profileDir, const app::AppSettings& settings,
                 QWidget* parent = nullptr);

    CDlgDocument* documentPage() const { return documentPage_; }
    // Appends a page and its sheet tab; the bar takes the page. An empty title reads "Sheet".
    int addPage(QWidget* page, const QString& title);
    QWidget* currentPage() const;
    void showPage(int index);
    CSheetTabStrip* sheetTabs() const { return sheetTabs_; }

private:
    QStackedWidget* pages_ = nullptr;
    CSheetTabStrip* sheetTabs_ = nullptr;
    CDlgDocument* documentPage_ = nullptr;
};

}  // namespace ferulo::ui

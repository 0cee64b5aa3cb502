// The Document window as a feature: a row per tab in tab order with its state, kept in step
// with the tab host; what the user does to a row acts on its tab. Other pages join its sheet
// tabs through PaneSheets.
#pragma once

#include <QObject>
#include <QString>

#include "ui/frame/feature_context.h"

class QWidget;

namespace ferulo::ui {

class CDocumentBar;
class CDlgDocument;
class PaneAutoHide;

// A pane that takes more pages behind sheet tabs.
class PaneSheets {
public:
    virtual ~PaneSheets() = default;
    virtual int addPage(QWidget* page, const QString& title) = 0;
};

class DocumentPane : public QObject, public PaneSheets {
    Q_OBJECT
public:
    explicit DocumentPane(const FeatureContext& context);

    int addPage(QWidget* page, const QString& title) override;

private:
    void reorderTabs();

    const FeatureContext context_;
    CDocumentBar* bar_ = nullptr;
    CDlgDocument* page_ = nullptr;
    PaneAutoHide* autoHide_ = nullptr;
};

}  // namespace ferulo::ui

// The tabs closed during this run, on a page of the Document window; a double click opens one
// again.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CDlgClosedDocument;
class PaneSheets;

class ClosedDocumentHistory : public QObject {
    Q_OBJECT
public:
    // The page goes behind a sheet tab of `pane`; without a pane it is kept but not shown.
    ClosedDocumentHistory(const FeatureContext& context, PaneSheets* pane);

private:
    void reopen(const QString& url);

    const FeatureContext context_;
    CDlgClosedDocument* page_ = nullptr;
};

}  // namespace ferulo::ui

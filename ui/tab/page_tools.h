// The page tools: editing the active page's body in the user's editor, showing the source of
// the selection, and copying the selection as plain text.
#pragma once

#include <QHash>
#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CChildFrame;
class PageEdit;

class PageTools : public QObject {
    Q_OBJECT
public:
    explicit PageTools(const FeatureContext& context);

private:
    void editPage();
    void showSelectionSource();
    void copySelectionText();
    void updateStates();

    const FeatureContext context_;
    QHash<CChildFrame*, PageEdit*> edits_;  // one at a time per tab: it has one file
    int lastEditNumber_ = 0;
};

}  // namespace ferulo::ui

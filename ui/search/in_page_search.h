// Searching the active tab's page: the keyword highlight, Ctrl+F by the user's choice, and the
// comment display.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class InPageSearch : public QObject {
    Q_OBJECT
public:
    explicit InPageSearch(const FeatureContext& context);

private:
    void highlightKeyword();
    void searchByCtrlF();
    void showComments();
    void updateStates();

    const FeatureContext context_;
};

}  // namespace ferulo::ui

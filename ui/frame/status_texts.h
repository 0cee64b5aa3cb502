// The status bar: the active tab's status text (the link under the pointer) and the clock.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

class QLabel;

namespace ferulo::ui {

class StatusTexts : public QObject {
    Q_OBJECT
public:
    explicit StatusTexts(const FeatureContext& context);

private:
    void showStatusText(const QString& text);
    void updateClock();

    const FeatureContext context_;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
};

}  // namespace ferulo::ui

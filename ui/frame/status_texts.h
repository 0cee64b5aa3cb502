// The status bar: the active tab's status text (the link under the pointer), how far its page
// has loaded, and the clock.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

class QLabel;
class QProgressBar;

namespace ferulo::ui {

class CChildFrame;

class StatusTexts : public QObject {
    Q_OBJECT
public:
    explicit StatusTexts(const FeatureContext& context);

private:
    void showStatusText(const QString& text);
    void showLoading(CChildFrame* tab);
    void showPageMessage(const QString& text);
    void updateClock();

    const FeatureContext context_;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QString pageMessage_;  // what the active page is doing, shown when no link is pointed at
};

}  // namespace ferulo::ui

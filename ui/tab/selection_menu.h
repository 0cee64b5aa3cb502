// The program's menu for selected text in a page: copying the plain text, web search and
// dictionary with the chosen site.
#pragma once

#include <QObject>
#include <QString>

#include "ui/frame/feature_context.h"

class QMenu;

namespace ferulo::ui {

class SelectionMenu : public QObject {
    Q_OBJECT
public:
    explicit SelectionMenu(const FeatureContext& context);

private:
    void show(const QString& text, const QPoint& globalPos);
    void search(int command);

    const FeatureContext context_;
    QMenu* menu_ = nullptr;
};

}  // namespace ferulo::ui

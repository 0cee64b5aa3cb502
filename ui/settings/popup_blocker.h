// The popup blocker: the rules of "PopClose.dat", the tabs they close, and the commands that add
// a rule from the active tab and edit the list.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CChildFrame;

class PopupBlocker : public QObject {
    Q_OBJECT
public:
    explicit PopupBlocker(const FeatureContext& context);

private:
    void closeIfBlocked(CChildFrame* tab);
    void addRuleFromActiveTab();
    void editRules();
    QString rulesFile() const;

    const FeatureContext context_;
};

}  // namespace ferulo::ui

// Tabs behind the front cost as little as they can: a tab covered by the maximised active one
// hides its page, a tab left unseen long enough is frozen and, after longer, discarded, unless
// something in it must keep running. A frozen or discarded tab runs again when it is shown.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include "core/tab/tab_lifecycle.h"
#include "ui/frame/feature_context.h"

class QTimer;

namespace ferulo::ui {

class CChildFrame;

class BackgroundTabs : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTabs(const FeatureContext& context);

private:
    struct Record {
        qint64 coveredSinceMs = -1;  // -1 while shown
        bool formAsked = false;      // the page said no form of it holds typed text
        bool formEdited = false;     // the page said one does: it keeps running until shown
        bool asking = false;
    };

    void track(CChildFrame* tab);
    void updateCovering();
    void scheduleCoveringUpdate();
    void schedulePass();
    void pass();
    tab::TabActivity activityOf(CChildFrame* tab, const Record& record, qint64 nowMs) const;
    void stepDown(CChildFrame* tab, Record& record, tab::Lifecycle wanted);
    void askAboutForms(CChildFrame* tab, Record& record);
    void giveBackFreedMemory();

    const FeatureContext context_;
    QHash<CChildFrame*, Record> records_;
    QElapsedTimer clock_;
    QTimer* passTimer_;
    QTimer* coveringTimer_;
    QTimer* trimTimer_;  // after discards, once the engine has freed their pages
};

}  // namespace ferulo::ui

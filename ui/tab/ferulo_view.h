// The browser view of one tab: its engine and its TabState.
#pragma once

#include <QWidget>

#include "core/tab/tab_state.h"

namespace ferulo::ui {

class BrowserEngine;
class NewWindowRequest;

class CFeruloView : public QWidget {
    Q_OBJECT
public:
    explicit CFeruloView(QWidget* parent = nullptr);
    ~CFeruloView() override;

    BrowserEngine* engine() const { return engine_; }
    const tab::TabState& state() const { return state_; }

    // Opens the text as the tab's page; empty text and the home marker open the home page.
    void navigate(const QString& text);

signals:
    void stateChanged(ferulo::ui::CFeruloView* view);
    void loadingStarted(ferulo::ui::CFeruloView* view);
    void loadingFinished(ferulo::ui::CFeruloView* view);
    void pageLoaded(const QString& url, const QString& title);
    void newWindowRequested(ferulo::ui::NewWindowRequest& request);
    void closeRequested();

private:
    BrowserEngine* engine_;
    tab::TabState state_;
};

}  // namespace ferulo::ui

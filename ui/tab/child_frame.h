// The frame of one tab: an MDI sub-window holding exactly one view. Closing it does not delete
// it: the tab host does, once no dialog runs on its view's stack.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(const TabEnvironment& environment, const CFeruloView* opener,
                QWidget* parent = nullptr);

    CFeruloView* view() const { return view_; }
    // The active tab, in its normal state with only its title bar as its size (it opened
    // maximised), takes three quarters of the tab area. Done by itself when the user restores it.
    void giveUsableNormalSize();
    // Auto reload on at the user's interval, or off.
    void toggleAutoReload();

    int openSource = 0;
    int reloadMenuChoice = 36264;  // the checked item of the auto-reload menus

signals:
    // The tab is about to go: the tab set removes it and picks the next active tab.
    void closing(ferulo::ui::CChildFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<CFeruloView> view_;
    bool closing_ = false;
};

}  // namespace ferulo::ui

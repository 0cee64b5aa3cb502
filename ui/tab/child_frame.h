// The frame of one tab: an MDI sub-window holding exactly one view. Closing it does not delete
// it: the tab host does, once no dialog runs on its view's stack.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include "ui/tab/ferulo_view.h"

class QMdiArea;

namespace ferulo::ui {

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // The tab joins `area` at once, hidden until shown.
    CChildFrame(const TabEnvironment& environment, const CFeruloView* opener, QMdiArea* area);

    CFeruloView* view() const { return view_; }
    // The active tab, in its normal state with only its title bar as its size (it opened
    // maximised), takes three quarters of the tab area. Done by itself when the user restores it.
    void giveUsableNormalSize();
    // Auto reload on at the user's interval, or off.
    void toggleAutoReload();
    // Shows the tab in its normal state under `front`, which stays the active tab. Shown the
    // ordinary way, the area activates and maximises it and sends the tab before it back.
    void showBehind(QWidget* front);

    int openSource = 0;
    int reloadMenuChoice = 36264;  // the checked item of the auto-reload menus

signals:
    // The tab is about to go: the tab set removes it and picks the next active tab.
    void closing(ferulo::ui::CChildFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<CFeruloView> view_;
    bool closing_ = false;
    bool showingBehind_ = false;  // until it has really been shown: its window may be hidden yet
};

}  // namespace ferulo::ui

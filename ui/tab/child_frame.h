// The frame of one tab: an MDI sub-window holding exactly one view.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

class CFeruloView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    CFeruloView* view() const { return view_; }
    int openSource = 0;
    int reloadMenuChoice = 36264;

private:
    QPointer<CFeruloView> view_;
};

}  // namespace ferulo::ui

#include "ui/tab/child_frame.h"

#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent), view_(new CFeruloView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
    setWindowTitle(QStringLiteral("about:blank"));
    connect(view_, &CFeruloView::stateChanged, this, [this](CFeruloView* view) {
        const auto& state = view->state();
        const std::string& text = state.title.empty() ? state.url : state.title;
        setWindowTitle(QString::fromStdString(text));
    });
    connect(view_, &CFeruloView::closeRequested, this, &QMdiSubWindow::close);
}

}  // namespace ferulo::ui

#include "ui/tab/engine_window.h"

#include <QVBoxLayout>

#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

EngineWindow::EngineWindow() : engine_(new BrowserEngine(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->widget());
    resize(800, 600);
    connect(engine_, &BrowserEngine::titleChange, this, &QWidget::setWindowTitle);
    connect(engine_, &BrowserEngine::windowClosing, this, &QWidget::close, Qt::QueuedConnection);
    connect(engine_, &BrowserEngine::newWindowRequested, this, [](NewWindowRequest& request) {
        auto* window = new EngineWindow;
        request.openIn(window->engine());
        window->show();
    });
}

}  // namespace ferulo::ui

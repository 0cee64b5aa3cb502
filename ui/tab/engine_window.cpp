#include "ui/tab/engine_window.h"

#include <QList>
#include <QVBoxLayout>

#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

namespace {
QList<EngineWindow*>& OpenWindows() {
    static QList<EngineWindow*> windows;
    return windows;
}
}  // namespace

EngineWindow::EngineWindow(std::function<bool()> mayOpenAnother)
    : engine_(new BrowserEngine(this)), mayOpenAnother_(std::move(mayOpenAnother)) {
    OpenWindows().append(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->widget());
    resize(800, 600);
    connect(engine_, &BrowserEngine::titleChange, this, &QWidget::setWindowTitle);
    connect(engine_, &BrowserEngine::windowClosing, this, &QWidget::close, Qt::QueuedConnection);
    connect(engine_, &BrowserEngine::newWindowRequested, this, [this](NewWindowRequest& request) {
        // Ignoring the request opens nothing.
        if (mayOpenAnother_ && !mayOpenAnother_())
            return;
        auto* window = new EngineWindow(mayOpenAnother_);
        request.openIn(window->engine());
        window->show();
    });
}

EngineWindow::~EngineWindow() {
    OpenWindows().removeOne(this);
}

int EngineWindow::OpenCount() {
    return static_cast<int>(OpenWindows().size());
}

void EngineWindow::DeleteAll() {
    while (!OpenWindows().isEmpty())
        delete OpenWindows().takeLast();
}

}  // namespace ferulo::ui

#include "ui/tab/ferulo_view.h"

#include <QVBoxLayout>

#include "core/app/startup.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

CFeruloView::CFeruloView(QWidget* parent) : QWidget(parent), engine_(new BrowserEngine(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->widget());
    setFocusProxy(engine_->widget());

    connect(engine_, &BrowserEngine::navigateComplete, this, [this](const QString& url) {
        state_.url = url.toStdString();
        emit stateChanged(this);
    });
    connect(engine_, &BrowserEngine::titleChange, this, [this](const QString& title) {
        state_.title = title.toStdString();
        emit stateChanged(this);
    });
    connect(engine_, &BrowserEngine::busyChanged, this, [this](bool busy) {
        if (busy) {
            emit loadingStarted(this);
        } else {
            emit loadingFinished(this);
        }
    });
    connect(engine_, &BrowserEngine::documentComplete, this, [this](const QString& url, bool ok) {
        if (ok)
            emit pageLoaded(url, engine_->Title());
    });
    connect(engine_, &BrowserEngine::newWindowRequested, this, &CFeruloView::newWindowRequested);
    connect(engine_, &BrowserEngine::windowClosing, this, &CFeruloView::closeRequested);
}

CFeruloView::~CFeruloView() = default;

void CFeruloView::navigate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.toStdString() == app::HOME_MARKER) {
        engine_->GoHome();
    } else {
        engine_->Navigate2(trimmed);
    }
}

}  // namespace ferulo::ui

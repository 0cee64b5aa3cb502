#include "ui/tab/ferulo_view.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/app/app_settings.h"
#include "core/app/startup.h"
#include "core/tab/tab_rules.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

CFeruloView::CFeruloView(const app::AppSettings& settings, const CFeruloView* opener,
                         QWidget* parent)
    : QWidget(parent), engine_(new BrowserEngine(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->widget());
    setFocusProxy(engine_->widget());

    state_.reloadInterval = settings.iReload * 60;
    const tab::InitialTabSettings initial =
        tab::InitialSettings(settings, opener ? &opener->state() : nullptr);
    state_.dlControlFlags = initial.dlControlFlags;
    state_.domainLock = initial.domainLock;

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

// Deleting the engine stops its page; calling it here would first create a page that never loaded.
CFeruloView::~CFeruloView() = default;

void CFeruloView::navigate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.toStdString() == app::HOME_MARKER) {
        engine_->GoHome();
    } else {
        engine_->Navigate2(trimmed);
    }
}

void CFeruloView::startAutoReload() {
    if (!reloadTimer_) {
        reloadTimer_ = new QTimer(this);
        reloadTimer_->setInterval(1000);
        connect(reloadTimer_, &QTimer::timeout, this, &CFeruloView::reloadTick);
    }
    tab::StartAutoReload(state_);
    reloadTimer_->start();
    emit stateChanged(this);
}

void CFeruloView::stopAutoReload() {
    if (reloadTimer_)
        reloadTimer_->stop();
    tab::StopAutoReload(state_);
    emit stateChanged(this);
}

void CFeruloView::setReloadInterval(int seconds) {
    state_.reloadInterval = seconds;
}

void CFeruloView::reloadTick() {
    switch (tab::AutoReloadTick(state_)) {
        case tab::ReloadTick::Stopped:
            stopAutoReload();
            return;
        case tab::ReloadTick::Reload:
            engine_->Stop();
            engine_->Navigate2(QString::fromStdString(state_.url));
            break;
        case tab::ReloadTick::Counting:
            break;
    }
    emit stateChanged(this);
}

void CFeruloView::setNavigateLock(bool on) {
    state_.navigateLock = on;
    emit stateChanged(this);
}

void CFeruloView::toggleDomainLock() {
    state_.domainLock = !state_.domainLock;
    emit stateChanged(this);
}

int CFeruloView::textSizeCommand() const {
    return tab::TextSizeCommandForZoom(engine_->ZoomLevel());
}

void CFeruloView::setTextSizeCommand(int command) {
    engine_->SetZoomLevel(tab::ZoomForTextSizeCommand(command));
}

}  // namespace ferulo::ui

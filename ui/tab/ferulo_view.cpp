#include "ui/tab/ferulo_view.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "core/app/app_settings.h"
#include "core/app/startup.h"
#include "core/frame/tab_activation.h"
#include "core/panes/document_rows.h"
#include "core/panes/favorite_folder.h"
#include "core/tab/download_control.h"
#include "core/tab/navigation_policy.h"
#include "core/tab/popup_rules.h"
#include "core/tab/tab_rules.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

CFeruloView::CFeruloView(const TabEnvironment& environment, const CFeruloView* opener,
                         QWidget* parent)
    : QWidget(parent), environment_(environment), engine_(new BrowserEngine(this)) {
    const app::AppSettings& settings = environment.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->widget());
    setFocusProxy(engine_->widget());

    state_.reloadInterval = settings.iReload * 60;
    const tab::InitialTabSettings initial =
        tab::InitialSettings(settings, opener ? &opener->state() : nullptr);
    state_.dlControlFlags = initial.dlControlFlags;
    engine_->SetDownloadControl(static_cast<uint32_t>(state_.dlControlFlags));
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
        if (ok) {
            readDocumentDetails();
            emit pageLoaded(url, engine_->Title());
        }
    });
    connect(engine_, &BrowserEngine::statusTextChange, this, [this](const QString& text) {
        if (!engine_->Busy())
            statusText_ = text;
        emit statusTextChanged(text);
    });
    connect(engine_, &BrowserEngine::selectionMenuRequested, this,
            &CFeruloView::selectionMenuRequested);
    connect(engine_, &BrowserEngine::popupsRefused, this, [this](int count) {
        emit statusTextChanged(QStringLiteral("ポップアップを %1 件止めました").arg(count));
    });
    engine_->beforeNavigate = [this](const NavigationRequest& request) {
        return allowNavigation(request);
    };
    connect(engine_, &BrowserEngine::newWindowRequested, this, &CFeruloView::newWindowRequested);
    connect(engine_, &BrowserEngine::windowClosing, this, &CFeruloView::closeRequested);
    connect(engine_, &BrowserEngine::openInNewTabRequested, this,
            [this](const QString& url) { emit openInNewTabRequested(url, frame::kOpenLink); });
    connect(engine_, &BrowserEngine::lifecycleChanged, this,
            [this] { emit lifecycleChanged(this); });
}

// Deleting the engine stops its page; calling it here would first create a page that never loaded.
CFeruloView::~CFeruloView() = default;

namespace {
bool NamesHomePage(const QString& trimmed) {
    return trimmed.isEmpty() || trimmed.toStdString() == app::HOME_MARKER;
}
}  // namespace

void CFeruloView::navigate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (NamesHomePage(trimmed)) {
        engine_->GoHome();
    } else {
        engine_->Navigate2(trimmed);
    }
}

void CFeruloView::navigateWhenShown(const QString& text) {
    const QString trimmed = text.trimmed();
    if (NamesHomePage(trimmed)) {
        navigate(trimmed);
        return;
    }
    putOffUrl_ = trimmed;
    state_.url = AddressAsShown(trimmed).toStdString();
    emit stateChanged(this);
    emit lifecycleChanged(this);
}

QString CFeruloView::AddressAsShown(const QString& text) {
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed);
    return url.isValid() && !url.scheme().isEmpty() ? url.toString() : trimmed;
}

void CFeruloView::loadWhenShown() {
    if (putOffUrl_.isEmpty())
        return;
    navigate(std::exchange(putOffUrl_, QString()));
    emit lifecycleChanged(this);
}

void CFeruloView::setTitleWhilePutOff(const QString& title) {
    if (!loadPutOff())
        return;
    state_.title = title.toStdString();
    emit stateChanged(this);
}

tab::Lifecycle CFeruloView::lifecycle() const {
    return loadPutOff() ? tab::Lifecycle::Discarded : engine_->Lifecycle();
}

void CFeruloView::setCovered(bool covered) {
    if (covered == covered_)
        return;
    covered_ = covered;
    engine_->widget()->setVisible(!covered);
    if (!covered)
        engine_->SetLifecycle(tab::Lifecycle::Active);
}

void CFeruloView::later(std::function<void()> action) {
    // The engine is asking right now; what follows must not run inside its callback.
    QTimer::singleShot(0, this, std::move(action));
}

bool CFeruloView::allowNavigation(const NavigationRequest& request) {
    const std::string url = request.url.toString().toStdString();
    const bool typed = request.kind == NavigationKind::Typed;
    const tab::NavigationRequestInfo info{url, !request.isMainFrame, typed};
    const tab::TabPolicyState tabState{state_.url, state_.navigateLock, state_.domainLock};
    const tab::NavigationDecision decision = tab::DecideNavigation(
        info, tabState, environment_.settings, environment_.popupRules,
        [&](std::string_view favoriteUrl) { return openFavoriteFolder(favoriteUrl, typed); });
    switch (decision) {
        case tab::NavigationDecision::CloseTab:
            later([this] {
                engine_->Stop();
                emit closeByRuleRequested();
            });
            return false;
        case tab::NavigationDecision::Cancel:
            return false;
        case tab::NavigationDecision::ProceedQuietly:
            search_.position = {};
            return true;
        case tab::NavigationDecision::OpenInNewTab: {
            const QString target = request.url.toString();
            later([this, target] { emit openInNewTabRequested(target, 0); });
            return false;
        }
        case tab::NavigationDecision::Proceed:
            search_.position = {};
            if (environment_.settings.wDocListViewState & panes::kDetailRequest) {
                // The engine tells neither the target frame, the headers nor the post data.
                state_.requestLog =
                    tab::RequestLogText(url, static_cast<int>(request.kind),
                                        request.isMainFrame ? "" : "(frame)", "", "");
            }
            return true;
    }
    return true;
}

bool CFeruloView::openFavoriteFolder(std::string_view url, bool typedByUser) {
    // Pages in tabs may not open the user's folders: only an address the user typed may.
    if (!typedByUser)
        return true;
    const std::optional<panes::FavoriteFolderLinks> links =
        panes::ReadFavoriteFolderInside(url, environment_.favoritesFolder.toStdString());
    if (!links)
        return true;
    for (const std::string& link : links->urls) {
        const QString target = QString::fromStdString(link);
        later([this, target] { emit openInNewTabRequested(target, 1); });
    }
    return links->foundShortcutFiles;
}

void CFeruloView::readDocumentDetails() {
    const int details = environment_.settings.wDocListViewState;
    if (!(details & (panes::kDetailReferer | panes::kDetailCookie | panes::kDetailDomain |
                     panes::kDetailIpAddress | panes::kDetailFileSize)))
        return;
    QPointer<CFeruloView> self(this);
    engine_->QueryDocumentInfo([self, details](const DocumentInfo& info) {
        if (!self)
            return;
        tab::TabState& s = self->state_;
        if (details & panes::kDetailReferer)
            s.referrer = info.referrer.toStdString();
        if (details & panes::kDetailCookie)
            s.cookie = info.cookie.toStdString();
        if (details & panes::kDetailDomain)
            s.domain = info.domain.toStdString();
        if (details & panes::kDetailFileSize)
            s.fileSize = info.fileSize.toStdString();
        emit self->stateChanged(self);
        if (!(details & panes::kDetailIpAddress) || info.domain.isEmpty())
            return;
        if (QHostAddress address; address.setAddress(info.domain)) {
            s.ipAddress = info.domain.toStdString();
            emit self->stateChanged(self);
            return;
        }
        // Looked up in the background: the window never waits for the name service.
        QHostInfo::lookupHost(info.domain, self, [self](const QHostInfo& host) {
            for (const QHostAddress& address : host.addresses()) {
                if (address.protocol() != QAbstractSocket::IPv4Protocol)
                    continue;
                self->state_.ipAddress = address.toString().toStdString();
                emit self->stateChanged(self);
                return;
            }
        });
    });
}

void CFeruloView::goToParentDirectory() {
    if (auto parent = tab::ParentDirectoryUrl(state_.url))
        engine_->Navigate2(QString::fromStdString(*parent));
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

void CFeruloView::runDownloadCommand(int command) {
    const std::vector<uint32_t> steps =
        tab::DownloadCommandSteps(command, static_cast<uint32_t>(state_.dlControlFlags));
    if (steps.empty())
        return;
    for (uint32_t flags : steps)
        engine_->SetDownloadControl(flags);
    const auto before = static_cast<uint32_t>(state_.dlControlFlags);
    state_.dlControlFlags = static_cast<int>(steps.back());
    // A new load, so that the whole page shows the change.
    if (environment_.settings.bLightRefresh != 0 && !state_.url.empty()) {
        if (tab::TakesAwayKeptContent(before, steps.back()))
            engine_->Refresh2(BrowserEngine::kRefreshCompletely);
        else
            engine_->Navigate2(QString::fromStdString(state_.url));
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

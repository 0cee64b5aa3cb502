#include "ui/tab/page_content_control.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace ferulo::ui {

namespace {
constexpr uint32_t kEverythingAllowed = tab::kDlImages | tab::kDlVideos | tab::kDlBackgroundSounds;
const QString kObjectGuardName = QStringLiteral("ferulo-object-guard");

// Runs in the program's own world at document creation, so it works with the page's scripts off
// and acts before an <object> or <embed> loads: plug-ins off removes them, downloads off only
// takes away what they would load. %1 is true for removal.
const QString kObjectGuardSource = QStringLiteral(R"JS((function (removing) {
  var kinds = 'object,embed,applet';
  function guard(e) {
    if (removing) { e.remove(); return; }
    ['data', 'src', 'code', 'codebase', 'archive'].forEach(function (a) { e.removeAttribute(a); });
  }
  function sweep(root) {
    if (root.matches && root.matches(kinds)) guard(root);
    if (root.querySelectorAll) root.querySelectorAll(kinds).forEach(guard);
  }
  new MutationObserver(function (changes) {
    changes.forEach(function (c) { c.addedNodes.forEach(sweep); });
  }).observe(document, {childList: true, subtree: true});
  sweep(document);
})(%1);)JS");

tab::RequestKind KindOf(QWebEngineUrlRequestInfo::ResourceType type) {
    switch (type) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            return tab::RequestKind::Document;
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
            return tab::RequestKind::Image;
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
            return tab::RequestKind::Favicon;
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
            return tab::RequestKind::Media;
        case QWebEngineUrlRequestInfo::ResourceTypeObject:
        case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
            return tab::RequestKind::Object;
        default:
            return tab::RequestKind::Other;
    }
}
}  // namespace

PageContentControl::PageContentControl(QWebEnginePage* page)
    : QWebEngineUrlRequestInterceptor(page), page_(page) {
    setFlags(kEverythingAllowed);
}

void PageContentControl::setFlags(uint32_t flags) {
    // A new tab's view sets the flags its page already has: nothing to do again.
    if (applied_ && flags == flags_)
        return;
    applied_ = true;
    flags_ = flags;
    policy_ = tab::PolicyFor(flags);
    applySettings();
    applyObjectGuard();
    // A page that loads everything costs no call per request.
    const bool wanted = needsInterceptor();
    if (wanted != intercepting_) {
        page_->setUrlRequestInterceptor(wanted ? this : nullptr);
        intercepting_ = wanted;
    }
}

bool PageContentControl::needsInterceptor() const {
    return !policy_.loadImages || !policy_.playVideos || !policy_.playSounds ||
           !policy_.loadObjects || !policy_.runPlugins || !policy_.useCache;
}

void PageContentControl::applySettings() {
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, policy_.loadImages);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, policy_.runScripts);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, policy_.runPlugins);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !policy_.autoplay);
}

void PageContentControl::applyObjectGuard() {
    QWebEngineScriptCollection& scripts = page_->scripts();
    for (const QWebEngineScript& script : scripts.find(kObjectGuardName))
        scripts.remove(script);
    if (policy_.runPlugins && policy_.loadObjects)
        return;
    QWebEngineScript script;
    script.setName(kObjectGuardName);
    script.setSourceCode(kObjectGuardSource.arg(policy_.runPlugins ? "false" : "true"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

void PageContentControl::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (tab::BlocksRequest(policy_, KindOf(info.resourceType()),
                           info.requestUrl().path().toStdString())) {
        info.block(true);
        return;
    }
    if (!policy_.useCache) {
        info.setHttpHeader("Cache-Control", "no-cache");
        info.setHttpHeader("Pragma", "no-cache");
    }
}

}  // namespace ferulo::ui

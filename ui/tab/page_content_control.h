// What one page may load and run: its download-control flags applied to the engine through the
// page's own request interceptor, settings and a script in the program's world. Nothing here is
// shared with another page, so two tabs of the same site keep their own switches.
#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <cstdint>

#include "core/tab/download_control.h"

class QWebEnginePage;

namespace ferulo::ui {

class PageContentControl : public QWebEngineUrlRequestInterceptor {
public:
    explicit PageContentControl(QWebEnginePage* page);

    // Images and autoplay change at once; scripts, plug-ins and the removal of <object> and
    // <embed> with the next load, as the engine applies them; requests from the next one on.
    void setFlags(uint32_t flags);
    uint32_t flags() const { return flags_; }
    const tab::ContentPolicy& policy() const { return policy_; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool needsInterceptor() const;
    void applySettings();
    void applyObjectGuard();

    QWebEnginePage* page_;
    uint32_t flags_ = 0;
    tab::ContentPolicy policy_;
    bool intercepting_ = false;
    bool applied_ = false;
};

}  // namespace ferulo::ui

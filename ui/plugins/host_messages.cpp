/*
 * Answers plug-in messages through a C struct whose send function leads back to this object.
 * Send() recovers the object from host_data and passes the message to answer(), which reads the
 * tabs, the settings or the document callback. Texts are returned as pointers into member strings,
 * so each kind of text stays readable until its own string is filled again.
 */
#include "ui/plugins/host_messages.h"

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "core/plugins/document_snapshot.h"
#include "core/text/cp932.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

HostMessages::HostMessages(TabHost& tabs, const app::AppSettings& settings,
                           std::function<const FeruloDocument*()> document)
    : tabs_(tabs), settings_(settings), document_(std::move(document)) {
    // host_data holds this object's address, so the object must stay where it is while a plug-in
    // has the struct.
    host_.api_version = FERULO_PLUGIN_API_VERSION;
    host_.size = sizeof(FeruloHost);
    host_.send = &HostMessages::Send;
    host_.host_data = this;
}

intptr_t HostMessages::Send(FeruloHost* host, uint32_t message, uintptr_t, intptr_t lparam) {
    // Comparing send shows that the struct was filled here, which the cast of host_data below
    // relies on.
    if (!host || host->send != &HostMessages::Send || !host->host_data)
        return 0;
    return static_cast<HostMessages*>(host->host_data)->answer(message, lparam);
}

// The pointer is good only until the same scratch is filled again or this object goes away.
const char* HostMessages::keep(std::string& scratch, const std::string& utf8) {
    scratch = plugins::PluginText(utf8);
    return scratch.c_str();
}

intptr_t HostMessages::answer(uint32_t message, intptr_t lparam) {
    CFeruloView* active = tabs_.activeView();
    switch (message) {
        case FERULO_OPEN_URL: {
            // A null pointer is taken as an empty text.
            const char* url = reinterpret_cast<const char*>(lparam);
            // The view trims the text and takes an empty one for the home page.
            tabs_.OpenUrlInNewTab(QString::fromStdString(text::Cp932ToUtf8(url ? url : "")),
                                  frame::kOpenPlugin);
            return 0;
        }
        case FERULO_ACTIVE_URL:
            return active ? reinterpret_cast<intptr_t>(keep(activeUrl_, active->state().url)) : 0;
        case FERULO_ACTIVE_TITLE:
            return active ? reinterpret_cast<intptr_t>(keep(activeTitle_, active->state().title))
                          : 0;
        case FERULO_DOCUMENT_COUNT:
            return tabs_.count();
        case FERULO_DOCUMENT_URL:
        case FERULO_DOCUMENT_TITLE: {
            // The range is tested on the full-width value before the cast to int, so a large
            // number cannot wrap into a valid index. With 3 tabs, 0 to 2 are accepted, while -1
            // and 3 answer 0.
            CChildFrame* tab = lparam >= 0 && lparam < tabs_.count()
                                   ? tabs_.tabAt(static_cast<int>(lparam))
                                   : nullptr;
            if (!tab || !tab->view())
                return 0;
            const tab::TabState& state = tab->view()->state();
            const std::string& text = message == FERULO_DOCUMENT_URL ? state.url : state.title;
            // An empty text answers 0 here, while the messages for the active tab return a pointer
            // even then.
            return text.empty() ? 0 : reinterpret_cast<intptr_t>(keep(rowText_, text));
        }
        case FERULO_ACTIVE_DOCUMENT:
            // The callback is run for this message alone, as it may have to wait for the page to
            // be read.
            return active ? reinterpret_cast<intptr_t>(document_()) : 0;
        case FERULO_MENU_STYLE:
            return settings_.MENU_STYLE;
        default:
            return 0;
    }
}

}  // namespace ferulo::ui

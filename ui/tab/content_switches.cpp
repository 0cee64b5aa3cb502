#include "ui/tab/content_switches.h"

#include <QAction>

#include "core/frame/command_table.h"
#include "core/tab/download_control.h"
#include "ui/app/qt_text.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

ContentSwitches::ContentSwitches(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    for (int id = tab::kCmdDownloadFirst; id <= tab::kCmdDownloadLast; ++id) {
        const frame::CommandInfo* info = frame::FindCommand(id);
        const QString text = QtText(info->menuText);
        TabHost& tabs = context.tabs;
        context.commands
            .add(id, text,
                 [&tabs, id] {
                     if (CChildFrame* tab = tabs.activeTab(); tab && tab->view())
                         tab->view()->runDownloadCommand(id);
                 })
            ->setCheckable(true);
    }
    connect(&context.tabs, &TabHost::activeTabUpdated, this, &ContentSwitches::updateStates);
    updateStates();
}

void ContentSwitches::updateStates() {
    CChildFrame* tab = context_.tabs.activeTab();
    CFeruloView* view = tab ? tab->view() : nullptr;
    for (int id = tab::kCmdDownloadFirst; id <= tab::kCmdDownloadLast; ++id) {
        QAction* action = context_.commands.action(id);
        action->setEnabled(view != nullptr);
        const uint32_t flags = view ? static_cast<uint32_t>(view->state().dlControlFlags) : 0;
        action->setChecked(view && frame::CheckShown(*frame::FindCommand(id), flags));
    }
}

}  // namespace ferulo::ui

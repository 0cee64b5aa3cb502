/*
 * Registers the Ctrl+O command, which runs a modal address dialog and hands an accepted address to
 * the tab host.
 */
#include "ui/frame/open_url_command.h"

#include "core/frame/tab_activation.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/open_url_dialog.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

OpenUrlCommand::OpenUrlCommand(const FeatureContext& context, UrlCompletion completion)
    : QObject(&context.window), context_(context), completion_(completion) {
    context.commands.add(cmd::kOpenUrl, QStringLiteral("開く(&B)..."), Keys({"Ctrl+O"}),
                         [this] { open(); });
}

void OpenUrlCommand::open() {
    OpenUrlDialog dialog(OpenUrlDialog::Mode::Open, context_.settings, completion_,
                         &context_.window);
    // Cancelling and accepting an empty address both end here, so the tab host is called only with
    // a non-empty address.
    if (dialog.exec() != QDialog::Accepted || dialog.url().isEmpty())
        return;
    context_.tabs.OpenUrlInNewTab(dialog.url(), frame::kOpenLink);
}

}  // namespace ferulo::ui

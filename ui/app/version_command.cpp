/*
 * Registers the command that runs VersionDialog modally over the main window, and parents itself
 * to that window so that it is deleted with it.
 */
#include "ui/app/version_command.h"

#include "ui/app/version_dialog.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"

namespace ferulo::ui {

VersionCommand::VersionCommand(const FeatureContext& context) : QObject(&context.window) {
    CMainFrame* window = &context.window;
    context.commands.add(cmd::kVersion, QStringLiteral("バージョン情報(&A)..."), [window] {
        VersionDialog dialog(window);
        dialog.exec();
    });
}

}  // namespace ferulo::ui

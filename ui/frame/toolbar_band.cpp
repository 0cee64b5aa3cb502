/*
 * Builds the toolbar from a list of command ids and keeps that list across runs. The constructor
 * reads the stored list or takes the default one, then fills the bar. Accepting the customise
 * dialog replaces the list and refills the bar at once, while the file is written only when the
 * main window signals that it saves its layout.
 */
#include "ui/frame/toolbar_band.h"

#include <QImageReader>
#include <QToolBar>

#include "core/app/file_io.h"
#include "core/frame/band_layout.h"
#include "core/frame/command_table.h"
#include "core/frame/toolbar_state.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_host.h"
#include "ui/frame/customize_toolbar_dialog.h"
#include "ui/frame/main_frame.h"

namespace ferulo::ui {

namespace {
constexpr int kCustomizeCommand = 36042;
}

ToolbarBand::ToolbarBand(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    const std::string file =
        context.window.profileFile(QStringLiteral("toolbar.dat")).toStdString();
    if (const auto saved = frame::ReadToolbarState(file)) {
        layout_ = *saved;
    } else {
        // Reading failed, either because there is no file or because it is unreadable. Only the
        // second case sets the flag, so a first run can still store its defaults.
        keepStoredFile_ = app::IsRegularFile(file);
        const auto defaults = frame::DefaultToolbarLayout();
        layout_.assign(defaults.begin(), defaults.end());
    }

    bar_ = new QToolBar(QStringLiteral("ツールバー"), context.window.bands());
    bar_->setObjectName(QStringLiteral("toolbar"));
    // The button size follows the height of the user's toolbar.bmp: 16, 24 or 32 pixels.
    const int cell =
        QImageReader(context.profileDir + QStringLiteral("/Res/toolbar.bmp")).size().height();
    // A picture that is missing or unreadable reports an invalid size with height -1, which leads
    // to 16 by 16.
    bar_->setIconSize(cell > 0 ? QSize(cell, cell) : QSize(16, 16));
    context.commands.fillToolBar(bar_, layout_);
    context.window.bands()->addBand(frame::kToolbarBand, bar_, 100);

    context.commands.add(kCustomizeCommand, QStringLiteral("ツールバーのカスタマイズ(&G)"),
                         [this] { customize(); });
    connect(&context.window, &CMainFrame::layoutSaving, this, [this] { save(); });
}

void ToolbarBand::customize() {
    CCustomizeDialog dialog(
        layout_,
        [this](int id) { return context_.commands.picture(id, frame::PictureUse::kToolbar); },
        &context_.window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    layout_ = dialog.layout();
    // The user has now chosen a layout, so the next save() may replace even a file that could not
    // be read.
    keepStoredFile_ = false;
    context_.commands.fillToolBar(bar_, layout_);
}

void ToolbarBand::save() const {
    if (keepStoredFile_)
        return;
    frame::WriteToolbarState(
        context_.window.profileFile(QStringLiteral("toolbar.dat")).toStdString(), layout_);
}

}  // namespace ferulo::ui

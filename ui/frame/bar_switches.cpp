/*
 * Registers five checkable commands that show or hide the bars. Each one flips a single piece of
 * state, a field of the shared settings or goBandShown_ for the Go button, and then calls apply().
 * That pushes the whole state to the bands, the status bar and the check marks, so they cannot
 * drift apart.
 */
#include "ui/frame/bar_switches.h"

#include <QAction>
#include <QStatusBar>

#include "core/app/app_settings.h"
#include "core/frame/band_layout.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"

namespace ferulo::ui {

namespace {
constexpr int kToolbarSwitch = 36043;
constexpr int kAddressSwitch = 36054;
constexpr int kAnimationSwitch = 36055;
constexpr int kStatusBarSwitch = 59393;
constexpr int kGoSwitch = 36296;
}  // namespace

BarSwitches::BarSwitches(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    // Must be read before the first apply(), which writes this value back to the band bar.
    goBandShown_ = context.window.bands()->isBandVisible(frame::kGoBand);
    // Takes a pointer to the settings field, so one lambda serves four switches.
    auto barSwitch = [this](int id, uint8_t app::AppSettings::*setting) {
        context_.commands
            .add(id, QString(),
                 [this, setting] {
                     // Any nonzero value counts as shown and becomes 0; 0 becomes 1.
                     context_.settings.*setting = context_.settings.*setting ? 0 : 1;
                     apply();
                 })
            ->setCheckable(true);
    };
    barSwitch(kToolbarSwitch, &app::AppSettings::Bar_Tool);
    barSwitch(kAddressSwitch, &app::AppSettings::Bar_Address);
    barSwitch(kAnimationSwitch, &app::AppSettings::Bar_Fer);
    barSwitch(kStatusBarSwitch, &app::AppSettings::Bar_Status);
    context_.commands
        .add(kGoSwitch, QString(),
             [this] {
                 goBandShown_ = !goBandShown_;
                 apply();
             })
        ->setCheckable(true);
    // Comes last, because apply() looks up all five actions by id.
    apply();
}

void BarSwitches::apply() {
    const app::AppSettings& settings = context_.settings;
    CBandBar* bands = context_.window.bands();
    bands->setBandVisible(frame::kToolbarBand, settings.Bar_Tool != 0);
    bands->setBandVisible(frame::kAddressBand, settings.Bar_Address != 0);
    bands->setBandVisible(frame::kGoBand, goBandShown_);
    bands->setBandVisible(frame::kAnimationBand, settings.Bar_Fer != 0);
    context_.window.statusBar()->setVisible(settings.Bar_Status != 0);
    CommandHost& commands = context_.commands;
    commands.action(kToolbarSwitch)->setChecked(settings.Bar_Tool != 0);
    commands.action(kAddressSwitch)->setChecked(settings.Bar_Address != 0);
    commands.action(kAnimationSwitch)->setChecked(settings.Bar_Fer != 0);
    commands.action(kStatusBarSwitch)->setChecked(settings.Bar_Status != 0);
    commands.action(kGoSwitch)->setChecked(goBandShown_);
}

}  // namespace ferulo::ui

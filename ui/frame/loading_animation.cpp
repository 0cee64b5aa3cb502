/*
 * Keeps the set of tabs now loading, fed by three tab host signals, and starts or stops the band's
 * player when that set gains its first member or loses its last.
 */
#include "ui/frame/loading_animation.h"

#include "core/frame/band_layout.h"
#include "ui/app/animation_player.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

LoadingAnimation::LoadingAnimation(const FeatureContext& context) : QObject(&context.window) {
    CBandBar* bands = context.window.bands();
    player_ = new AnimationPlayer(bands);
    player_->open(context.profileDir + QStringLiteral("/Res/Fer.avi"));
    const QSize clip = player_->clipSize();
    const int height = 28;
    // The clip is scaled to 28 pixels high with its proportions kept: 94 x 56 becomes 47 x 28. An
    // empty size must not reach the division.
    player_->setFixedSize(clip.isEmpty() ? QSize(47, height)
                                         : QSize(clip.width() * height / clip.height(), height));
    bands->addBand(frame::kAnimationBand, player_, player_->width());

    TabHost& tabs = context.tabs;
    connect(&tabs, &TabHost::tabLoadingStarted, this, [this](CChildFrame* tab) {
        loading_.insert(tab);
        update();
    });
    connect(&tabs, &TabHost::tabLoadingFinished, this, [this](CChildFrame* tab) {
        loading_.remove(tab);
        update();
    });
    connect(&tabs, &TabHost::tabClosing, this, [this](CChildFrame* tab) {
        loading_.remove(tab);
        update();
    });
}

void LoadingAnimation::update() {
    const bool loading = !loading_.isEmpty();
    // Acts only on a change, so a second tab starting to load does not call play() again.
    if (loading && !player_->isPlaying()) {
        player_->play();
    } else if (!loading && player_->isPlaying()) {
        player_->stop();
    }
}

}  // namespace ferulo::ui

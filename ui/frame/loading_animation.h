// The animation band: it plays while any tab is loading and rests on its first frame otherwise.
#pragma once

#include <QObject>
#include <QSet>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class AnimationPlayer;
class CChildFrame;

class LoadingAnimation : public QObject {
    Q_OBJECT
public:
    explicit LoadingAnimation(const FeatureContext& context);

private:
    void update();

    AnimationPlayer* player_ = nullptr;
    QSet<const CChildFrame*> loading_;
};

}  // namespace ferulo::ui

// "バージョン情報": shows the version dialog.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class VersionCommand : public QObject {
    Q_OBJECT
public:
    explicit VersionCommand(const FeatureContext& context);
};

}  // namespace ferulo::ui

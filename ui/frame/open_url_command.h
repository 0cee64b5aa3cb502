// "開く": asks for an address and opens it in a new tab.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"
#include "ui/settings/url_completion.h"

namespace ferulo::ui {

class OpenUrlCommand : public QObject {
    Q_OBJECT
public:
    OpenUrlCommand(const FeatureContext& context, UrlCompletion completion);

private:
    void open();

    const FeatureContext context_;
    const UrlCompletion completion_;
};

}  // namespace ferulo::ui

// Escape belongs first to whatever the user is in: an open list or menu, the menu bar, a dialog,
// a page that is loading (which it stops). Only when none of them wants it does it reach the
// window's own command for the key.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class EscapeKey : public QObject {
    Q_OBJECT
public:
    explicit EscapeKey(const FeatureContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the focused part takes this Escape itself; a loading page is stopped by it.
    bool takenByFocus();

    const FeatureContext context_;
};

}  // namespace ferulo::ui

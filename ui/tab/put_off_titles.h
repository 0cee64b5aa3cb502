// A tab whose load is put off has only its address; it shows the title that address had at its
// last visit, so that a restored list reads as it did before.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::app {
class HistoryStore;
}

namespace ferulo::ui {

class PutOffTitles : public QObject {
    Q_OBJECT
public:
    PutOffTitles(const FeatureContext& context, const app::HistoryStore* history);
};

}  // namespace ferulo::ui

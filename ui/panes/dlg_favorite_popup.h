// One page of the Favorite window in a small floating window of its own. In the new style it
// rolls up to its caption and turns translucent while another window is active. Closing only
// hides it; a search page first writes what the user typed back into its file.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class FavoritePageEngine;

class CDlgFavoritePopup : public QWidget {
    Q_OBJECT
public:
    CDlgFavoritePopup(const FeatureContext& context, int pageIndex, QWidget* owner);

    int pageIndex() const { return pageIndex_; }
    FavoritePageEngine* page() const { return page_; }
    // Handed to the text-search page once it has loaded.
    void setPendingSelection(const QString& text) { pendingSelection_ = text; }
    // Back to its full size and opaque, as when it is active.
    void unroll();
    // The size the user gave it, also while it is rolled up.
    QSize normalSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void savePageBack();

    const FeatureContext context_;
    const int pageIndex_;
    QString pagePath_;
    FavoritePageEngine* page_;
    QString pendingSelection_;
    QRect unrolled_;  // the geometry before the last roll-up; null while unrolled
};

}  // namespace ferulo::ui

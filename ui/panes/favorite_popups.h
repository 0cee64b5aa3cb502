// The Favorite window's pages in floating popups: eleven slots, one per page, each made on first
// use and shown again afterwards; the text-search popup is made anew with the tab's selection.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "core/panes/favorite_window_pages.h"
#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CDlgFavoritePopup;

class FavoritePopups : public QObject {
    Q_OBJECT
public:
    explicit FavoritePopups(const FeatureContext& context);

    CDlgFavoritePopup* popup(int pageIndex) const;

private:
    void open(int commandId);
    void make(int commandId, int pageIndex, const QString& selection);
    QPoint anchor() const;

    const FeatureContext context_;
    std::array<QPointer<CDlgFavoritePopup>, panes::kPopupPageCount> slots_;
};

}  // namespace ferulo::ui

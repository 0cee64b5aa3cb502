// The Favorite window as a feature: the pane and its place, its commands (show, hide, hide
// itself, switch pages, rebuild the generated pages), and "index.htm" written back at exit with
// the frame division the pane shows.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CFavoriteBar;
class FavoritePageBuilder;
class PaneAutoHide;

class FavoriteWindow : public QObject {
    Q_OBJECT
public:
    FavoriteWindow(const FeatureContext& context, FavoritePageBuilder& pages);
    ~FavoriteWindow() override;

    CFavoriteBar* bar() const { return bar_; }
    // True once the pane has shown its first page.
    bool isLoaded() const { return loaded_; }

signals:
    // The pane's first page has loaded.
    void loaded();

private:
    void toggle();
    // Runs `then` once the pane shows its pages, loading them first when needed.
    void whenLoaded(std::function<void()> then);
    void load();
    void callPageFunction(int commandId);
    // Loads the rebuilt pages again wherever they show, then calls the command's page function.
    void showRebuiltPages(int commandId, const QStringList& pages);
    void readFrameRows();

    const FeatureContext context_;
    FavoritePageBuilder& pages_;
    CFavoriteBar* bar_ = nullptr;
    PaneAutoHide* autoHide_ = nullptr;
    bool loadAsked_ = false;
    bool loaded_ = false;
    bool firstPageShown_ = false;
    QString frameRows_;
};

}  // namespace ferulo::ui

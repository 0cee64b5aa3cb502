// The Favorite folder's generated pages: written when missing after start-up, away from the
// window's thread, and rebuilt at exit as the settings ask.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

#include "ui/frame/feature_context.h"

namespace ferulo::panes {
struct PageRun;
}

namespace ferulo::ui {

// What the Favorite window asks of the generated pages.
class FavoritePageBuilder {
public:
    virtual ~FavoritePageBuilder() = default;
    // `ready` runs once the pages missing at the start have been written (at once if they are).
    virtual void whenReady(std::function<void()> ready) = 0;
    // Makes the favorites page and the open-all page again, with the progress boxes.
    virtual void rebuildFavorites(std::function<void()> done) = 0;
    virtual void rebuildHistory(std::function<void()> done) = 0;
};

class FavoritePages : public QObject, public FavoritePageBuilder {
    Q_OBJECT
public:
    explicit FavoritePages(const FeatureContext& context);
    ~FavoritePages() override;

    // Whether the missing pages have been written since the start.
    bool isReady() const { return ready_; }

    void whenReady(std::function<void()> ready) override;
    void rebuildFavorites(std::function<void()> done) override;
    void rebuildHistory(std::function<void()> done) override;

signals:
    // The missing pages have been written; the Favorite window may show them.
    void pagesReady();

private:
    enum class Page { Bookmark, BookAllOpen, History };
    static std::string_view fileName(Page page);
    static std::string_view progressText(Page page);

    void ensurePages();
    // Makes and writes the page on a worker; `done` runs on the window's thread. The progress
    // box shows only when the run takes long enough to notice.
    void rebuildInBackground(Page page, std::function<void()> done);
    // At exit: no progress box, no waiting window.
    void rebuildNow(Page page);
    // Nullopt when the page's source folder cannot be found.
    std::optional<panes::PageRun> makePage(Page page, std::string_view* unknownFolderMessage,
                                           std::stop_token stop = {});
    static bool writePage(const std::string& path, const std::string& bytes);
    void report(const std::optional<panes::PageRun>& run, std::string_view unknownFolderMessage);

    const FeatureContext context_;
    QThreadPool pool_;
    // The exit abandons a page being made rather than wait for a long walk to end.
    std::stop_source stopBuilds_;
    bool ready_ = false;
};

}  // namespace ferulo::ui

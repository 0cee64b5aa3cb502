// Completion of typed addresses from the browsing history, for the address field and the URL
// fields of dialogs. A small value: copy it into whatever needs it.
#pragma once

#include <QStringList>

class QLineEdit;

namespace ferulo::app {
class HistoryStore;
}

namespace ferulo::ui {

class UrlCompletion {
public:
    // Without a store (a window made for tests) there is nothing to offer, but fields still get
    // their completer.
    explicit UrlCompletion(const app::HistoryStore* history = nullptr) : history_(history) {}

    // The distinct addresses of the recent visits, newest first, read from the store now.
    QStringList recentUrls() const;

    // Gives `edit` a completer over the recent addresses, read now: a dialog reads the history
    // when it opens, never at start-up.
    void attachTo(QLineEdit* edit) const;

private:
    const app::HistoryStore* history_;
};

}  // namespace ferulo::ui

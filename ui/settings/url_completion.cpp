#include "ui/settings/url_completion.h"

#include <QCompleter>
#include <QLineEdit>
#include <QSet>

#include "core/app/history_store.h"

namespace ferulo::ui {

namespace {
constexpr int kRecentVisits = 2000;
}

QStringList UrlCompletion::recentUrls() const {
    QStringList urls;
    if (!history_)
        return urls;
    QSet<QString> seen;
    for (const app::Visit& visit : history_->RecentVisits(kRecentVisits)) {
        const QString url = QString::fromStdString(visit.url);
        if (!seen.contains(url)) {
            seen.insert(url);
            urls.append(url);
        }
    }
    return urls;
}

void UrlCompletion::attachTo(QLineEdit* edit) const {
    // As in the address field: matched anywhere in the address, so neither the scheme nor
    // "www." need be typed.
    auto* completer = new QCompleter(recentUrls(), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    edit->setCompleter(completer);
}

}  // namespace ferulo::ui

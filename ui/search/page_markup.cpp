#include "ui/search/page_markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <string>

#include "core/search/page_search.h"
#include "ui/search/page_markup_script.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

namespace {
QJsonObject Answer(const QVariant& value) {
    return QJsonDocument::fromJson(value.toString().toUtf8()).object();
}

// A bookmark names the document (-1 the top one, else the frame) and where the hit starts.
QString Bookmark(int document, int start) {
    return QStringLiteral("%1:%2").arg(document).arg(start);
}

bool ReadBookmark(const std::string& bookmark, int& document, int& start) {
    const QStringList parts = QString::fromStdString(bookmark).split(QLatin1Char(':'));
    bool okDocument = false;
    bool okStart = false;
    if (parts.size() == 2) {
        document = parts[0].toInt(&okDocument);
        start = parts[1].toInt(&okStart);
    }
    return okDocument && okStart;
}
}  // namespace

void HighlightAll(CFeruloView* view, const QString& text, int flags, const QString& style,
                  const QString& id, std::function<void(int)> done) {
    search::PageSearchState& state = view->searchState();
    state.contextList.clear();
    if (text.isEmpty()) {
        if (done)
            done(0);
        return;
    }
    view->engine()->Stop();
    state.searchText = text.toStdString();
    state.flags = flags;
    state.markerStyle = style.toStdString();
    state.markerId = id.toStdString();
    state.position = {};
    QPointer<CFeruloView> target(view);
    const QJsonObject args{{"op", "highlight"}, {"text", text}, {"style", style}, {"id", id}};
    view->engine()->RunProgramScript(PageMarkupCall(args), [target, done](const QVariant& value) {
        const QJsonObject answer = Answer(value);
        const int count = answer.contains(QStringLiteral("count"))
                              ? answer.value(QStringLiteral("count")).toInt()
                              : -1;
        if (target && count >= 0) {
            std::vector<search::HitContext> hits;
            for (const QJsonValue& context : answer.value(QStringLiteral("contexts")).toArray())
                hits.push_back({context.isNull(), context.toString().toStdString()});
            search::PageSearchState& record = target->searchState();
            record.contextList = search::ContextList(hits, record.searchText);
        }
        if (done)
            done(count);
    });
}

void FindNextMatch(CFeruloView* view, const QString& text, bool forward, bool select,
                   std::function<void(bool)> done) {
    const search::SearchPosition& position = view->searchState().position;
    int document = 0;
    int start = 0;
    const bool marked = ReadBookmark(position.bookmark, document, start);
    QJsonObject args{
        {"op", "find"},
        {"word", QString::fromStdString(std::string(search::FirstWord(text.toStdString())))},
        {"forward", forward},
        {"select", select},
        {"doc", marked ? document : -2},
        {"start", marked ? QJsonValue(start) : QJsonValue()}};
    QPointer<CFeruloView> target(view);
    view->engine()->RunProgramScript(PageMarkupCall(args), [target, done](const QVariant& value) {
        const QJsonObject answer = Answer(value);
        const bool hit = answer.value(QStringLiteral("hit")).toBool();
        if (target) {
            search::SearchPosition& stored = target->searchState().position;
            if (hit) {
                const int document = answer.value(QStringLiteral("doc")).toInt();
                stored.frameIndex = document < 0 ? 0 : document;
                stored.bookmark =
                    Bookmark(document, answer.value(QStringLiteral("start")).toInt()).toStdString();
            } else {
                stored = {};
            }
        }
        if (done)
            done(hit);
    });
}

void ShowComments(CFeruloView* view, const QString& style, const QString& id,
                  std::function<void(int)> done) {
    view->engine()->Stop();
    search::PageSearchState& state = view->searchState();
    state.markerStyle = style.toStdString();
    state.markerId = id.toStdString();
    const QJsonObject args{{"op", "comments"}, {"style", style}, {"id", id}};
    view->engine()->RunProgramScript(PageMarkupCall(args), [done](const QVariant& value) {
        const QJsonObject answer = Answer(value);
        const int result = answer.value(QStringLiteral("count")).toInt(-1);
        if (done)
            done(result < 0 ? -1 : 0);
    });
}

}  // namespace ferulo::ui

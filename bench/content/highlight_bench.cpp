// Marking every hit of a word with 5,000 hits on a large page, against the engine's own find in
// page counting the same hits. Each run starts from a freshly loaded page; the two alternate.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_stats.h"
#include "core/app/app_settings.h"
#include "core/search/page_search.h"
#include "core/tab/popup_rules.h"
#include "support/engine_test_env.h"
#include "support/http_server.h"
#include "ui/search/page_markup.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"

namespace {
using ferulo::bench::Median;

constexpr int kHits = 5000;
constexpr int kRuns = 5;

QByteArray LargePage() {
    QByteArray html = "<html><head><title>large</title></head><body>";
    for (int i = 0; i < kHits; ++i) {
        html += "<p>Paragraph " + QByteArray::number(i) +
                ": some words <b>around</b> the keyword appear here, and the <i>rest</i> of the "
                "line is plain text to search through.</p>\n";
    }
    return html + "</body></html>";
}

// Runs `start` and waits until it calls the finish it is given; milliseconds taken.
double Timed(const std::function<void(std::function<void()>)>& start) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return clock.nsecsElapsed() / 1e6;
}

void Load(ferulo::ui::CFeruloView& view, const QUrl& url) {
    QEventLoop loop;
    auto connection = QObject::connect(view.engine(), &ferulo::ui::BrowserEngine::documentComplete,
                                       &loop, &QEventLoop::quit);
    view.navigate(url.toString());
    loop.exec();
    QObject::disconnect(connection);
}
}  // namespace

int main(int argc, char** argv) {
    ferulo::test::PrepareEngineProcess();
    QApplication app(argc, argv);
    ferulo::test::EngineProfileScope profile;
    ferulo::test::HttpServer server;
    if (!server.start())
        return 1;
    server.route("/large", LargePage());

    ferulo::app::AppSettings settings;
    ferulo::tab::PopupRules rules;
    ferulo::ui::TabEnvironment environment{settings, rules, QString()};
    QWidget window;
    window.resize(1024, 768);
    auto* view = new ferulo::ui::CFeruloView(environment, nullptr, &window);
    view->resize(window.size());
    window.show();

    std::vector<double> highlight, find;
    int marked = 0, counted = 0;
    for (int run = 0; run <= kRuns; ++run) {
        Load(*view, server.url("/large"));
        const double h = Timed([&](std::function<void()> finish) {
            ferulo::ui::HighlightAll(
                view, "keyword", 0, QString::fromUtf8(ferulo::search::kSearchMarkerStyle.data()),
                QString::fromUtf8(ferulo::search::kSearchMarkerId.data()), [&, finish](int n) {
                    marked = n;
                    finish();
                });
        });
        Load(*view, server.url("/large"));
        const double f = Timed([&](std::function<void()> finish) {
            view->engine()->FindText("keyword", [&, finish](int n) {
                counted = n;
                finish();
            });
        });
        if (run == 0)
            continue;  // warm-up
        highlight.push_back(h);
        find.push_back(f);
    }
    std::printf("highlight: %d hits, median %.1f ms over %d runs\n", marked, Median(highlight),
                kRuns);
    std::printf("engine find: %d hits, median %.1f ms over %d runs\n", counted, Median(find),
                kRuns);
    std::printf("ratio highlight/find: %.2f\n", Median(highlight) / Median(find));
    return 0;
}

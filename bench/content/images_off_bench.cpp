// A page of 40 images loaded with images on and with images off, alternately, each load with
// fresh addresses so that no run takes from the cache. Prints the medians and their ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_stats.h"
#include "support/engine_test_env.h"
#include "support/http_server.h"
#include "ui/tab/browser_engine.h"

namespace {
using ferulo::bench::Median;

constexpr int kImages = 40;
constexpr int kRuns = 5;

QByteArray PageHtml(int run) {
    QByteArray html = "<html><head><title>images</title></head><body>";
    for (int i = 0; i < kImages; ++i)
        html += "<img src='/img" + QByteArray::number(i) + ".png?run=" + QByteArray::number(run) +
                "' width=64 height=64>";
    return html + "</body></html>";
}

double LoadMs(ferulo::ui::BrowserEngine& engine, const QUrl& url) {
    QEventLoop loop;
    QObject::connect(&engine, &ferulo::ui::BrowserEngine::documentComplete, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    engine.Navigate2(url.toString());
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    ferulo::test::PrepareEngineProcess();
    QApplication app(argc, argv);
    ferulo::test::EngineProfileScope profile;
    ferulo::test::HttpServer server;
    if (!server.start())
        return 1;
    // Images of different sizes, 2 to 80 KiB.
    for (int i = 0; i < kImages; ++i) {
        const QByteArray body((2 + (i * 37) % 79) * 1024, 'x');
        server.route("/img" + QByteArray::number(i) + ".png", {200, "image/png", body, {}});
    }
    for (int run = 0; run <= 2 * kRuns + 1; ++run)
        server.route("/page" + QByteArray::number(run), PageHtml(run));

    QWidget window;
    window.resize(1024, 768);
    ferulo::ui::BrowserEngine engine(&window);
    engine.widget()->resize(window.size());
    window.show();

    std::vector<double> on, off;
    for (int run = 0; run <= 2 * kRuns + 1; ++run) {
        const bool imagesOn = run % 2 == 0;
        engine.SetDownloadControl(imagesOn ? 0x70 : 0x60);
        const double ms = LoadMs(engine, server.url("/page" + QString::number(run)));
        if (run < 2)
            continue;  // one untimed warm-up load each
        (imagesOn ? on : off).push_back(ms);
    }
    std::printf("images on:  median %.1f ms over %d loads\n", Median(on), kRuns);
    std::printf("images off: median %.1f ms over %d loads\n", Median(off), kRuns);
    std::printf("ratio off/on: %.2f\n", Median(off) / Median(on));
    return 0;
}

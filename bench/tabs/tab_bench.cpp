// How the cost of opening and closing a tab grows with the number of tabs, in Ferulo's own main
// window with the real engine.
//
//   tab_bench
//
// Opens blank tabs one after another up to 50, each timed from the call until its page has
// finished loading, then closes them one by one, each timed until the tab is gone. The whole
// cycle runs three times. The figures are ratios between the ten opens (closes) with the most
// tabs and the ten with the fewest; the display comes from the caller.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "bench/bench_stats.h"
#include "core/app/app_settings.h"
#include "ui/app/main_window_root.h"
#include "ui/app/rendering.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace {
using ferulo::bench::Median;

using ferulo::ui::CChildFrame;
using ferulo::ui::CFeruloView;
using ferulo::ui::CMainFrame;

constexpr int kTabs = 50;
constexpr int kWindow = 10;  // opens (closes) per median
constexpr int kCycles = 3;
constexpr int kLoadTimeoutMs = 30000;
constexpr int kCloseTimeoutMs = 10000;
constexpr int kShowTimeoutMs = 10000;

struct CycleTimes {
    std::vector<double> opens;   // ms, the n-th open made the n-th tab
    std::vector<double> closes;  // ms, the first close began with kTabs tabs
};

double MedianOf(const std::vector<double>& values, size_t first, size_t count) {
    return Median(std::vector<double>(values.begin() + first, values.begin() + first + count));
}

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

double Milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

bool WaitForExposed(QWidget& widget) {
    QElapsedTimer timer;
    timer.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed())) {
        if (timer.elapsed() > kShowTimeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Milliseconds from the call until the new tab's page has loaded; negative on failure.
double TimeOpen(CMainFrame& frame) {
    QElapsedTimer timer;
    timer.start();
    CChildFrame* tab = frame.tabHost()->OpenUrlInNewTab(QStringLiteral("about:blank"), 0);
    if (!tab || !tab->view())
        return -1;
    // Loading always finishes after the call has returned: the page lives in another process.
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(tab->view(), &CFeruloView::loadingFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded ? Milliseconds(timer) : -1;
}

// Milliseconds from close() until the tab has left the tab list and been deleted, with the
// window's updates that the close queued; negative on failure.
double TimeClose(CMainFrame& frame, CChildFrame* tab) {
    const qsizetype before = frame.tabHost()->tabs().size();
    QPointer<CChildFrame> watched(tab);
    QElapsedTimer timer;
    timer.start();
    tab->close();
    while (watched || frame.tabHost()->tabs().size() >= before) {
        if (timer.elapsed() > kCloseTimeoutMs)
            return -1;
        // Runs outside any event loop, so the deletion the close asked for must be sent.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return Milliseconds(timer);
}

bool RunCycle(CMainFrame& frame, CycleTimes& times) {
    for (int i = 0; i < kTabs; ++i) {
        const double ms = TimeOpen(frame);
        if (ms < 0) {
            std::fprintf(stderr, "tab %d did not finish loading\n", i + 1);
            return false;
        }
        times.opens.push_back(ms);
    }
    // The active tab goes each time, as when the user closes tab after tab.
    while (!frame.tabHost()->tabs().isEmpty()) {
        CChildFrame* tab = frame.tabHost()->activeTab() ? frame.tabHost()->activeTab()
                                                        : frame.tabHost()->tabs().first();
        const double ms = TimeClose(frame, tab);
        if (ms < 0) {
            std::fprintf(stderr, "a tab did not close (%lld left)\n",
                         static_cast<long long>(frame.tabHost()->tabs().size()));
            return false;
        }
        times.closes.push_back(ms);
    }
    return true;
}

struct Figures {
    double openFew, openMany, closeMany, closeFew;
};

Figures FiguresOf(const CycleTimes& times) {
    return {MedianOf(times.opens, 0, kWindow), MedianOf(times.opens, kTabs - kWindow, kWindow),
            MedianOf(times.closes, 0, kWindow), MedianOf(times.closes, kTabs - kWindow, kWindow)};
}

void Report(const std::vector<Figures>& cycles) {
    std::vector<double> openFew, openMany, closeMany, closeFew;
    for (size_t i = 0; i < cycles.size(); ++i) {
        const Figures& f = cycles[i];
        std::printf(
            "cycle %zu: open tabs 1-%d %.2f ms, tabs %d-%d %.2f ms; "
            "close with %d-%d tabs %.2f ms, with %d-1 tabs %.2f ms\n",
            i + 1, kWindow, f.openFew, kTabs - kWindow + 1, kTabs, f.openMany, kTabs,
            kTabs - kWindow + 1, f.closeMany, kWindow, f.closeFew);
        openFew.push_back(f.openFew);
        openMany.push_back(f.openMany);
        closeMany.push_back(f.closeMany);
        closeFew.push_back(f.closeFew);
    }
    std::printf("medians over %zu cycles, time per tab:\n", cycles.size());
    std::printf("open tabs 1-%d: %.2f ms\n", kWindow, Median(openFew));
    std::printf("open tabs %d-%d: %.2f ms\n", kTabs - kWindow + 1, kTabs, Median(openMany));
    std::printf("open ratio %d/%d: %.2f\n", kTabs, kWindow, Median(openMany) / Median(openFew));
    std::printf("close with %d-%d tabs: %.2f ms\n", kTabs, kTabs - kWindow + 1, Median(closeMany));
    std::printf("close with %d-1 tabs: %.2f ms\n", kWindow, Median(closeFew));
    std::printf("close ratio %d/%d: %.2f\n", kTabs, kWindow, Median(closeMany) / Median(closeFew));
}
}  // namespace

int main(int argc, char** argv) {
    // Quiet as the program itself is; FERULO_DEBUG shows the engine's messages.
    if (qEnvironmentVariableIsEmpty("FERULO_DEBUG")) {
        qInstallMessageHandler(DropMessages);
        qputenv("QT_LOGGING_RULES", "*=false");
    }
    // Made before the application so that they go after it: the engine writes into its folder
    // until it has shut down.
    QTemporaryDir engineDir;
    QTemporaryDir profileDir;
    if (!engineDir.isValid() || !profileDir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    ferulo::ui::EngineProfile::PrepareProcess(ferulo::ui::PreferSoftwareRendering());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ferulo::ui::EngineProfile::Init(engineDir.path());

    std::vector<Figures> cycles;
    bool ok = true;
    {
        ferulo::app::AppSettings settings;
        std::unique_ptr<CMainFrame> window(ferulo::ui::MakeMainWindow(settings, profileDir.path()));
        CMainFrame& frame = *window;
        frame.resize(1280, 800);
        frame.show();
        ok = WaitForExposed(frame);
        if (!ok)
            std::fprintf(stderr, "the window was never shown\n");
        for (int cycle = 0; ok && cycle < kCycles; ++cycle) {
            CycleTimes times;
            ok = RunCycle(frame, times);
            if (ok)
                cycles.push_back(FiguresOf(times));
        }
    }
    // Pages hold on to the profile: it goes after the window and its tabs.
    ferulo::ui::EngineProfile::Shutdown();
    if (!ok)
        return 1;
    Report(cycles);
    return 0;
}

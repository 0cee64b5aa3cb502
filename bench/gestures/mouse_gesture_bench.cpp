// One right-drag of 200 moves, from press to release: down, right, then up, so that strokes add
// arrows, repeat them and fall under the threshold.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tab/mouse_gesture.h"

namespace {

using ferulo::tab::GestureRecognizer;
using ferulo::tab::GestureSettings;
using ferulo::tab::MouseEventKind;
using ferulo::tab::MouseInput;

std::vector<MouseInput> MakeStroke(int moves) {
    std::vector<MouseInput> events;
    double x = 400, y = 300;
    events.push_back({MouseEventKind::RightDown, false, true, x, y, 0});
    for (int i = 0; i < moves; ++i) {
        const int leg = i * 3 / moves;
        x += leg == 1 ? 7.5 : 0.4;
        y += leg == 0 ? 6.5 : leg == 2 ? -6.5 : 0.3;
        events.push_back({MouseEventKind::Move, false, true, x, y, int64_t{8} * i});
    }
    events.push_back({MouseEventKind::RightUp, false, false, x, y, int64_t{8} * moves});
    return events;
}

void BM_RecogniseStroke(benchmark::State& state) {
    const std::vector<MouseInput> stroke = MakeStroke(static_cast<int>(state.range(0)));
    GestureSettings settings;
    settings.enabled = true;
    GestureRecognizer recognizer(settings);
    for (auto _ : state)
        for (const MouseInput& event : stroke)
            benchmark::DoNotOptimize(recognizer.feed(event));
}
BENCHMARK(BM_RecogniseStroke)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

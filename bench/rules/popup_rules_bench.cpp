// Matching one page title or URL against a large rule list, none of which matches: the case that
// runs through every rule.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/tab/popup_rules.h"

namespace {

using ferulo::tab::PopupRule;
using ferulo::tab::PopupRules;

// Mostly wildcard rules, as people write them, with one plain rule in ten.
PopupRules MakeRules(int count) {
    std::vector<PopupRule> rules;
    rules.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i % 10 == 9)
            rules.push_back(PopupRule{1, 1, "お知らせ" + n, "http://ads" + n + ".example.net/"});
        else
            rules.push_back(PopupRule{1, 1, "*広告" + n + "*", "*ads" + n + ".example.net*"});
    }
    PopupRules list;
    list.assign(std::move(rules));
    return list;
}

const std::string kTitle =
    "今日のニュース：新しい駅ビルが開業、週末は混雑の見込み - Example News Japan";
const std::string kUrl = "http://news.example.com/articles/2024/03/05/station-building.html";

void BM_MatchTitle(benchmark::State& state) {
    const PopupRules rules = MakeRules(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.matchesTitle(kTitle));
}
BENCHMARK(BM_MatchTitle)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MatchUrl(benchmark::State& state) {
    const PopupRules rules = MakeRules(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.matchesUrl(kUrl));
}
BENCHMARK(BM_MatchUrl)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

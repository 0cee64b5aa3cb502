// "bookmark.htm" for a Favorites folder of 10,000 shortcuts in 500 folders, against the floor: a
// plain walk that lists the same folders and opens and reads every file. Both run on the same
// tree, made once in a temporary folder; the figure is the ratio of their medians.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/panes/favorites_pages.h"

namespace {

namespace fs = std::filesystem;
using ferulo::panes::MakeBookmarkPage;
using ferulo::panes::PageRun;

constexpr int kTopFolders = 25;
constexpr int kSubfoldersEach = 19;  // 25 * (1 + 19) = 500 folders
constexpr int kShortcutsEach = 20;   // 500 * 20 = 10,000 shortcuts

std::string g_root;

// As Internet Explorer writes them, with a code page 932 name in the URL now and then.
std::string ShortcutText(int folder, int i) {
    const std::string url = "http://www" + std::to_string(folder % 7) + ".example.co.jp/news/" +
                            std::to_string(folder) + "/article" + std::to_string(i) +
                            (i % 5 == 0 ? "/\x93\xFA\x96\x7B.html" : ".html?ref=fav&id=42");
    return "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url +
           "\r\nIDList=\r\nIconFile=http://www.example.co.jp/favicon.ico\r\nIconIndex=1\r\n"
           "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n";
}

void FillFolder(const std::string& folder, int number) {
    fs::create_directories(folder);
    for (int i = 0; i < kShortcutsEach; ++i) {
        const std::string name = (i % 3 == 0   ? "ニュース記事 "
                                  : i % 3 == 1 ? "Blog "
                                               : "tech_") +
                                 std::to_string(i) + ".url";
        std::ofstream(folder + "/" + name, std::ios::binary) << ShortcutText(number, i);
    }
}

void MakeTree() {
    char pattern[] = "/tmp/ferulo-favbench-XXXXXX";
    g_root = ::mkdtemp(pattern);
    int number = 0;
    for (int top = 0; top < kTopFolders; ++top) {
        const std::string topFolder = g_root + "/分類 " + std::to_string(top);
        FillFolder(topFolder, number++);
        for (int sub = 0; sub < kSubfoldersEach; ++sub)
            FillFolder(topFolder + "/Sub" + std::to_string(sub), number++);
    }
}

// The floor: every folder listed, every file opened and read to its end.
std::size_t PlainWalk(const std::string& folder) {
    std::size_t bytes = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR) {
            bytes += PlainWalk(path);
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes += static_cast<std::size_t>(n);
        ::close(fd);
    }
    ::closedir(dir);
    return bytes;
}

void BM_PlainWalk(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainWalk(g_root));
}

void BM_BookmarkPage(benchmark::State& state) {
    for (auto _ : state) {
        PageRun run = MakeBookmarkPage(g_root);
        benchmark::DoNotOptimize(run.bytes.data());
    }
}

// With the page file replaced as the program does it.
void BM_BookmarkPageWritten(benchmark::State& state) {
    const std::string page = g_root + "/../" + fs::path(g_root).filename().string() + ".htm";
    for (auto _ : state)
        ferulo::panes::WritePage(page, MakeBookmarkPage(g_root).bytes);
    fs::remove(page);
}

// Keeps the median of each benchmark's repetitions for the ratio printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_BookmarkPage)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_BookmarkPageWritten)->Unit(benchmark::kMillisecond)->Repetitions(7);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MakeTree();
    std::printf("tree: %d folders, %d shortcuts, page %zu bytes\n",
                kTopFolders * (1 + kSubfoldersEach),
                kTopFolders * (1 + kSubfoldersEach) * kShortcutsEach,
                MakeBookmarkPage(g_root).bytes.size());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double walk = reporter.medians["BM_PlainWalk"];
    if (walk > 0) {
        std::printf("ratio page/walk (medians): %.2f\n",
                    reporter.medians["BM_BookmarkPage"] / walk);
        std::printf("ratio written page/walk (medians): %.2f\n",
                    reporter.medians["BM_BookmarkPageWritten"] / walk);
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    benchmark::Shutdown();
    return 0;
}

// The Spots page with a million rows: appending as the Cluster page hands spots over, and
// sorting by each column. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <ctime>
#include <random>

#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"

namespace {

constexpr int kSpots = 1'000'000;
// A 1024-byte piece of cluster text holds about 13 spot lines.
constexpr int kSpotsPerPiece = 13;

const SpotList& MillionSpots() {
    static const SpotList spots = [] {
        SpotList list;
        // (the list grows in place)
        std::mt19937 random(5);
        const long long bands[] = {1830,  3510,  7010,  10110, 14020,
                                   18070, 21020, 24900, 28020, 50100};
        char line[96];
        for (int i = 0; i < kSpots; ++i) {
            const double freq = static_cast<double>(bands[random() % 10] + random() % 60) +
                                static_cast<double>(random() % 10) / 10.0;
            char call[16];
            std::snprintf(call, sizeof call, "%c%d%c%c%c", 'A' + static_cast<int>(random() % 26),
                          static_cast<int>(random() % 10), 'A' + static_cast<int>(random() % 26),
                          'A' + static_cast<int>(random() % 26),
                          'A' + static_cast<int>(random() % 26));
            std::snprintf(line, sizeof line, "DX de Q5AAA:%12.1f  %-13sCW                1200Z",
                          freq, call);
            list.push_back(DxSpot::FromLine(line));
        }
        return list;
    }();
    return spots;
}

qint64 ThreadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// What the table (rows and view) keeps per row, beyond the SpotList itself. Runs first, on a
// fresh heap.
void BM_TableMemoryPerRow(benchmark::State& state) {
    const SpotList& all = MillionSpots();
    for (auto _ : state) {
        CPageTable page;
        page.resize(480, 600);
        page.show();
        page.EnsureCreated();
        QCoreApplication::processEvents();
        const long before = ResidentKilobytes();
        page.SpotsAppended(all);
        QCoreApplication::processEvents();
        state.counters["bytes_per_row"] =
            static_cast<double>(ResidentKilobytes() - before) * 1024.0 / kSpots;
    }
}
BENCHMARK(BM_TableMemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// Appends in pieces without returning to the event loop, as a log replay does; the view
// catches up once at the end.
void BM_AppendMillionRowsReplay(benchmark::State& state) {
    const SpotList& all = MillionSpots();
    for (auto _ : state) {
        state.PauseTiming();
        CPageTable page;
        page.resize(480, 600);
        page.show();
        page.EnsureCreated();
        QCoreApplication::processEvents();
        SpotList spots;
        // (the list grows in place)
        state.ResumeTiming();
        for (std::size_t i = 0; i < all.size(); i += kSpotsPerPiece) {
            const std::size_t end = std::min(all.size(), i + kSpotsPerPiece);
            for (std::size_t k = i; k < end; ++k) spots.push_back(all[k]);
            page.SpotsAppended(spots);
        }
        QCoreApplication::processEvents();
        state.counters["rows"] = page.Model()->DataRowCount();
    }
    state.counters["time_per_row"] = benchmark::Counter(
        static_cast<double>(kSpots),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AppendMillionRowsReplay)->Unit(benchmark::kMillisecond)->Iterations(2);

// Live traffic: the event loop (and so the view) runs between pieces. Measured on 100,000
// spots added to a table that already holds the first argument's count; the second argument
// 0 leaves the page uncreated, so that the table model runs without a view.
void BM_AppendLiveOnFullTable(benchmark::State& state) {
    const SpotList& all = MillionSpots();
    for (auto _ : state) {
        state.PauseTiming();
        CPageTable page;
        page.resize(480, 600);
        if (state.range(1)) {
            page.show();
            page.EnsureCreated();
        }
        SpotList spots(all.begin(), all.begin() + static_cast<long>(state.range(0)));
        page.SpotsAppended(spots);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        qint64 inAppend = 0, inEvents = 0;
        for (std::size_t i = static_cast<std::size_t>(state.range(0));
             i < static_cast<std::size_t>(state.range(0)) + 100000; i += kSpotsPerPiece) {
            const std::size_t end = std::min(all.size(), i + kSpotsPerPiece);
            for (std::size_t k = i; k < end; ++k) spots.push_back(all[k]);
            const qint64 start = ThreadCpuNanoseconds();
            page.SpotsAppended(spots);
            inAppend += ThreadCpuNanoseconds() - start;
            clock.start();
            QCoreApplication::processEvents();
            inEvents += clock.nsecsElapsed();
        }
        state.counters["append_cpu_us_per_piece"] =
            static_cast<double>(inAppend) / 1000.0 / (100'000.0 / kSpotsPerPiece);
        state.counters["events_us_per_piece"] =
            static_cast<double>(inEvents) / 1000.0 / (100'000.0 / kSpotsPerPiece);
    }
    state.counters["pieces"] = 100'000.0 / kSpotsPerPiece;
}
BENCHMARK(BM_AppendLiveOnFullTable)
    ->Args({100000, 1})
    ->Args({900000, 1})
    ->Args({100000, 0})
    ->Args({900000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A node's listing (sh/dx) whose spots go in before the newest live ones: the table takes the
// spots after them again and folds every row anew. Measured on tables of the argument's count
// of spots (500,000 is the list's default length limit), the view shown.
void BM_ListingAmongLiveSpots(benchmark::State& state) {
    const SpotList& all = MillionSpots();
    const auto count = static_cast<std::size_t>(state.range(0));
    CPageTable page;
    page.resize(480, 600);
    page.show();
    page.EnsureCreated();
    SpotList spots(all.begin(), all.begin() + static_cast<long>(count));
    page.SpotsAppended(spots);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Thirty listed spots went in before the last twenty live ones.
        page.SpotsReordered(spots, count - 50);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = page.Model()->DataRowCount();
}
BENCHMARK(BM_ListingAmongLiveSpots)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SortMillionRows(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    CPageTable page;
    page.resize(480, 600);
    page.show();
    page.EnsureCreated();
    page.SpotsAppended(MillionSpots());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Each header tap flips the direction, so every round really reorders the rows.
        page.Model()->SortByHeaderTap(column);
        QCoreApplication::processEvents();
    }
    state.SetLabel(column == 0 ? "DX (text)" : "KHz (numeric)");
}
BENCHMARK(BM_SortMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Terminal view: spot lines per second appended in 1024-byte pieces (as the socket hands
// them over) up to a million lines, the resident memory per line at the end, and how long a
// search and a jump-and-repaint take in the full log.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "cluster/TerminalView.h"
#include "platform/ProgramFolder.h"
#include "termview/TessaryApi.h"

namespace {

// The size of each piece handed to AppendToTerminal.
constexpr std::size_t kPiece = 1024;

// Counts the view's paints and the time they take.
class PaintMeter : public QObject {
public:
    int paints = 0;
    qint64 nanoseconds = 0;

protected:
    // Returns false so each Paint event still reaches the view; it is counted and the timer is
    // restarted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            started_.start();
        }
        return false;
    }

public:
    QElapsedTimer started_;
};

// The second field of /proc/self/statm is the resident size in pages, so it is multiplied by the
// page size.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A spot line of the usual 80 bytes or so, different each time.
void AppendSpotLine(std::string& out, long n) {
    char line[128];
    std::snprintf(
        line, sizeof line,
        "DX de K%dABC:     %5ld.%ld  JA%ldXYZ       CQ tnx QSO 599           %02ld%02ldZ\r\n",
        static_cast<int>(n % 10), 1800 + n % 28000, n % 10, n % 10, (n / 60) % 24, n % 60);
    out += line;
}

// `paintEvery`: pieces between two passes of the event loop (0: never, the view not shown).
void AppendSpots(benchmark::State& state, long lines, int paintEvery) {
    // Each iteration builds a new parent and view, so no text carries over between runs.
    for (auto _ : state) {
        QWidget parent;
        parent.resize(480, 640);
        TerminalView terminal;
        // Without the loaded library there is no view to measure, so the whole benchmark is
        // skipped.
        if (!terminal.Load(&parent)) {
            state.SkipWithError("libTessary.so not found");
            return;
        }
        terminal.SetupTerminal({});
        terminal.View()->setGeometry(1, 2, 478, 600);
        // With paintEvery 0 the parent is never shown, which measures appending without any
        // painting.
        if (paintEvery > 0) parent.show();
        QApplication::processEvents();

        PaintMeter meter;
        terminal.View()->installEventFilter(&meter);
        // A scroll area paints in its viewport, so the meter is installed there as well as on the
        // view itself.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(terminal.View())) {
            area->viewport()->installEventFilter(&meter);
        }
        qint64 appendNs = 0;
        QElapsedTimer appendClock;
        double before = ResidentBytes();
        QElapsedTimer clock;
        clock.start();
        std::string pending;
        long made = 0;
        long pieces = 0;
        // Pending is refilled with whole lines until it reaches kPiece, and exactly kPiece bytes
        // are handed over, so pieces usually split a line in the middle; the last piece takes the
        // remainder.
        while (made < lines || !pending.empty()) {
            while (pending.size() < kPiece && made < lines) AppendSpotLine(pending, made++);
            std::size_t take = std::min(kPiece, pending.size());
            appendClock.start();
            terminal.AppendToTerminal(std::string_view(pending).substr(0, take));
            // Only the AppendToTerminal calls are summed here; generating the lines and the
            // event-loop passes are left out.
            appendNs += appendClock.nsecsElapsed();
            pending.erase(0, take);
            // One event-loop pass after every paintEvery pieces lets queued paints run during the
            // append.
            if (paintEvery > 0 && ++pieces % paintEvery == 0) QApplication::processEvents();
        }
        terminal.RestartScrollTimer(0);
        QApplication::processEvents();
        // The timed span covers line generation, every append, the event-loop passes and the final
        // processEvents.
        double seconds = clock.nsecsElapsed() / 1e9;
        double after = ResidentBytes();

        clock.restart();
        // A text that is not there: the search reads the whole log.
        terminal.FindInLog("VP8NOTHERE", false);
        double findMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        // Jumps to the middle line of the log, then forces a synchronous repaint so the time
        // includes drawing.
        terminal.Send(tessary::SCI_GOTOLINE, static_cast<std::uintptr_t>(lines / 2));
        terminal.View()->repaint();
        QApplication::processEvents();
        double jumpMs = clock.nsecsElapsed() / 1e6;

        // Manual time: the reported time is the append span only, not the search or the jump.
        state.SetIterationTime(seconds);
        state.counters["lines_per_s"] = static_cast<double>(lines) / seconds;
        state.counters["MB_per_s"] = static_cast<double>(terminal.TextLength()) / seconds / 1e6;
        state.counters["bytes_per_line"] = static_cast<double>(terminal.TextLength()) / lines;
        // The growth in resident memory across the append, divided by the number of lines.
        state.counters["rss_per_line"] = (after - before) / static_cast<double>(lines);
        state.counters["find_all_ms"] = findMs;
        state.counters["jump_paint_ms"] = jumpMs;
        state.counters["append_s"] = appendNs / 1e9;
        state.counters["paints"] = meter.paints;
    }
}

void BM_AppendShown(benchmark::State& state) {
    AppendSpots(state, state.range(0), static_cast<int>(state.range(1)));
}
// A single iteration each, since one run appends up to a million lines.
BENCHMARK(BM_AppendShown)
    ->ArgNames({"lines", "paint_every"})
    ->Args({100000, 1})
    ->Args({1000000, 16})
    ->Args({1000000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_RepaintStatic(benchmark::State& state) {
    QWidget parent;
    parent.resize(480, 640);
    TerminalView terminal;
    terminal.Load(&parent);
    terminal.SetupTerminal({});
    terminal.View()->setGeometry(1, 2, 478, 600);
    parent.show();
    std::string text;
    for (long i = 0; i < state.range(0); ++i) AppendSpotLine(text, i);
    terminal.AppendToTerminal(text);
    QApplication::processEvents();
    auto* viewport = qobject_cast<QAbstractScrollArea*>(terminal.View())->viewport();
    for (auto _ : state) {
        // With append set, each repaint follows a new short line, so the view has new text to draw
        // each time.
        if (state.range(1)) terminal.AppendToTerminal("x\r\n");
        viewport->repaint();
    }
}
BENCHMARK(BM_RepaintStatic)
    ->ArgNames({"lines", "append"})
    ->Args({10000, 0})
    ->Args({200000, 0})
    ->Args({10000, 1})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond);
}  // namespace

// Falls back to the offscreen platform unless one is set. The program folder comes from
// ORVALE_BIN_DIR if set, otherwise from the folder fixed at build time.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QString bin = qEnvironmentVariable("ORVALE_BIN_DIR");
    platform::SetProgramFolder(bin.isEmpty() ? QStringLiteral(ORVALE_BENCH_BIN_DIR) : bin);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

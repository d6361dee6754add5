// The shipped program under a spot flood, measured the way a user runs it: the main window
// with its five pages as "Orvale --connect" builds it (shown, offscreen), default settings,
// the real socket, and a loopback node that sends realistic spot lines as fast as the
// client takes them. Each measurement runs in a fresh client process (this program started
// again with --client), so that its CPU time and resident memory are the client's alone;
// this process is the node.
//
// Reported per flood size: CPU microseconds per spot and spots per CPU second (the client's
// process CPU time from the first byte to the last spot handled), resident bytes per spot
// kept (growth of the client's resident memory over the spots in its spot list), and the
// event loop's longest stall during the flood; with the operator's log (100,000 QSOs, read
// before the flood starts) set against the same flood without one. With a band map open, also
// how often the map repainted per second of the flood and how many spots it showed at the end.
// The replay of a saved log of the same kind is set against a plain read-and-split of the same
// file (CPU time of each), and against reading it line by line into strings.
//
// Two hostile cases besides: 100 MB of text without a single line end (the terminal and the
// lists must stay within their bounds, the window must keep turning), and bursts of spots of
// a watched call with the custom alert on (each alert plays in the background, once a burst).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchClient.h"
#include "FloodText.h"
#include "LogText.h"
#include "app/CCePropertySheet.h"
#include "bandmap/BandMapView.h"
#include "bandmap/BandMapWindow.h"
#include "bandmap/BandMapWindows.h"
#include "cluster/CPageTelnet.h"
#include "logbook/LogBook.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

using platform::PageId;

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

qint64 ThreadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// --- The client (a fresh process per measurement) -----------------------------------------

// With ORVALE_BENCH_PERF_FIFO naming the control FIFO of "perf record --control=fifo:... -D -1",
// the profile covers the flood alone (not the start-up or the node).
void TellProfiler(const char* command) {
    const char* fifo = std::getenv("ORVALE_BENCH_PERF_FIFO");
    if (!fifo || !*fifo) return;
    if (FILE* f = std::fopen(fifo, "w")) {
        std::fprintf(f, "%s\n", command);
        std::fclose(f);
    }
}

// The event loop's longest stall: a fine timer notes the longest time between two of its
// ticks beyond its period.
class StallMeter : public QObject {
public:
    static constexpr int kPeriodMs = 5;
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kPeriodMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = -1;
        longest_ = 0;
        timer_.start();
    }
    double LongestStallMs() const {
        return std::max(0.0, static_cast<double>(longest_) / 1e6 - kPeriodMs);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longest_ = 0;
};

// Notes the event that took longest to handle (outermost only), to tell what a stall was.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        // The receiver may be gone once its event is handled (a deferred delete).
        const char* className = receiver->metaObject()->className();
        const int type = static_cast<int>(event->type());
        QElapsedTimer t;
        t.start();
        const qint64 cpuBefore = ThreadCpuNanoseconds();
        const bool r = QApplication::notify(receiver, event);
        --depth_;
        const qint64 ns = t.nsecsElapsed();
        const qint64 cpu = ThreadCpuNanoseconds() - cpuBefore;
        if (cpu > longestCpu) {
            longestCpu = cpu;
            whatCpu = std::string(className) + " event " + std::to_string(type);
        }
        if (ns > longest) {
            longest = ns;
            what = std::string(className) + " event " + std::to_string(type);
        }
        return r;
    }
    qint64 longest = 0;
    qint64 longestCpu = 0;  // the CPU time of the costliest event
    std::string what;
    std::string whatCpu;

private:
    int depth_ = 0;
};

// The program folder of a user who installed Orvale: the shipped data files, the terminal
// library, and one cluster named FLOOD on the node's port.
struct UserSetup {
    QTemporaryDir home;
    QTemporaryDir folder;
    explicit UserSetup(unsigned port) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString bin = QCoreApplication::applicationDirPath();
        QDir().mkpath(folder.path() + "/url");
        for (const QString& name : QDir(bin + "/url").entryList(QDir::Files))
            QFile::copy(bin + "/url/" + name, folder.path() + "/url/" + name);
        QFile::link(bin + "/libTessary.so", folder.path() + "/libTessary.so");
        QFile list(folder.path() + "/url/clusters.txt");
        list.open(QIODevice::WriteOnly | QIODevice::Truncate);
        list.write(
            QStringLiteral("FLOOD          127.0.0.1                %1\n").arg(port).toLatin1());
        list.close();
        platform::SetProgramFolder(folder.path());
    }
};

// The window as the program builds it, shown, with the late pages made (3 s after start).
struct MainWindow {
    CCePropertySheet sheet;
    CPageTelnet* cluster = nullptr;
    MainWindow() {
        sheet.AddStandardPages();
        sheet.show();
        cluster = static_cast<CPageTelnet*>(sheet.Page(PageId::Cluster));
        cluster->EnsureCreated();
        PumpUntil(
            [this] {
                return sheet.Page(PageId::Spots)->IsCreated() &&
                       sheet.Page(PageId::Summit)->IsCreated();
            },
            10000);
        Pump(200);
    }
    std::size_t TableRows() const {
        auto* table = static_cast<CPageTable*>(sheet.Page(PageId::Spots));
        return static_cast<std::size_t>(table->Model()->rowCount());
    }
};

// The terminal's text in bytes and its longest line (line end not counted).
std::pair<double, double> TerminalShape(const TerminalView& terminal) {
    const std::string text = terminal.Text();
    std::size_t longest = 0, start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return {static_cast<double>(text.size()), static_cast<double>(longest)};
}

// Prints the figures and ends the client at once: taking the window down is not measured.
[[noreturn]] void ReportAndExit(const std::map<std::string, double>& figures) {
    for (const auto& [name, value] : figures) std::printf("%s=%.6f\n", name.c_str(), value);
    std::fflush(stdout);
    _exit(0);
}

// Connects to the node, takes `bytes` of flood and reports. `fewColumns`: the Spots table
// shows DX and KHz only (the user hid the others), to set against the default of all.
// `withLog`: the operator's log of 100,000 QSOs is chosen, and read before the flood.
// `bandMap`: a "Band Map" window is open (as Ctrl+B opens it) during the flood.
[[noreturn]] void RunFloodClient(unsigned port, std::size_t bytes, bool fewColumns, bool withLog,
                                 bool bandMap) {
    UserSetup setup(port);
    if (withLog) {
        log_text::Generator generator;
        const QString path = setup.home.path() + QStringLiteral("/main.adi");
        std::ofstream(path.toStdString(), std::ios::binary) << generator.Log(100000);
        auto key = platform::RegistryKey::Create(kLogBookKey);
        key->WriteString(QStringLiteral("File1"), path);
    }
    if (fewColumns) {
        SpotTableSettings settings = ReadSpotTableSettings();
        settings.hiddenColumns =
            ((1u << SpotTableModel::kColumnCount) - 1) &
            ~((1u << SpotTableModel::kCallColumn) | (1u << SpotTableModel::kFrequencyColumn));
        WriteSpotTableSettings(settings);
    }
    MainWindow window;
    if (withLog &&
        !PumpUntil([&] { return window.sheet.Logs().Index() && !window.sheet.Logs().Busy(); },
                   60000))
        _exit(4);
    BandMapView* map = nullptr;
    if (bandMap) {
        window.sheet.OpenBandMap();
        map = window.sheet.BandMaps().Window(0)->View();
        Pump(200);
    }
    StallMeter stalls;
    const long residentBefore = ResidentBytes();
    window.cluster->ConnectTo(QStringLiteral("FLOOD"));
    if (!PumpUntil([&] { return window.cluster->IsConnected(); }, 10000)) _exit(3);

    // The node sends once told that the clocks run.
    TellProfiler("enable");
    const double cpuStart = ProcessCpuSeconds();
    const int paintsBefore = map ? map->PaintCount() : 0;
    QElapsedTimer wall;
    wall.start();
    stalls.Start();
    auto* app = dynamic_cast<TimingApplication*>(QCoreApplication::instance());
    app->longest = app->longestCpu = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.cluster->Feed().Stream().TrafficCount() >= bytes) loop.quit();
    });
    watch.start();
    loop.exec();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double mapPaints = map ? map->PaintCount() - paintsBefore : 0;
    TellProfiler("disable");
    const double stall = stalls.LongestStallMs();
    std::fprintf(stderr, "longest event: %.1f ms, %s; costliest: %.1f ms CPU, %s\n",
                 static_cast<double>(app->longest) / 1e6, app->what.c_str(),
                 static_cast<double>(app->longestCpu) / 1e6, app->whatCpu.c_str());
    Pump(300);  // the table and the view catch up as they would on screen
    const long residentAfter = ResidentBytes();
    const std::size_t spots = window.cluster->Feed().Stream().Spots().size();
    const auto [terminalBytes, longestLine] = TerminalShape(window.cluster->Terminal());
    ReportAndExit({{"cpu_s", cpu},
                   {"spots_kept", static_cast<double>(spots)},
                   {"table_rows", static_cast<double>(window.TableRows())},
                   {"terminal_lines", static_cast<double>(window.cluster->Terminal().LineCount())},
                   {"terminal_bytes", terminalBytes},
                   {"terminal_longest_line", longestLine},
                   {"resident_growth", static_cast<double>(residentAfter - residentBefore)},
                   {"longest_stall_ms", stall},
                   {"longest_event_cpu_ms", static_cast<double>(app->longestCpu) / 1e6},
                   {"map_repaints_per_s", mapPaints / std::max(seconds, 1e-9)},
                   {"map_spots", map ? static_cast<double>(map->Spots().size()) : 0.0}});
}

// Replays a saved log through "Open Log..." and reports.
[[noreturn]] void RunReplayClient(const QString& path) {
    UserSetup setup(1);
    MainWindow window;
    const long residentBefore = ResidentBytes();
    TellProfiler("enable");
    const double before = ProcessCpuSeconds();
    window.cluster->ReplayLater(path);
    window.cluster->ReplayLog();
    const double cpu = ProcessCpuSeconds() - before;
    TellProfiler("disable");
    Pump(300);
    ReportAndExit(
        {{"cpu_s", cpu},
         {"spots_kept", static_cast<double>(window.cluster->Feed().Stream().Spots().size())},
         {"table_rows", static_cast<double>(window.TableRows())},
         {"terminal_lines", static_cast<double>(window.cluster->Terminal().LineCount())},
         {"resident_growth", static_cast<double>(ResidentBytes() - residentBefore)}});
}

// Takes `bursts` bursts of watched spots with the custom alert on and reports the event
// loop's longest stall over all of them.
[[noreturn]] void RunBurstClient(unsigned port, int bursts, int perBurst) {
    UserSetup setup(port);
    auto alerts = platform::RegistryKey::Create(platform::kAlertsKey);
    alerts->WriteDword(QStringLiteral("EnableSound"), 1);
    alerts->WriteString(QStringLiteral("Content"), QStringLiteral("q1xyz"));
    MainWindow window;
    StallMeter stalls;
    window.cluster->ConnectTo(QStringLiteral("FLOOD"));
    if (!PumpUntil([&] { return window.cluster->IsConnected(); }, 10000)) _exit(3);
    stalls.Start();
    auto* app = dynamic_cast<TimingApplication*>(QCoreApplication::instance());
    app->longest = app->longestCpu = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    const std::size_t expected = static_cast<std::size_t>(bursts * perBurst);
    if (!PumpUntil([&] { return window.cluster->Feed().Stream().Spots().size() >= expected; },
                   60000))
        _exit(4);
    Pump(400);  // the last burst's alert starts and plays on
    const double stall = stalls.LongestStallMs();
    std::fprintf(stderr, "longest event: %.1f ms, %s\n", static_cast<double>(app->longest) / 1e6,
                 app->what.c_str());
    ReportAndExit(
        {{"longest_stall_ms", stall},
         {"longest_event_cpu_ms", static_cast<double>(app->longestCpu) / 1e6},
         {"spots_kept", static_cast<double>(window.cluster->Feed().Stream().Spots().size())}});
}

// --- The node (this process) ----------------------------------------------------------------

std::string self;

// Runs this program as a client with `args`.
struct Client : BenchClient {
    explicit Client(const std::vector<std::string>& args) : BenchClient(self, args) {}
};

void BM_FloodShippedProgram(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    // Band map runs: spot times of the last half hour, as a live node sends them (the map
    // shows only current spots), with and without the map on the same text.
    const bool bandMapRun = state.range(3) > 0;
    const QTime now = QDateTime::currentDateTimeUtc().time();
    flood::Generator generator(17, bandMapRun ? now.hour() * 60 + now.minute() : -1);
    if (!generator.Ready()) {
        state.SkipWithError("no callsign list (Debian package hamradio-files)");
        return;
    }
    const std::string text = generator.Lines(count);
    for (auto _ : state) {
        LoopbackServer node;
        Client client({"--client", "flood", std::to_string(node.Port()),
                       std::to_string(text.size()), std::to_string(state.range(1)),
                       std::to_string(state.range(2)), std::to_string(state.range(3) == 2)});
        const int peer = node.Accept(20000);
        if (peer < 0) {
            state.SkipWithError("the client did not connect");
            return;
        }
        if (!client.WaitUntilReady()) {
            state.SkipWithError("the client did not get ready");
            return;
        }
        LoopbackServer::SendAll(peer, text);
        auto f = client.Figures();
        LoopbackServer::Close(peer);
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        const double spots = static_cast<double>(count);
        state.counters["cpu_us_per_spot"] = f["cpu_s"] * 1e6 / spots;
        state.counters["spots_per_cpu_s"] = spots / f["cpu_s"];
        state.counters["bytes_per_spot_kept"] =
            f["resident_growth"] / std::max(1.0, f["spots_kept"]);
        state.counters["longest_stall_ms"] = f["longest_stall_ms"];
        // The same in CPU time: what the stall would be on an idle machine.
        state.counters["longest_event_cpu_ms"] = f["longest_event_cpu_ms"];
        state.counters["spots_kept"] = f["spots_kept"];
        state.counters["table_rows"] = f["table_rows"];
        state.counters["terminal_lines"] = f["terminal_lines"];
        if (state.range(3) == 2) {
            state.counters["map_repaints_per_s"] = f["map_repaints_per_s"];
            state.counters["map_spots"] = f["map_spots"];
        }
    }
}

// A node that has lost its line ends: realistic spot text, glued together, `megabytes` MB of
// it without a single CR, LF or BEL, as fast as the client takes it, default settings.
void BM_FloodWithoutLineEnds(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1000 * 1000;
    flood::Generator generator;
    if (!generator.Ready()) {
        state.SkipWithError("no callsign list (Debian package hamradio-files)");
        return;
    }
    std::string text = generator.Lines(bytes / 75 + 1);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    text.resize(bytes);
    for (auto _ : state) {
        LoopbackServer node;
        Client client(
            {"--client", "flood", std::to_string(node.Port()), std::to_string(text.size()), "0"});
        const int peer = node.Accept(20000);
        if (peer < 0 || !client.WaitUntilReady()) {
            state.SkipWithError("the client did not connect");
            return;
        }
        LoopbackServer::SendAll(peer, text);
        auto f = client.Figures();
        LoopbackServer::Close(peer);
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        state.counters["cpu_s_per_100_mb"] = f["cpu_s"] * 1e8 / static_cast<double>(bytes);
        state.counters["longest_stall_ms"] = f["longest_stall_ms"];
        state.counters["longest_event_cpu_ms"] = f["longest_event_cpu_ms"];
        state.counters["terminal_lines"] = f["terminal_lines"];
        state.counters["terminal_bytes"] = f["terminal_bytes"];
        state.counters["terminal_longest_line"] = f["terminal_longest_line"];
        state.counters["spots_kept"] = f["spots_kept"];
        state.counters["resident_growth_mb"] = f["resident_growth"] / 1e6;
    }
}

// Bursts of ten spots of a watched call, 400 ms apart, with the custom alert on: the alert
// plays in the background, so the window keeps turning through every burst.
void BM_WatchedSpotBursts(benchmark::State& state) {
    const int bursts = static_cast<int>(state.range(0));
    constexpr int kPerBurst = 10;
    for (auto _ : state) {
        LoopbackServer node;
        Client client({"--client", "bursts", std::to_string(node.Port()), std::to_string(bursts),
                       std::to_string(kPerBurst)});
        const int peer = node.Accept(20000);
        if (peer < 0 || !client.WaitUntilReady()) {
            state.SkipWithError("the client did not connect");
            return;
        }
        for (int b = 0; b < bursts; ++b) {
            std::string block;
            for (int i = 0; i < kPerBurst; ++i) {
                std::string line = "DX de Q5AAA:     14025.0  Q1XYZ";
                line.resize(70, ' ');
                block += line + std::to_string(1000 + b * kPerBurst + i) + "Z\r\n";
            }
            LoopbackServer::SendAll(peer, block);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        auto f = client.Figures();
        LoopbackServer::Close(peer);
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        state.counters["longest_stall_ms"] = f["longest_stall_ms"];
        state.counters["longest_event_cpu_ms"] = f["longest_event_cpu_ms"];
        state.counters["spots_kept"] = f["spots_kept"];
    }
}

// Reading a file and cutting it into lines, with nothing else done: the yardstick.
double ReadAndSplitCpuSeconds(const std::string& path, std::size_t* lines) {
    const double before = ProcessCpuSeconds();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(64 * 1024);
    std::string carry;
    std::size_t count = 0, length = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        std::string_view piece(buffer.data(), n);
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                carry.append(piece);
                break;
            }
            std::string_view line = piece.substr(0, end);
            if (!carry.empty()) {
                carry.append(line);
                line = carry;
            }
            length += line.size();
            ++count;
            carry.clear();
            piece.remove_prefix(end + 1);
        }
    }
    benchmark::DoNotOptimize(length);
    *lines = count;
    return ProcessCpuSeconds() - before;
}

// The same with the standard library's line reader, each line kept as a string: what a
// program that reads a log line by line does before it does anything with the lines.
double GetlineCpuSeconds(const std::string& path) {
    const double before = ProcessCpuSeconds();
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    return ProcessCpuSeconds() - before;
}

void BM_ReplayShippedProgram(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    flood::Generator generator;
    if (!generator.Ready()) {
        state.SkipWithError("no callsign list (Debian package hamradio-files)");
        return;
    }
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/log.txt").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out << generator.Lines(count);
    }
    for (auto _ : state) {
        std::size_t lines = 0;
        ReadAndSplitCpuSeconds(path, &lines);  // the file in the page cache for both
        const double yardstick = ReadAndSplitCpuSeconds(path, &lines);
        const double getline = GetlineCpuSeconds(path);
        auto f = Client({"--client", "replay", path}).Figures();
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        state.counters["replay_cpu_s"] = f["cpu_s"];
        state.counters["read_and_split_cpu_s"] = yardstick;
        state.counters["replay_over_read"] = f["cpu_s"] / yardstick;
        state.counters["getline_cpu_s"] = getline;
        state.counters["replay_over_getline"] = f["cpu_s"] / getline;
        state.counters["spots_kept"] = f["spots_kept"];
        state.counters["table_rows"] = f["table_rows"];
        state.counters["terminal_lines"] = f["terminal_lines"];
        state.counters["bytes_per_spot_kept"] =
            f["resident_growth"] / std::max(1.0, f["spots_kept"]);
    }
}

}  // namespace

// Second argument 0: the defaults (every Spots column shown); 1: DX and KHz only. Third: 1
// with the operator's log of 100,000 QSOs. Fourth: 0 spot times all over the day; 1 times of
// the last half hour; 2 the same with a band map open.
BENCHMARK(BM_FloodShippedProgram)
    ->ArgNames({"spots", "few_columns", "log", "band_map"})
    ->Args({20000, 0, 0, 0})
    ->Args({100000, 0, 0, 0})
    ->Args({1000000, 0, 0, 0})
    ->Args({100000, 1, 0, 0})
    ->Args({1000000, 1, 0, 0})
    ->Args({100000, 0, 1, 0})
    ->Args({1000000, 0, 1, 0})
    ->Args({1000000, 0, 0, 1})
    ->Args({1000000, 0, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReplayShippedProgram)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloodWithoutLineEnds)
    ->ArgName("megabytes")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_WatchedSpotBursts)
    ->ArgName("bursts")
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    self = "/proc/self/exe";
    char path[4096];
    if (ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1); n > 0)
        self.assign(path, static_cast<std::size_t>(n));
    if (argc >= 3 && std::strcmp(argv[1], "--client") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
        platform::KeepFreedMemoryForReuse();  // as the program does at its start
        TimingApplication app(argc, argv);
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        if (std::strcmp(argv[2], "flood") == 0 && argc >= 8)
            RunFloodClient(static_cast<unsigned>(std::stoul(argv[3])),
                           static_cast<std::size_t>(std::stoull(argv[4])),
                           std::strcmp(argv[5], "1") == 0, std::strcmp(argv[6], "1") == 0,
                           std::strcmp(argv[7], "1") == 0);
        if (std::strcmp(argv[2], "replay") == 0 && argc >= 4)
            RunReplayClient(QString::fromLocal8Bit(argv[3]));
        if (std::strcmp(argv[2], "bursts") == 0 && argc >= 6)
            RunBurstClient(static_cast<unsigned>(std::stoul(argv[3])), std::stoi(argv[4]),
                           std::stoi(argv[5]));
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

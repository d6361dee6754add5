// The shipped window connected to several flooding nodes at once, measured the way a user
// runs it: the main window with its five pages, default settings, the real sockets, and
// loopback nodes that send realistic spot lines as fast as the client takes them. A third of
// the second node's spots are the first node's (same spotter, frequency and time), so the
// merged list lists them once. Each measurement runs in a fresh client process (this program
// started again with --client); this process is the nodes, and the logging program reading
// the spot relay when one is asked for.
//
// Reported: spots per CPU second over all nodes (the client's process CPU time, its relay
// worker included, from the first byte to the last spot handled), resident bytes per spot
// kept (growth of the client's resident memory over the spots in its merged list), the event
// loop's longest stall, the spots recognised as repeats, and what the relay client received.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchClient.h"
#include "FloodText.h"
#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeeds.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "station/StationSettings.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

using platform::PageId;

namespace {

constexpr std::size_t kLineBytes = 77;  // what flood::Generator writes a line as

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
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

// The event loop's longest stall: a fine timer notes the longest gap between its ticks.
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

qint64 ThreadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Notes the CPU time of the costliest event (outermost only): what the longest stall would
// be on an idle machine, whatever else runs on a loaded one.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool r = QApplication::notify(receiver, event);
            --depth_;
            return r;
        }
        const qint64 before = ThreadCpuNanoseconds();
        const bool r = QApplication::notify(receiver, event);
        --depth_;
        longestCpu = std::max(longestCpu, ThreadCpuNanoseconds() - before);
        return r;
    }
    qint64 longestCpu = 0;

private:
    int depth_ = 0;
};

// Counts what leaves the merged list, so that every spot listed is known.
struct ListedCounter : SpotFeedObserver {
    std::size_t dropped = 0;
    void SpotsDropped(std::size_t count) override { dropped += count; }
};

// The program folder of a user who installed Orvale: the shipped data files, the terminal
// library, and one cluster per node; the relay turned on when asked.
struct UserSetup {
    QTemporaryDir home;
    QTemporaryDir folder;
    UserSetup(const std::vector<unsigned>& ports, unsigned relayPort) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString bin = QCoreApplication::applicationDirPath();
        QDir().mkpath(folder.path() + "/url");
        for (const QString& name : QDir(bin + "/url").entryList(QDir::Files))
            QFile::copy(bin + "/url/" + name, folder.path() + "/url/" + name);
        QFile::link(bin + "/libTessary.so", folder.path() + "/libTessary.so");
        QFile list(folder.path() + "/url/clusters.txt");
        list.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (std::size_t i = 0; i < ports.size(); ++i)
            list.write(QStringLiteral("FLOOD%1         127.0.0.1                %2\n")
                           .arg(i + 1)
                           .arg(ports[i])
                           .toLatin1());
        list.close();
        platform::SetProgramFolder(folder.path());
        if (relayPort > 0) {
            station::StationSettings relay;
            relay.spotRelay = true;
            relay.spotRelayPort = static_cast<int>(relayPort);
            relay.Save();
        }
    }
};

[[noreturn]] void ReportAndExit(const std::map<std::string, double>& figures) {
    for (const auto& [name, value] : figures) std::printf("%s=%.6f\n", name.c_str(), value);
    std::fflush(stdout);
    _exit(0);
}

[[noreturn]] void RunClient(const std::vector<unsigned>& ports, std::size_t bytes,
                            unsigned relayPort) {
    UserSetup setup(ports, relayPort);
    CCePropertySheet sheet;
    sheet.AddStandardPages();
    sheet.show();
    auto* cluster = static_cast<CPageTelnet*>(sheet.Page(PageId::Cluster));
    cluster->EnsureCreated();
    PumpUntil(
        [&] {
            return sheet.Page(PageId::Spots)->IsCreated() &&
                   sheet.Page(PageId::Summit)->IsCreated();
        },
        10000);
    Pump(200);
    ListedCounter listed;
    sheet.Feeds().Spots().AddSpotObserver(&listed);
    StallMeter stalls;
    const long residentBefore = ResidentBytes();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        cluster->ConnectTo(QStringLiteral("FLOOD%1").arg(i + 1));
        if (!PumpUntil([&] { return sheet.Feeds().ConnectedCount() == i + 1; }, 10000)) _exit(3);
    }
    const double cpuStart = ProcessCpuSeconds();
    stalls.Start();
    auto* app = dynamic_cast<TimingApplication*>(QCoreApplication::instance());
    app->longestCpu = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    auto traffic = [&] {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < sheet.Feeds().Count(); ++i)
            sum += sheet.Feeds().At(i).TrafficCount();
        return sum;
    };
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (traffic() >= bytes) loop.quit();
    });
    watch.start();
    loop.exec();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const double stall = stalls.LongestStallMs();
    Pump(300);  // the table and the views catch up as they would on screen
    const long residentAfter = ResidentBytes();
    const std::size_t kept = sheet.Feeds().Spots().Spots().size();
    auto* table = static_cast<CPageTable*>(sheet.Page(PageId::Spots));
    ReportAndExit({{"cpu_s", cpu},
                   {"spots_kept", static_cast<double>(kept)},
                   {"spots_listed", static_cast<double>(kept + listed.dropped)},
                   {"table_rows", static_cast<double>(table->Model()->rowCount())},
                   {"resident_growth", static_cast<double>(residentAfter - residentBefore)},
                   {"longest_stall_ms", stall},
                   {"longest_event_cpu_ms", static_cast<double>(app->longestCpu) / 1e6}});
}

// --- The nodes (this process) ---------------------------------------------------------------

std::string self;

// Runs this program as a client with `args`.
struct Client : BenchClient {
    explicit Client(const std::vector<std::string>& args) : BenchClient(self, args) {}
};

// A logging program on the relay: logs in and reads everything, counting the spot lines.
class RelayReader {
public:
    explicit RelayReader(unsigned port) : thread_([this, port] { Run(port); }) {}
    ~RelayReader() {
        stop_ = true;
        thread_.join();
    }
    bool LoggedIn() const { return loggedIn_; }
    std::size_t Lines() const { return lines_; }

private:
    void Run(unsigned port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        for (int tries = 0;
             tries < 100 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string text;
        char buffer[1 << 16];
        bool sentCall = false;
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            if (!loggedIn_) {
                text.append(buffer, static_cast<std::size_t>(n));
                if (!sentCall && text.find("login: ") != std::string::npos) {
                    LoopbackServer::SendAll(fd, "Q1LOG\r\n");
                    sentCall = true;
                }
                if (text.find(" de ORVALE >\r\n") != std::string::npos) loggedIn_ = true;
                continue;
            }
            lines_ += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
        }
        ::close(fd);
    }
    std::atomic<bool> stop_{false};
    std::atomic<bool> loggedIn_{false};
    std::atomic<std::size_t> lines_{0};
    std::thread thread_;
};

unsigned FreePort() {
    LoopbackServer probe;
    return probe.Port();
}

// Node texts: the first node's spots, and the second's with every third of them the first's.
std::vector<std::string> NodeTexts(std::size_t perNode, int nodes) {
    flood::Generator first(17), second(99);
    std::vector<std::string> texts(static_cast<std::size_t>(nodes));
    texts[0] = first.Lines(perNode);
    if (nodes > 1) {
        std::string& text = texts[1];
        text.reserve(perNode * kLineBytes);
        std::string line;
        for (std::size_t i = 0; i < perNode; ++i) {
            line.clear();
            second.AppendLine(line);
            text += i % 3 == 0 ? texts[0].substr(i * kLineBytes, kLineBytes) : line;
        }
    }
    return texts;
}

void BM_SeveralFloodingNodes(benchmark::State& state) {
    const auto perNode = static_cast<std::size_t>(state.range(0));
    const int nodes = static_cast<int>(state.range(1));
    const bool relay = state.range(2) != 0;
    flood::Generator probe;
    if (!probe.Ready()) {
        state.SkipWithError("no callsign list (Debian package hamradio-files)");
        return;
    }
    const std::vector<std::string> texts = NodeTexts(perNode, nodes);
    std::size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    for (auto _ : state) {
        std::vector<std::unique_ptr<LoopbackServer>> servers;
        std::vector<std::string> args{"--client", std::to_string(bytes)};
        const unsigned relayPort = relay ? FreePort() : 0;
        args.push_back(std::to_string(relayPort));
        for (int i = 0; i < nodes; ++i) {
            servers.push_back(std::make_unique<LoopbackServer>());
            args.push_back(std::to_string(servers.back()->Port()));
        }
        Client client(args);
        std::vector<int> peers;
        for (auto& server : servers) {
            const int peer = server->Accept(20000);
            if (peer < 0) {
                state.SkipWithError("the client did not connect");
                return;
            }
            peers.push_back(peer);
        }
        if (!client.WaitUntilReady()) {
            state.SkipWithError("the client did not get ready");
            return;
        }
        std::unique_ptr<RelayReader> reader;
        if (relay) {
            reader = std::make_unique<RelayReader>(relayPort);
            for (int i = 0; i < 200 && !reader->LoggedIn(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::thread> senders;
        for (std::size_t i = 0; i < peers.size(); ++i)
            senders.emplace_back([&, i] { LoopbackServer::SendAll(peers[i], texts[i]); });
        for (std::thread& t : senders) t.join();
        auto f = client.Figures();
        for (int peer : peers) LoopbackServer::Close(peer);
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        const double spots = static_cast<double>(perNode) * nodes;
        state.counters["spots_per_cpu_s"] = spots / f["cpu_s"];
        state.counters["cpu_s"] = f["cpu_s"];
        state.counters["bytes_per_spot_kept"] =
            f["resident_growth"] / std::max(1.0, f["spots_kept"]);
        state.counters["longest_stall_ms"] = f["longest_stall_ms"];
        state.counters["longest_event_cpu_ms"] = f["longest_event_cpu_ms"];
        state.counters["spots_kept"] = f["spots_kept"];
        state.counters["not_listed"] = spots - f["spots_listed"];
        state.counters["table_rows"] = f["table_rows"];
        if (reader) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            state.counters["relay_lines"] = static_cast<double>(reader->Lines());
        }
    }
}

}  // namespace

// Spots per node, nodes, relay client (1) or none (0).
BENCHMARK(BM_SeveralFloodingNodes)
    ->ArgNames({"spots", "nodes", "relay"})
    ->Args({500000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({500000, 2, 0})
    ->Args({500000, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    self = "/proc/self/exe";
    char path[4096];
    if (ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1); n > 0)
        self.assign(path, static_cast<std::size_t>(n));
    if (argc >= 4 && std::strcmp(argv[1], "--client") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
        platform::KeepFreedMemoryForReuse();  // as the program does at its start
        TimingApplication app(argc, argv);
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        std::vector<unsigned> ports;
        for (int i = 4; i < argc; ++i) ports.push_back(static_cast<unsigned>(std::stoul(argv[i])));
        RunClient(ports, static_cast<std::size_t>(std::stoull(argv[2])),
                  static_cast<unsigned>(std::stoul(argv[3])));
    }
    signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

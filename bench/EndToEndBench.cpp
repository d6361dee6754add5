// The whole road of a spot in the running window (offscreen): a loopback server floods
// spots, the socket receives them, the stream processing files them, the terminal view
// shows them and the Spots page lists them. Reports CPU microseconds per spot, and the
// replay of a saved log of the same spots with its resident memory per spot.
// BM_RealSpotsEndToEnd floods real callsigns with the Spots table's columns hidden (0) and
// all shown (1, the default); the second should stay within 10 % of the first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <thread>

#include "SpotText.h"
#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

using platform::PageId;

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(256, '\n');
    }
    return 0;
}

struct Window {
    QTemporaryDir folder;
    std::unique_ptr<CCePropertySheet> sheet;
    CPageTelnet* cluster = nullptr;

    explicit Window(unsigned port) {
        QDir().mkpath(folder.path() + "/url");
        // The shipped prefix data, for the Spots table's country and continent columns.
        QFile::copy(QCoreApplication::applicationDirPath() + "/url/DXCC.dat",
                    folder.path() + "/url/DXCC.dat");
        QFile::link(QCoreApplication::applicationDirPath() + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        QFile list(folder.path() + "/url/clusters.txt");
        list.open(QIODevice::WriteOnly);
        list.write(
            QStringLiteral("FLOOD          127.0.0.1                %1\n").arg(port).toLatin1());
        list.close();
        platform::SetProgramFolder(folder.path());
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        Pump(50);
        sheet->SetActivePage(PageId::Spots);  // the Spots page exists before the first spot
        sheet->SetActivePage(PageId::Cluster);
        cluster = sheet->ClusterPage();
    }
};

void BM_SpotEndToEnd(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string flood = SpotLines(count, 14000.0, 300);
    for (auto _ : state) {
        LoopbackServer server;
        Window window(server.Port());
        window.cluster->ConnectTo("FLOOD");
        int peer = server.Accept();
        PumpUntil([&] { return window.cluster->IsConnected(); });
        const double before = CpuSeconds();
        std::thread feeder([&] { LoopbackServer::SendAll(peer, flood); });
        PumpUntil([&] { return window.cluster->Feed().Stream().Spots().size() >= count; }, 600000);
        const double used = CpuSeconds() - before;
        feeder.join();
        LoopbackServer::Close(peer);
        state.counters["cpu_us_per_spot"] = used * 1e6 / static_cast<double>(count);
        state.counters["spots_per_cpu_s"] = static_cast<double>(count) / used;
    }
}

void BM_RealSpotsEndToEnd(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const bool allColumns = state.range(1) != 0;
    const std::string flood = RealSpotLines(count);
    // Hidden: every column after DX and KHz.
    platform::RegistryKey::Create(platform::kClusterKey)
        ->WriteDword(QStringLiteral("SpotsHiddenColumns"), allColumns ? 0u : ~0u << 2);
    double used = 0;
    std::size_t spots = 0;
    for (auto _ : state) {
        LoopbackServer server;
        Window window(server.Port());
        window.sheet->SetActivePage(PageId::Spots);  // the table is drawn while it fills
        window.cluster->ConnectTo("FLOOD");
        int peer = server.Accept();
        PumpUntil([&] { return window.cluster->IsConnected(); });
        const double before = CpuSeconds();
        std::thread feeder([&] { LoopbackServer::SendAll(peer, flood); });
        PumpUntil([&] { return window.cluster->Feed().Stream().Spots().size() >= count; }, 600000);
        Pump(100);  // the last rows reach the view
        used += CpuSeconds() - before;
        spots += count;
        feeder.join();
        LoopbackServer::Close(peer);
    }
    state.counters["cpu_us_per_spot"] = used * 1e6 / static_cast<double>(spots);
    state.counters["spots_per_cpu_s"] = static_cast<double>(spots) / used;
    platform::RegistryKey::Create(platform::kClusterKey)
        ->DeleteValue(QStringLiteral("SpotsHiddenColumns"));
}

void BM_ReplayLog(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString(SpotLines(count, 14000.0, 300)));
    }
    for (auto _ : state) {
        // Reading and cutting the same file into lines, as the yardstick.
        auto start = std::chrono::steady_clock::now();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        std::size_t lines = static_cast<std::size_t>(bytes.count('\n'));
        benchmark::DoNotOptimize(lines);
        const double readSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes.clear();

        Window window(1);
        const long residentBefore = ResidentKiB();
        start = std::chrono::steady_clock::now();
        window.cluster->ReplayLater(path);
        window.cluster->ReplayLog();
        Pump(100);
        const double replaySeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["replay_s"] = replaySeconds;
        state.counters["read_and_split_s"] = readSeconds;
        state.counters["bytes_per_spot"] = static_cast<double>(ResidentKiB() - residentBefore) *
                                           1024.0 / static_cast<double>(count);
        state.counters["spots"] =
            static_cast<double>(window.cluster->Feed().Stream().Spots().size());
    }
}

}  // namespace

BENCHMARK(BM_SpotEndToEnd)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RealSpotsEndToEnd)
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReplayLog)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

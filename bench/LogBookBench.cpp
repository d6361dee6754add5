// The operator's log as the program reads it, measured on the path users run:
//  - reading a 100,000-QSO ADIF log (some 25 MB, generated from MASTER.SCP calls) through the
//    log book and its worker thread, in a fresh process: CPU seconds, and the resident memory
//    each QSO costs once read (and what the QSO list and the index hold by their own count);
//  - the need status of a spot: as the Spots table asks it (entity, band and mode known) and
//    as the alerts ask it (from the call and the frequency, a prefix lookup first);
//  - a QSO appended to the log while the shipped window lists spots: the time until the
//    listed rows show its effect (wall time, the watch and the worker included).
// Figures to hold: read under 1 CPU second and under 100 bytes a QSO; a status under 0.5 us;
// an appended QSO in the rows within 2 seconds.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "BenchClient.h"
#include "LogText.h"
#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeed.h"
#include "logbook/EntityKey.h"
#include "logbook/LogBook.h"
#include "logbook/LogFileReader.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "prefix/CDxccDatabase.h"
#include "spots/BandPlan.h"
#include "spots/CPageTable.h"
#include "spots/NeedJudge.h"
#include "spots/SpotDetails.h"
#include "spots/SpotTableModel.h"
#include "support/Pump.h"

namespace {

constexpr std::size_t kQsos = 100000;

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

std::shared_ptr<const CDxccDatabase> Database() {
    static const auto db = [] {
        auto d = std::make_shared<CDxccDatabase>();
        d->LoadRecordsFromFile(QStringLiteral(ORVALE_SOURCE_DIR "/data/url/DXCC.dat"));
        return d;
    }();
    return db;
}

// The generated log, written once per run.
const std::string& LogPath() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = (dir.path() + QStringLiteral("/main.adi")).toStdString();
        log_text::Generator generator;
        if (!generator.Ready()) return std::string();
        std::ofstream(p, std::ios::binary) << generator.Log(kQsos);
        return p;
    }();
    return path;
}

[[noreturn]] void ReportAndExit(const std::map<std::string, double>& figures) {
    for (const auto& [name, value] : figures) std::printf("%s=%.6f\n", name.c_str(), value);
    std::fflush(stdout);
    _exit(0);
}

// --- Clients (fresh processes) --------------------------------------------------------------

// Reads the log through the log book as the program does, and reports.
[[noreturn]] void RunReadClient(int argc, char** argv, const QString& path) {
    platform::KeepFreedMemoryForReuse();  // as the program does at its start
    QCoreApplication app(argc, argv);
    const auto database = Database();
    LogBookSettings settings;
    settings.files = {path};
    settings.lotwFile = path + QStringLiteral(".none");  // the LoTW list is not measured here
    const long residentBefore = ResidentBytes();
    const double before = ProcessCpuSeconds();
    LogBook book(&BandIndexOf);
    book.SetDatabase(database);
    book.ApplySettings(settings);
    while (book.Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double cpu = ProcessCpuSeconds() - before;
    const long resident = ResidentBytes() - residentBefore;
    const double qsos = static_cast<double>(book.Index() ? book.Index()->QsoCount() : 0);
    ReportAndExit({{"cpu_s", cpu},
                   {"qsos", qsos},
                   {"resident_growth", static_cast<double>(resident)},
                   {"index_bytes", static_cast<double>(book.Index()->MemoryBytes())}});
}

std::string Spot(const std::string& kHz, const std::string& call) {
    std::string line = "DX de Q5AAA:" + std::string(12 - kHz.size(), ' ') + kHz + "  " + call;
    line.resize(39, ' ');
    line += "CW 599";
    line.resize(70, ' ');
    return line + "1200Z\r\n";
}

// The shipped window with the log and listed spots; QSOs appended to the log one by one.
[[noreturn]] void RunAppendClient(int argc, char** argv, const QString& generated) {
    platform::KeepFreedMemoryForReuse();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // A copy of its own: the QSOs it appends stay out of the other measurements' log.
    const QString path = home.path() + QStringLiteral("/main.adi");
    if (!QFile::copy(generated, path)) _exit(6);
    QApplication app(argc, argv);
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    platform::SetProgramFolder(QCoreApplication::applicationDirPath());
    {
        auto key = platform::RegistryKey::Create(kLogBookKey);
        key->WriteString(QStringLiteral("File1"), path);
    }
    CCePropertySheet sheet;
    sheet.AddStandardPages();
    sheet.show();
    sheet.ClusterPage()->EnsureCreated();
    sheet.SpotsPage()->EnsureCreated();
    if (!PumpUntil([&] { return sheet.Logs().Index() && !sheet.Logs().Busy(); }, 60000)) _exit(3);
    // Spots of calls the log never had, listed before their QSOs are made.
    std::string text;
    const int kCalls = 20;
    for (int i = 0; i < 2000; ++i)
        text +=
            Spot(std::to_string(14000 + i % 300) + ".0", "VK" + std::to_string(i % kCalls) + "ZZZ");
    sheet.Feed().ProcessText(text);
    Pump(200);
    SpotTableModel* model = sheet.SpotsPage()->Model();
    auto rowOf = [&](const std::string& call) {
        for (int r = 0; r < model->DataRowCount(); ++r)
            if (model->RowText(r, SpotTableModel::kCallColumn) == call) return r;
        return -1;
    };
    double longest = 0, total = 0;
    int appends = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string call = "VK" + std::to_string(i) + "ZZZ";
        const int row = rowOf(call);
        if (row < 0) _exit(4);
        const NeedStatus before = model->RowNeed(row);
        QElapsedTimer timer;
        timer.start();
        {
            std::ofstream out(path.toStdString(), std::ios::app | std::ios::binary);
            out << log_text::Generator::Field("CALL", call)
                << log_text::Generator::Field("BAND", "20m")
                << log_text::Generator::Field("MODE", "CW") << "<EOR>\n";
        }
        if (!PumpUntil([&] { return model->RowNeed(rowOf(call)) != before; }, 10000)) _exit(5);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        total += ms;
        ++appends;
        Pump(100);
    }
    ReportAndExit({{"appends", static_cast<double>(appends)},
                   {"mean_ms", total / appends},
                   {"longest_ms", longest}});
}

// --- The benchmarks (this process) ----------------------------------------------------------

std::string self;

std::map<std::string, double> RunClient(const std::vector<std::string>& args) {
    return BenchClient(self, args).Figures();
}

void BM_ReadLog(benchmark::State& state) {
    if (LogPath().empty() || Database()->IsEmpty()) {
        state.SkipWithError("MASTER.SCP or DXCC.dat missing");
        return;
    }
    std::ifstream warm(LogPath(), std::ios::binary);  // the file in the page cache
    std::string all((std::istreambuf_iterator<char>(warm)), {});
    for (auto _ : state) {
        auto f = RunClient({"--client", "read", LogPath()});
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        state.counters["qsos"] = f["qsos"];
        state.counters["file_mb"] = static_cast<double>(all.size()) / 1e6;
        state.counters["read_cpu_s"] = f["cpu_s"];
        state.counters["resident_bytes_per_qso"] = f["resident_growth"] / f["qsos"];
        // What the log book keeps by its own count: 16 bytes a QSO and the index.
        state.counters["kept_bytes_per_qso"] = (16 * f["qsos"] + f["index_bytes"]) / f["qsos"];
    }
}

// Spots as the flood brings them: MASTER.SCP calls on HF bands, every mode group.
struct SpotCase {
    std::string call;
    std::uint16_t record;
    int band;
    SpotMode mode;
    long long kHz;
};

const std::vector<SpotCase>& Spots() {
    static const std::vector<SpotCase> spots = [] {
        std::vector<SpotCase> list;
        log_text::Generator generator(91);
        std::mt19937 random(7);
        const SpotMode modes[] = {SpotMode::CW, SpotMode::SSB, SpotMode::FT8, SpotMode::RTTY};
        for (int i = 0; i < 200000; ++i) {
            SpotCase s;
            s.call = generator.Calls()[random() % generator.Calls().size()];
            const auto& band = log_text::kBands[random() % 10];
            s.kHz = band.lowKHz + random() % static_cast<unsigned>(band.highKHz - band.lowKHz);
            s.band = BandIndexOf(s.kHz);
            s.mode = modes[random() % 4];
            const int r = Database()->LookupIndex(std::string_view(s.call));
            s.record = r >= 0 ? static_cast<std::uint16_t>(r) : 0xFFFF;
            list.push_back(s);
        }
        return list;
    }();
    return spots;
}

NeedJudge& Judge() {
    static NeedJudge judge = [] {
        NeedJudge j;
        j.SetDatabase(Database());
        static LogFileData data;
        data.path = QString::fromStdString(LogPath());
        LogFileReader::Context context;
        context.database = Database().get();
        context.bandOf = &BandIndexOf;
        LogFileReader::ReadWhole(data, context);
        j.SetIndex(LogIndex::Build({&data.qsos}, kDefaultConfirmations));
        return j;
    }();
    return judge;
}

// As the Spots table asks: the spot's record, band and mode are known from its facts.
void BM_StatusOfAListedSpot(benchmark::State& state) {
    if (LogPath().empty() || Database()->IsEmpty()) {
        state.SkipWithError("MASTER.SCP or DXCC.dat missing");
        return;
    }
    const NeedJudge& judge = Judge();
    const auto& spots = Spots();
    std::size_t i = 0;
    int needed = 0;
    for (auto _ : state) {
        const SpotCase& s = spots[i];
        needed += judge.StatusOf(s.record, s.band, s.mode, s.call) != NeedStatus::None;
        if (++i == spots.size()) i = 0;
    }
    benchmark::DoNotOptimize(needed);
    state.SetItemsProcessed(state.iterations());
}

// As the alerts ask: from the call and the frequency, the prefix lookup included.
void BM_StatusOfANewSpot(benchmark::State& state) {
    if (LogPath().empty() || Database()->IsEmpty()) {
        state.SkipWithError("MASTER.SCP or DXCC.dat missing");
        return;
    }
    const NeedJudge& judge = Judge();
    const auto& spots = Spots();
    std::size_t i = 0;
    int needed = 0;
    for (auto _ : state) {
        const SpotCase& s = spots[i];
        needed += judge.StatusOf(s.call, s.kHz, s.mode) != NeedStatus::None;
        if (++i == spots.size()) i = 0;
    }
    benchmark::DoNotOptimize(needed);
    state.SetItemsProcessed(state.iterations());
}

void BM_AppendedQsoReachesTheRows(benchmark::State& state) {
    if (LogPath().empty() || Database()->IsEmpty()) {
        state.SkipWithError("MASTER.SCP or DXCC.dat missing");
        return;
    }
    for (auto _ : state) {
        auto f = RunClient({"--client", "append", LogPath()});
        if (f.empty()) {
            state.SkipWithError("the client gave no figures");
            return;
        }
        state.counters["appends"] = f["appends"];
        state.counters["mean_ms"] = f["mean_ms"];
        state.counters["longest_ms"] = f["longest_ms"];
    }
}

}  // namespace

BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatusOfAListedSpot);
BENCHMARK(BM_StatusOfANewSpot);
BENCHMARK(BM_AppendedQsoReachesTheRows)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    self = "/proc/self/exe";
    char path[4096];
    if (ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1); n > 0)
        self.assign(path, static_cast<std::size_t>(n));
    if (argc >= 4 && std::strcmp(argv[1], "--client") == 0) {
        const QString log = QString::fromLocal8Bit(argv[3]);
        if (std::strcmp(argv[2], "read") == 0) RunReadClient(argc, argv, log);
        if (std::strcmp(argv[2], "append") == 0) RunAppendClient(argc, argv, log);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

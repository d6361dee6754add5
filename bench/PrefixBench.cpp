// Callsign lookups per second on the shipped DXCC.dat, over the callsigns of MASTER.SCP.
// Figures to hold: well over 2,000,000 lookups per second (items_per_second).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

#include "prefix/CDxccDatabase.h"
#include "prefix/DxccQuery.h"

namespace {

const char kMasterScp[] = "/usr/share/hamradio-files/MASTER.SCP";

const CDxccDatabase& Database() {
    static const CDxccDatabase db = [] {
        CDxccDatabase d;
        d.LoadRecordsFromFile(QStringLiteral(ORVALE_SOURCE_DIR "/data/url/DXCC.dat"));
        return d;
    }();
    return db;
}

const QStringList& Callsigns() {
    static const QStringList calls = [] {
        QStringList list;
        QFile file(QString::fromLatin1(kMasterScp));
        if (!file.open(QIODevice::ReadOnly)) return list;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) list.append(line);
        }
        return list;
    }();
    return calls;
}

// The same callsigns as the Latin-1 bytes spot lines carry.
const std::vector<std::string>& CallBytes() {
    static const std::vector<std::string> calls = [] {
        std::vector<std::string> list;
        for (const QString& call : Callsigns()) list.push_back(call.toLatin1().toStdString());
        return list;
    }();
    return calls;
}

bool Ready(benchmark::State& state) {
    if (Database().IsEmpty() || Callsigns().isEmpty()) {
        state.SkipWithError("DXCC.dat or MASTER.SCP missing");
        return false;
    }
    return true;
}

void BM_LookupCallsign(benchmark::State& state) {
    if (!Ready(state)) return;
    const QStringList& calls = Callsigns();
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Database().LookupCallsign(calls[next]));
        if (++next == calls.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["callsigns"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_LookupCallsign);

// The whole MASTER.SCP once per iteration, the figure the list's size asks about.
void BM_LookupMasterScp(benchmark::State& state) {
    if (!Ready(state)) return;
    const QStringList& calls = Callsigns();
    for (auto _ : state)
        for (const QString& call : calls) benchmark::DoNotOptimize(Database().LookupCallsign(call));
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_LookupMasterScp)->Unit(benchmark::kMillisecond);

// The lookup each spot of the Spots table makes, on the bytes of the spot line.
void BM_LookupIndexMasterScp(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::vector<std::string>& calls = CallBytes();
    for (auto _ : state)
        for (const std::string& call : calls)
            benchmark::DoNotOptimize(Database().LookupIndex(std::string_view(call)));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
}
BENCHMARK(BM_LookupIndexMasterScp)->Unit(benchmark::kMillisecond);

// Loading DXCC.dat and building the index, once per start of the program.
void BM_LoadAndIndex(benchmark::State& state) {
    for (auto _ : state) {
        CDxccDatabase d;
        d.LoadRecordsFromFile(QStringLiteral(ORVALE_SOURCE_DIR "/data/url/DXCC.dat"));
        benchmark::DoNotOptimize(d.Records().size());
    }
}
BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond);

// The page's answer: lookup plus the information block.
void BM_DxccQueryText(benchmark::State& state) {
    if (!Ready(state)) return;
    const QStringList& calls = Callsigns();
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunDxccQuery(calls[next], Database(), QString()));
        if (++next == calls.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DxccQueryText);

}  // namespace

BENCHMARK_MAIN();

// The listing parser on the largest page the Summit page asks for (1000 spots), which runs
// on the user-interface thread after every download and for the "Time" sort.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "summit/ListingParser.h"

namespace {

QByteArray ThousandSpotPage() {
    QByteArray page = "<html><head><title>DX Spots</title></head><body><pre>\r\n";
    for (int i = 0; i < 1000; ++i) {
        QString line = QStringLiteral("OH2BH").leftJustified(13) +
                       QString::number(14000 + i % 350).append(".5").rightJustified(9) + ' ' +
                       QStringLiteral("JA%1XYZ").arg(i % 10).leftJustified(13) +
                       QStringLiteral("CW 599 &amp; tnx");
        line = line.leftJustified(66) + QStringLiteral("1234Z");
        page += line.leftJustified(84).toLatin1() + "EU\r\n";
    }
    return page + "</pre></body></html>\r\n";
}

void BM_ParseThousandSpots(benchmark::State& state) {
    QByteArray page = ThousandSpotPage();
    ListingPageState listing;
    listing.currentUrl = QStringLiteral("http://www.dxsummit.fi/DxSpots.aspx?count=1000&range=1");
    for (auto _ : state) {
        ListingResult r = ListingParser::Parse(page, listing);
        if (r.rows.size() != 1000) state.SkipWithError("the page did not parse to 1000 rows");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
}
BENCHMARK(BM_ParseThousandSpots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

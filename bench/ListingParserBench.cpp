// The listing parsers on the largest answer the Summit page asks for (1000 spots), which run
// on the user-interface thread after every download and for the "Time" sort.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "SummitText.h"
#include "summit/JsonListing.h"
#include "summit/ListingParser.h"

namespace {

void BM_ParseThousandSpots(benchmark::State& state) {
    QByteArray page = summit_text::ThousandSpotPage();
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

void BM_ParseThousandSpotsJson(benchmark::State& state) {
    QByteArray answer = summit_text::ThousandSpotJson();
    for (auto _ : state) {
        ListingResult r = json_listing::Parse(answer);
        if (r.rows.size() != 1000) state.SkipWithError("the answer did not parse to 1000 rows");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.size());
}
BENCHMARK(BM_ParseThousandSpotsJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

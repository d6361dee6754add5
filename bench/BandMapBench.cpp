// The band map's repaint with 2,000 current spots on one band, as the shipped program shows
// it: the main window with its pages and default settings, the spots arriving through its
// feed, and a map opened as Ctrl+B opens it (its default size, the table's default colours
// and font). Measured: a repaint of the same spots, and a repaint after a spot moved (the
// labels are laid out again), with the whole band in view (the default) and zoomed in.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "FloodText.h"
#include "app/CCePropertySheet.h"
#include "bandmap/BandMapSpots.h"
#include "bandmap/BandMapView.h"
#include "bandmap/BandMapWindow.h"
#include "bandmap/BandMapWindows.h"
#include "cluster/ClusterFeed.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "spots/SpotDetails.h"
#include "support/Pump.h"

namespace {

constexpr int kSpots = 2000;

std::string SpotLine(const std::string& spotter, double kHz, const std::string& call,
                     const char* comment, int minute) {
    const std::string head = "DX de " + spotter + ":";
    char line[160];
    std::snprintf(line, sizeof line, "%s%*.1f  %-12.12s %-30.30s %02d%02dZ\r\n", head.c_str(),
                  head.size() < 22 ? static_cast<int>(24 - head.size()) : 2, kHz, call.c_str(),
                  comment, minute / 60, minute % 60);
    return line;
}

int MinuteNow() {
    const QTime now = QDateTime::currentDateTimeUtc().time();
    return now.hour() * 60 + now.minute();
}

// The program as a user runs it, with 2,000 spots of the last half hour on 20 m.
struct Program {
    QTemporaryDir home;
    std::unique_ptr<CCePropertySheet> sheet;
    BandMapView* view = nullptr;
    std::vector<std::string> calls;
    std::mt19937 random{3};

    Program() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        platform::SetProgramFolder(QCoreApplication::applicationDirPath());
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        Pump(100);
        const std::vector<std::string> all = flood::Callsigns();
        const int now = MinuteNow();
        // Different calls that fit the DX call's column whole and pass the spot filter (the
        // shipped bogus list holds "USA"): one label each.
        std::set<std::string> taken;
        for (std::size_t i = 0; calls.size() < kSpots && i < all.size(); ++i) {
            const std::string& call = all[(i * 7919) % all.size()];
            if (call.size() <= 12 && !taken.count(call) &&
                sheet->Feed().Filter().AcceptSpot(SpotLine("DL1AA", 14010, call, "", 0))) {
                taken.insert(call);
                calls.push_back(call);
            }
        }
        std::string text;
        for (int i = 0; i < static_cast<int>(calls.size()); ++i)
            text += Line(i, (now + 1440 - static_cast<int>(random() % 30)) % 1440);
        sheet->Feed().ProcessText(text);
        sheet->OpenBandMap();
        view = sheet->BandMaps().Window(0)->View();
        Pump(300);
    }
    // Spot i: CW skimmers at the bottom of the band, FT8, and phone higher up.
    std::string Line(int i, int minute) {
        const unsigned r = random();
        if (i % 10 < 7)
            return SpotLine("DL1AA-#", 14000 + (r % 700) / 10.0, calls[static_cast<std::size_t>(i)],
                            "CW 12 dB 24 WPM CQ", minute);
        if (i % 10 < 8)
            return SpotLine("K1TTT", 14074 + (r % 30) / 10.0, calls[static_cast<std::size_t>(i)],
                            "FT8 -12 dB", minute);
        return SpotLine("G4XYZ", 14150 + (r % 1500) / 10.0, calls[static_cast<std::size_t>(i)],
                        "59", minute);
    }
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_BandMapRepaint(benchmark::State& state) {
    Program& p = TheProgram();
    const bool moved = state.range(0) != 0;
    p.view->SetKHzPerRow(static_cast<double>(state.range(1)));
    p.view->viewport()->repaint();
    if (p.view->Spots().size() != kSpots) {
        state.SkipWithError("the map does not show the 2,000 spots");
        return;
    }
    int i = 0;
    const int now = MinuteNow();
    for (auto _ : state) {
        if (moved) {
            // A spot of a call on the map moves: the labels are laid out again.
            state.PauseTiming();
            p.sheet->Feed().ProcessText(p.Line(i++ % kSpots, now));
            state.ResumeTiming();
            // As the coalesced repaint does: the labels laid out anew, then drawn.
            p.view->Layout();
        }
        p.view->viewport()->repaint();
    }
    state.counters["spots"] = static_cast<double>(p.view->Spots().size());
    state.counters["labels_moved"] = p.view->Layout().Moved();
}

// The feed taking a flood of spots of the last half hour (as bench_flood's node sends them, on
// every HF band), without and with a band map's spots observing it: what the map adds per
// spot, apart from drawing.
void BM_FeedTakesFlood(benchmark::State& state) {
    const QTime now = QDateTime::currentDateTimeUtc().time();
    flood::Generator generator(17, now.hour() * 60 + now.minute());
    if (!generator.Ready()) {
        state.SkipWithError("no callsign list (Debian package hamradio-files)");
        return;
    }
    const std::string text = generator.Lines(200000);
    for (auto _ : state) {
        state.PauseTiming();
        ClusterFeed feed;
        std::unique_ptr<BandMapSpots> map;
        if (state.range(0)) {
            map = std::make_unique<BandMapSpots>(&feed);
            map->SetBand(BandIndexOf(14000));
        }
        state.ResumeTiming();
        for (std::size_t at = 0; at < text.size(); at += 4096)
            feed.ProcessText(std::string_view(text).substr(at, 4096));
        state.PauseTiming();
        if (map) state.counters["map_spots"] = static_cast<double>(map->Count());
        map.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_spot"] =
        benchmark::Counter(200000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FeedTakesFlood)->ArgName("band_map")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// First argument: 0 the same spots, 1 a spot moved since the last repaint; second: kHz per
// label row (0: the whole band, the default).
BENCHMARK(BM_BandMapRepaint)
    ->ArgNames({"moved", "khz_per_row"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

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
#include <string>

#include "FloodText.h"
#include "app/CCePropertySheet.h"
#include "bandmap/BandMapView.h"
#include "bandmap/BandMapWindow.h"
#include "bandmap/BandMapWindows.h"
#include "cluster/ClusterFeed.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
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
        std::string text;
        for (int i = 0; i < kSpots && !all.empty(); ++i) {
            calls.push_back(all[(static_cast<std::size_t>(i) * 7919) % all.size()]);
            text += Line(i, (now + 1440 - static_cast<int>(random() % 30)) % 1440);
        }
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
        }
        p.view->viewport()->repaint();
    }
    state.counters["spots"] = static_cast<double>(p.view->Spots().size());
    state.counters["labels_moved"] = p.view->Layout().Moved();
}

}  // namespace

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

// The Summit page showing the largest answer the site gives (1000 spots), as JSON and as an
// HTML listing page: the stored answer parsed, the table filled and painted, as "Sort by" >
// "Time" and every download do it. Reports the bytes the page then holds for the listing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include "SummitText.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "summit/CHttpEngine.h"
#include "summit/CPageSummit.h"
#include "summit/SummitTableModel.h"

namespace {

qint64 StringBytes(const QString& s) {
    // The list's slot, the shared block's header and the characters with their terminator.
    return qint64(sizeof(QString)) + 16 + (s.capacity() + 1) * 2;
}

void ShowThousandSpots(benchmark::State& state, const char* url, const char* file,
                       const QByteArray& answer) {
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/url");
    QDir().mkpath(folder.path() + "/archive");
    platform::SetProgramFolder(folder.path());
    {
        QFile list(folder.path() + "/url/summit.txt");
        list.open(QIODevice::WriteOnly);
        list.write(QByteArray("Listing=") + url + "\n");
    }
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    CPageSummit page;
    page.resize(480, 600);
    page.show();
    // The page's default settings; the listing's address is taken, its download comes from
    // the file below (nobody answers at that address).
    page.ConnectTo(QStringLiteral("Listing"));
    while (page.Engine().IsBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    {
        QFile stored(folder.path() + "/archive/" + file);
        stored.open(QIODevice::WriteOnly);
        stored.write(answer);
    }
    for (auto _ : state) {
        page.TriggerCommand(CPageSummit::ID_SORT_TIME);
        benchmark::DoNotOptimize(page.Table()->viewport()->grab());
    }
    if (page.Model()->DataRowCount() != 1000)
        state.SkipWithError("the answer did not show 1000 rows");
    qint64 held = 0;
    for (const QString& line : page.RawLines()) held += StringBytes(line);
    for (int r = 0; r < page.Model()->DataRowCount(); ++r)
        held += StringBytes(page.Model()->Row(r).callsign) +
                StringBytes(page.Model()->Row(r).frequency);
    state.counters["bytes_held"] = static_cast<double>(held);
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
    platform::SetMessageBoxHook(nullptr);
}

void BM_ShowThousandSpotsJson(benchmark::State& state) {
    ShowThousandSpots(state, "http://127.0.0.1:1/api/v1/spots?limit=1000", "spots",
                      summit_text::ThousandSpotJson());
}
BENCHMARK(BM_ShowThousandSpotsJson)->Unit(benchmark::kMillisecond);

void BM_ShowThousandSpotsHtml(benchmark::State& state) {
    ShowThousandSpots(state, "http://127.0.0.1:1/DxSpots.aspx?count=1000&range=1", "DxSpots.aspx",
                      summit_text::ThousandSpotPage());
}
BENCHMARK(BM_ShowThousandSpotsHtml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of its own: the user's stay untouched.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A node on loopback floods spots into the running window: the Spots table names each spot's
// country, continent, band and mode, folds duplicates, and its continent filter works on the
// rows already listed and on new ones, while the terminal shows every line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "support/FakeCluster.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

using M = SpotTableModel;

// Builds a spot line in the node's fixed columns: the frequency ends at column 24, the comment
// starts at 39, the time at 70, and CR LF closes it. For example, "DX de DL1AA:" is 12 characters,
// so "14025.0" gets 24 − 12 − 7 = 5 spaces before it. Each resize pads, and it also cuts text that
// would run into the next column.
std::string Line(const std::string& spotter, const std::string& freq, const std::string& call,
                 const std::string& comment, const std::string& time) {
    std::string line = "DX de " + spotter + ":";
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    line.resize(39, ' ');
    line += comment;
    line.resize(70, ' ');
    return line + time + "\r\n";
}

class SpotsFlood : public testing::Test {
protected:
    void SetUp() override {
        // Settings are reset and every message box is answered Ok, so no dialog waits for a click
        // during the flood.
        TempHome::ResetSettings();
        SetMessageBoxHook([](const MessageBoxCall&) { return BoxAnswer::Ok; });
        // The program folder is built before the sheet exists: url/ with DXCC.dat copied from the
        // source tree, and libTessary.so linked from the build directory.
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORVALE_SOURCE_DIR") + "/data/url/DXCC.dat",
                                folder.path() + "/url/DXCC.dat"));
        QFile list(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QStringLiteral("FAKE           127.0.0.1                %1\n")
                       .arg(fake.Port())
                       .toLatin1());
        list.close();
        // The folder is set before the sheet is made, so its pages read the files above.
        SetProgramFolder(folder.path());
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        // Both pages are activated in turn, ending on Cluster, the page that connects.
        sheet->SetActivePage(PageId::Spots);
        sheet->SetActivePage(PageId::Cluster);
        Pump(20);
    }
    void TearDown() override {
        // The sheet goes before the hook is removed, so any box raised while it closes still gets
        // Ok.
        sheet.reset();
        SetMessageBoxHook(nullptr);
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageTable* Spots() { return sheet->SpotsPage(); }
    M& Model() { return *Spots()->Model(); }
    // Returns −1 when no row holds the call.
    int RowOf(const char* call) {
        for (int r = 0; r < Model().DataRowCount(); ++r)
            if (Model().RowText(r, M::kCallColumn) == call) return r;
        return -1;
    }
    int FilledRows() {
        int n = 0;
        for (int r = 0; r < Model().DataRowCount(); ++r) n += Model().RowEmpty(r) ? 0 : 1;
        return n;
    }

    // The fake node is declared first, so its port is ready by the time SetUp writes the cluster
    // list.
    FakeCluster fake;
    QTemporaryDir folder;
    std::unique_ptr<CCePropertySheet> sheet;
};

}  // namespace

TEST_F(SpotsFlood, TheTableNamesFoldsAndFiltersWhatTheNodeSends) {
    Cluster()->ConnectTo("FAKE");
    ASSERT_TRUE(fake.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
    const std::string block = Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z") +
                              Line("EA5WU-#", "7020.0", "R1FJ", "CW 18 dB 25 WPM CQ", "1201Z") +
                              Line("K1TTT", "14074.0", "VK2ABC", "FT8", "1202Z") +
                              Line("G4XYZ", "14025.2", "JA1ABC", "still CW", "1205Z");
    // Fifty copies of the four-line block make the 200 spots the next wait counts.
    fake.Flood(block, 50, false);
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->Feed().Stream().Spots().size() == 200; }, 20000));
    // The feed reaching 200 does not mean the table has caught up, so events run a little longer.
    Pump(100);

    // Every spot of a call and band within 10 minutes is one row; the terminal has them all.
    EXPECT_EQ(FilledRows(), 3);
    EXPECT_GE(Cluster()->Terminal().LineCount(), 200);
    const struct {
        const char* call;
        const char* country;
        const char* continent;
        const char* band;
        const char* mode;
    } expected[] = {
        {"JA1ABC", "Japan", "AS", "20M", "CW"},
        {"R1FJ", "Franz Josef Land", "EU", "40M", "CW"},
        {"VK2ABC", "Australia", "OC", "20M", "FT8"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.call);
        const int r = RowOf(e.call);
        ASSERT_GE(r, 0);
        EXPECT_EQ(Model().CellText(r, M::kCountryColumn), QLatin1String(e.country));
        EXPECT_EQ(Model().CellText(r, M::kContinentColumn), QLatin1String(e.continent));
        EXPECT_EQ(Model().CellText(r, M::kBandColumn), QLatin1String(e.band));
        EXPECT_EQ(Model().CellText(r, M::kModeColumn), QLatin1String(e.mode));
    }
    // Of the 100 JA1ABC spots, only two spotters differ, DL1AA and G4XYZ, which gives 2. The
    // folded row shows the newest frequency, 14025.2 from 1205Z.
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kSpottersColumn), QStringLiteral("2"));
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kFrequencyColumn), QStringLiteral("14025.2"));

    // Asia only: the listed rows follow at once, and so do new spots.
    SpotTableSettings asia;
    // The filter is stored first; ApplyTableSettings then reads it and refilters the rows already
    // listed.
    asia.dxContinents = ContinentBit(QStringLiteral("AS"));
    WriteSpotTableSettings(asia);
    Spots()->ApplyTableSettings();
    EXPECT_EQ(FilledRows(), 1);
    EXPECT_GE(RowOf("JA1ABC"), 0);
    // The 50 R1FJ spots (EU) and the 50 VK2ABC spots (OC) are hidden: 100 of the 200.
    EXPECT_EQ(Spots()->StatusText(), QStringLiteral("100 spots hidden by filters"));
    fake.Send(Line("DL1AA", "21025.0", "UA9ABC", "CW", "1206Z") +
              Line("DL1AA", "21026.0", "F5ABC", "CW", "1206Z"));
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->Feed().Stream().Spots().size() == 202; }));
    Pump(100);
    EXPECT_GE(RowOf("UA9ABC"), 0);  // Asiatic Russia
    EXPECT_EQ(RowOf("F5ABC"), -1);
    // UA9ABC counts as Asia and shows; F5ABC is the one more hidden spot, which gives 101.
    EXPECT_EQ(Spots()->StatusText(), QStringLiteral("101 spots hidden by filters"));
}

// A flood past the spot limit: the table keeps a row for each of the newest spots only, and
// "Save Spots" has as many.
TEST_F(SpotsFlood, AFloodPastTheSpotLimitKeepsTheNewestRows) {
    // The limit is stored before LoadClusterSettings, so the feed keeps only 100 spots.
    RegistryKey::Create(kClusterKey)->WriteDword("SpotRows", 100);
    Cluster()->LoadClusterSettings();
    Cluster()->ConnectTo("FAKE");
    ASSERT_TRUE(fake.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
    std::string flood;
    // A thousand distinct calls, so nothing folds and each kept spot is its own row.
    for (int i = 0; i < 1000; ++i)
        flood += Line("DL1AA", "14025.0", "JA1A" + std::to_string(i), "CW", "1200Z");
    fake.Flood(flood, 1, false);
    // JA1A999 is the last line sent, so its row marks the end of the flood.
    ASSERT_TRUE(PumpUntil([&] { return RowOf("JA1A999") >= 0; }, 20000));
    Pump(200);
    EXPECT_EQ(Cluster()->Feed().Stream().Spots().size(), 100u);
    EXPECT_EQ(FilledRows(), 100);
    EXPECT_EQ(Model().rowCount(), Model().DataRowCount());
    // Of calls 0 to 999, the newest hundred are 900 to 999, so JA1A899 is gone and JA1A900 is the
    // oldest kept.
    EXPECT_EQ(RowOf("JA1A899"), -1);
    EXPECT_EQ(Model().CellText(RowOf("JA1A900"), M::kCountryColumn), QStringLiteral("Japan"));
}

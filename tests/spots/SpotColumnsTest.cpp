// The Spots table beyond DX and KHz: what each column says of real spot lines, folding of
// duplicates, the continent, mode and skimmer filters, watched calls and hidden columns.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <map>

#include "platform/Modal.h"
#include "platform/Registry.h"
#include "prefix/CDxccDatabase.h"
#include "spots/CPageTable.h"
#include "spots/CTableFilterDialog.h"
#include "spots/RigMode.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

using M = SpotTableModel;

// A spot line in the columns clusters use: frequency ending at column 23, DX call from 26,
// comment from 39, time at 70.
std::string Line(const std::string& spotter, const std::string& freq, const std::string& call,
                 const std::string& comment, const std::string& time) {
    std::string line = "DX de " + spotter + ":";
    line += std::string(line.size() + freq.size() < 24 ? 24 - line.size() - freq.size() : 1, ' ');
    line += freq + "  " + call;
    line.resize(std::max<std::size_t>(line.size() + 1, 39), ' ');
    line += comment;
    line.resize(std::max<std::size_t>(line.size() + 1, 70), ' ');
    return line + time;
}

std::shared_ptr<const CDxccDatabase> ShippedDatabase() {
    static const auto db = [] {
        auto d = std::make_shared<CDxccDatabase>();
        d->LoadRecordsFromFile(qEnvironmentVariable("ORVALE_SOURCE_DIR") +
                               QStringLiteral("/data/url/DXCC.dat"));
        return d;
    }();
    return db;
}

class SpotColumns : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        model.SetDatabase(ShippedDatabase());
        ASSERT_FALSE(ShippedDatabase()->IsEmpty());
    }
    void Arrive(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines) spots.push_back(DxSpot::FromLine(l));
        model.AppendSpotRows(spots);
        model.AnnounceRows();
    }
    // The filled rows as "CALL freq" in table order.
    std::vector<std::string> Filled() {
        std::vector<std::string> rows;
        for (int r = 0; r < model.DataRowCount(); ++r)
            if (!model.RowEmpty(r))
                rows.push_back(std::string(model.RowText(r, 0)) + " " +
                               std::string(model.RowText(r, 1)));
        return rows;
    }
    int RowOf(const char* call) {
        for (int r = 0; r < model.DataRowCount(); ++r)
            if (model.RowText(r, 0) == call) return r;
        return -1;
    }
    QString Cell(const char* call, int column) {
        const int r = RowOf(call);
        EXPECT_GE(r, 0) << call;
        return r < 0 ? QString() : model.CellText(r, column);
    }

    SpotList spots;
    SpotTableModel model;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(SpotColumns, ValuesOfRealSpotLines) {
    Arrive({
        Line("EA5WU-#", "7020.0", "R1FJ", "CW 18 dB 25 WPM CQ", "1932Z"),
        Line("DL8LAS", "14025.0", "EA8/DL1ABC", "up 1", "0815Z"),
        Line("K1TTT", "14260.0", "G4ABC/MM", "ssb, Atlantic", "1210Z"),
        Line("JA1XYZ", "14074.5", "VK2ABC", "FT8 -12 dB 1234 Hz", "0101Z JN58"),
        Line("W3LPL", "5357.0", "K1ABC", "FT8", "2359Z"),
        Line("OH2BH", "50313.0", "ZS6ABC", "tnx qso", "1400Z"),
        Line("DK0WCY-2", "3510.0", "3DA0XY", "cw", "0030Z"),
    });
    const struct {
        const char* call;
        const char* utc;
        const char* band;
        const char* mode;
        const char* country;
        const char* continent;
        const char* cq;
        const char* spotter;
        const char* spotterContinent;
        const char* comment;
        const char* snr;
        const char* wpm;
    } rows[] = {
        // A skimmer: its report fills SNR and WPM; R1FJ is a whole-call entry.
        {"R1FJ", "1932Z", "40M", "CW", "Franz Josef Land", "EU", "40", "EA5WU-#", "EU",
         "CW 18 dB 25 WPM CQ", "18", "25"},
        // The location part of a portable call; no mode word: the CW segment of 20 m.
        {"EA8/DL1ABC", "0815Z", "20M", "CW", "Canary Islands", "AF", "33", "DL8LAS", "EU", "up 1",
         "", ""},
        // /MM says nothing of the location: the home call counts.
        {"G4ABC/MM", "1210Z", "20M", "SSB", "England", "EU", "14", "K1TTT", "NA", "ssb, Atlantic",
         "", ""},
        // A locator after the time; no SNR for a spotter who is not a skimmer.
        {"VK2ABC", "0101Z", "20M", "FT8", "Australia", "OC", "30", "JA1XYZ", "AS",
         "FT8 -12 dB 1234 Hz", "", ""},
        {"K1ABC", "2359Z", "60M", "FT8", "United States of America", "NA", "5", "W3LPL", "NA",
         "FT8", "", ""},
        // 6 m: the mode from the FT8 calling frequency.
        {"ZS6ABC", "1400Z", "6M", "FT8", "South Africa", "AF", "38", "OH2BH", "EU", "tnx qso", "",
         ""},
        // A second login of a spotter ("-2") still names its continent.
        {"3DA0XY", "0030Z", "80M", "CW", "Kingdom of Eswatini", "AF", "38", "DK0WCY-2", "EU", "cw",
         "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(Cell(r.call, M::kTimeColumn), QLatin1String(r.utc));
        EXPECT_EQ(Cell(r.call, M::kBandColumn), QLatin1String(r.band));
        EXPECT_EQ(Cell(r.call, M::kModeColumn), QLatin1String(r.mode));
        EXPECT_EQ(Cell(r.call, M::kCountryColumn), QLatin1String(r.country));
        EXPECT_EQ(Cell(r.call, M::kContinentColumn), QLatin1String(r.continent));
        EXPECT_EQ(Cell(r.call, M::kCqZoneColumn), QLatin1String(r.cq));
        EXPECT_EQ(Cell(r.call, M::kSpotterColumn), QLatin1String(r.spotter));
        EXPECT_EQ(Cell(r.call, M::kSpotterContinentColumn), QLatin1String(r.spotterContinent));
        EXPECT_EQ(Cell(r.call, M::kCommentColumn), QLatin1String(r.comment));
        EXPECT_EQ(Cell(r.call, M::kSnrColumn), QLatin1String(r.snr));
        EXPECT_EQ(Cell(r.call, M::kWpmColumn), QLatin1String(r.wpm));
        EXPECT_EQ(Cell(r.call, M::kSpottersColumn), QStringLiteral("1"));
    }
    // The views read the same texts, and every column has a title.
    const int r = RowOf("R1FJ");
    EXPECT_EQ(model.data(model.index(r, M::kCountryColumn)).toString(),
              QStringLiteral("Franz Josef Land"));
    for (int c = 0; c < M::kColumnCount; ++c)
        EXPECT_FALSE(model.headerData(c, Qt::Horizontal).toString().isEmpty()) << c;
}

TEST_F(SpotColumns, DuplicatesFoldWithinTheWindow) {
    Arrive({
        Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),
        Line("DL2BB", "14026.1", "JA1ABC", "up 2", "1210Z"),   // 10 minutes: folds
        Line("DL1AA", "14026.3", "JA1ABC", "again", "1212Z"),  // the same spotter again
        Line("DL3CC", "7010.0", "JA1ABC", "", "1212Z"),        // another band: its own row
        Line("DL3CC", "14027.0", "JA1ABC", "late", "1223Z"),   // 11 minutes after: a new row
        Line("DL4DD", "21010.0", "VK2ABC", "", "2355Z"),
        Line("DL5EE", "21011.0", "VK2ABC", "", "0003Z"),  // across midnight: 8 minutes
        // Midnight itself is a time of its own, not "no time": 5 minutes from 2355Z.
        Line("DL4DD", "28010.0", "ZL1ABC", "", "2355Z"),
        Line("DL5EE", "28011.0", "ZL1ABC", "", "0000Z"),
    });
    EXPECT_EQ(Filled(), (Texts{"JA1ABC 14026.3", "JA1ABC 7010.0", "JA1ABC 14027.0",
                               "VK2ABC 21011.0", "ZL1ABC 28011.0"}));
    EXPECT_EQ(model.CellText(RowOf("ZL1ABC"), M::kTimeColumn), QStringLiteral("0000Z"));
    // The row shows the newest spot and counts different spotters.
    EXPECT_EQ(model.CellText(0, M::kTimeColumn), QStringLiteral("1212Z"));
    EXPECT_EQ(model.CellText(0, M::kCommentColumn), QStringLiteral("again"));
    EXPECT_EQ(model.CellText(0, M::kSpotterColumn), QStringLiteral("DL1AA"));
    EXPECT_EQ(model.CellText(0, M::kSpottersColumn), QStringLiteral("2"));
    EXPECT_EQ(model.CellText(3, M::kSpottersColumn), QStringLiteral("2"));
    EXPECT_EQ(model.HiddenSpotCount(), 0u);

    // A window of 0 lists every spot, and the listed rows follow at once.
    SpotTableSettings never;
    never.foldMinutes = 0;
    model.SetSettings(never);
    EXPECT_EQ(Filled().size(), spots.size());
    // A window of 20 minutes folds the late spot too.
    SpotTableSettings wide;
    wide.foldMinutes = 20;
    model.SetSettings(wide);
    EXPECT_EQ(Filled(),
              (Texts{"JA1ABC 14027.0", "JA1ABC 7010.0", "VK2ABC 21011.0", "ZL1ABC 28011.0"}));
    EXPECT_EQ(model.CellText(0, M::kSpottersColumn), QStringLiteral("3"));
}

// One call on one band in two modes is two stations to work: CW, phone and data fold apart.
TEST_F(SpotColumns, SpotsFoldWithinTheirModeGroupOnly) {
    Arrive({
        Line("DL1AA", "14074.0", "JA1ABC", "FT8 -12 dB", "1200Z"),
        Line("DL2BB", "14025.0", "JA1ABC", "CW 599", "1201Z"),  // CW: a row of its own
        Line("DL3CC", "14080.0", "JA1ABC", "FT4", "1202Z"),     // data again: folds with FT8
        Line("DL4DD", "14195.0", "JA1ABC", "", "1203Z"),        // phone by the band plan
        Line("DL5EE", "14200.0", "JA1ABC", "AM", "1204Z"),      // phone: folds with it
        Line("DL6FF", "14026.0", "JA1ABC", "", "1205Z"),        // CW by the band plan: folds
    });
    EXPECT_EQ(Filled(), (Texts{"JA1ABC 14080.0", "JA1ABC 14026.0", "JA1ABC 14200.0"}));
    EXPECT_EQ(model.CellText(0, M::kModeColumn), QStringLiteral("FT4"));
    EXPECT_EQ(model.CellText(1, M::kModeColumn), QStringLiteral("CW"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.CellText(row, M::kSpottersColumn), QStringLiteral("2")) << row;
}

TEST_F(SpotColumns, FiltersApplyToListedAndNewSpots) {
    Arrive({
        Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),  // AS, spotted from EU
        Line("K1TTT", "14030.0", "DL1ABC", "CW", "1201Z"),  // EU, spotted from NA
        Line("EA5WU-#", "7020.0", "R1FJ", "CW 8 dB 25 WPM", "1202Z"),
        Line("EA5WU-#", "7021.0", "UA9ABC", "CW 20 dB 22 WPM", "1202Z"),
        Line("JA1XYZ", "14074.0", "VK2ABC", "FT8", "1203Z"),  // OC, spotted from AS
        Line("DL1AA", "14030.0", "QQ1QQ", "CW", "1204Z"),     // no entity
    });
    ASSERT_EQ(Filled().size(), 6u);

    SpotTableSettings europe;
    europe.dxContinents = ContinentBit(QStringLiteral("EU"));
    model.SetSettings(europe);
    EXPECT_EQ(Filled(), (Texts{"DL1ABC 14030.0", "R1FJ 7020.0"}));
    EXPECT_EQ(model.HiddenSpotCount(), 4u);
    // New spots meet the same filter.
    Arrive({Line("W3LPL", "21025.0", "F5ABC", "", "1205Z"),
            Line("W3LPL", "21026.0", "K1ABC", "", "1205Z")});
    EXPECT_EQ(Filled(), (Texts{"DL1ABC 14030.0", "R1FJ 7020.0", "F5ABC 21025.0"}));
    EXPECT_EQ(model.HiddenSpotCount(), 5u);

    // "Spots from my continent only": spotters in Europe.
    SpotTableSettings mine;
    mine.spotterContinents = ContinentBit(QStringLiteral("EU"));
    model.SetSettings(mine);
    EXPECT_EQ(Filled(), (Texts{"JA1ABC 14025.0", "R1FJ 7020.0", "UA9ABC 7021.0", "QQ1QQ 14030.0"}));
    // Unknown entities have a box of their own.
    mine.dxContinents = kAllContinents & ~kUnknownContinentBit;
    model.SetSettings(mine);
    EXPECT_EQ(Filled(), (Texts{"JA1ABC 14025.0", "R1FJ 7020.0", "UA9ABC 7021.0"}));

    // Modes, and skimmer spots hidden or kept from a least SNR on.
    SpotTableSettings modes;
    modes.modeGroups = 1u << static_cast<int>(SpotModeGroup::FT8);
    model.SetSettings(modes);
    EXPECT_EQ(Filled(), (Texts{"VK2ABC 14074.0"}));
    SpotTableSettings skimmers;
    skimmers.skimmer = SkimmerFilter::Hide;
    model.SetSettings(skimmers);
    EXPECT_EQ(RowOf("R1FJ"), -1);
    EXPECT_EQ(RowOf("UA9ABC"), -1);
    EXPECT_GE(RowOf("JA1ABC"), 0);
    skimmers.skimmer = SkimmerFilter::MinimumSnr;
    skimmers.skimmerMinimumSnr = 10;
    model.SetSettings(skimmers);
    EXPECT_EQ(RowOf("R1FJ"), -1);
    EXPECT_GE(RowOf("UA9ABC"), 0);
    EXPECT_EQ(model.HiddenSpotCount(), 1u);
    // The least SNR itself is enough.
    skimmers.skimmerMinimumSnr = 20;
    model.SetSettings(skimmers);
    EXPECT_GE(RowOf("UA9ABC"), 0);
    skimmers.skimmerMinimumSnr = 21;
    model.SetSettings(skimmers);
    EXPECT_EQ(RowOf("UA9ABC"), -1);
}

TEST_F(SpotColumns, WatchedCallsAreHighlighted) {
    Arrive({Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),
            Line("JA1XYZ", "14026.0", "DL1ABC", "CW", "1200Z")});
    const QModelIndex ja = model.index(0, 0), dl = model.index(1, 0);
    EXPECT_FALSE(model.data(ja, Qt::BackgroundRole).isValid());
    // Only the DX call counts here (JA1 also occurs in the second line, as its spotter); an
    // empty entry, which would mark every row, marks none.
    model.SetWatchedCalls(CustomCallList::Parse("JA1,,XX9"));
    EXPECT_TRUE(model.data(ja, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(0, M::kCommentColumn), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(dl, Qt::BackgroundRole).isValid());
    // A new spot of a watched call arrives highlighted.
    Arrive({Line("DL1AA", "7001.0", "JA1QQQ", "CW", "1201Z")});
    EXPECT_TRUE(model.data(model.index(2, 0), Qt::BackgroundRole).isValid());
}

TEST_F(SpotColumns, NewColumnsSortByTheirValues) {
    Arrive({Line("DL1AA", "14025.0", "JA1ABC", "CW", "1205Z"),
            Line("DL1AA", "14026.0", "DL1ABC", "CW", "0905Z"),
            Line("DL1AA", "14027.0", "VK2ABC", "CW", "2305Z")});
    model.Sort(M::kTimeColumn, true);
    EXPECT_EQ(Filled(), (Texts{"DL1ABC 14026.0", "JA1ABC 14025.0", "VK2ABC 14027.0"}));
    model.Sort(M::kCountryColumn, true);  // Australia, Fed. Rep. of Germany, Japan
    EXPECT_EQ(Filled(), (Texts{"VK2ABC 14027.0", "DL1ABC 14026.0", "JA1ABC 14025.0"}));
    EXPECT_TRUE(model.IsNumericColumn(M::kTimeColumn));
    EXPECT_FALSE(model.IsNumericColumn(M::kCountryColumn));
}

// The spot list drops its oldest spots (its length limit): a row goes when its newest spot
// leaves, wherever a sort put it; rows that folded a younger spot stay and still read their
// values; hidden spots that leave no longer count.
TEST_F(SpotColumns, RowsLeaveWithTheirNewestSpot) {
    SpotTableSettings noSkimmers;
    noSkimmers.skimmer = SkimmerFilter::Hide;
    model.SetSettings(noSkimmers);
    Arrive({
        Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),
        Line("DL1AA", "14030.0", "DL1ABC", "CW", "1201Z"),
        Line("EA5WU-#", "14025.0", "UA9ABC", "CW 8 dB", "1201Z"),  // hidden by the filter
        Line("DL2BB", "14026.0", "JA1ABC", "up", "1205Z"),         // folds into the first row
        Line("DL1AA", "14027.0", "VK2ABC", "CW", "1206Z"),
        Line("DL1AA", "7027.0", "ZL1ABC", "CW", "1207Z"),
    });
    ASSERT_EQ(model.HiddenSpotCount(), 1u);
    model.Sort(M::kCallColumn, false);  // ZL1ABC VK2ABC JA1ABC DL1ABC, then the filler rows
    const QPersistentModelIndex vk(model.index(RowOf("VK2ABC"), M::kCommentColumn));
    auto drop = [&](std::size_t n) {
        spots.DropFront(n);
        model.DropOldestSpots(n);
        model.AppendSpotRows(spots);
        model.AnnounceRows();
    };
    drop(3);
    EXPECT_EQ(Filled(), (Texts{"ZL1ABC 7027.0", "VK2ABC 14027.0", "JA1ABC 14026.0"}));
    EXPECT_EQ(model.rowCount(), model.DataRowCount());
    EXPECT_EQ(model.HiddenSpotCount(), 0u);
    EXPECT_EQ(Cell("JA1ABC", M::kCommentColumn), QStringLiteral("up"));
    EXPECT_EQ(Cell("JA1ABC", M::kSpottersColumn), QStringLiteral("2"));
    ASSERT_TRUE(vk.isValid());
    EXPECT_EQ(vk.row(), RowOf("VK2ABC"));
    // A row in the middle of a sorted table.
    drop(1);
    EXPECT_EQ(Filled(), (Texts{"ZL1ABC 7027.0", "VK2ABC 14027.0"}));
    EXPECT_EQ(vk.row(), RowOf("VK2ABC"));
    EXPECT_EQ(vk.data().toString(), QStringLiteral("CW"));
    // New spots still fold into the rows that stay, and get rows of their own.
    Arrive({Line("DL3CC", "7027.5", "ZL1ABC", "", "1210Z"),
            Line("DL3CC", "14025.0", "JA1ABC", "", "1210Z")});
    EXPECT_EQ(Cell("ZL1ABC", M::kSpottersColumn), QStringLiteral("2"));
    EXPECT_EQ(Filled().size(), 3u);
    EXPECT_EQ(model.CellText(RowOf("JA1ABC"), M::kSpottersColumn), QStringLiteral("1"));
    // Back in arrival order, the newest last.
    model.RefillInArrivalOrder(spots);
    EXPECT_EQ(Filled(), (Texts{"VK2ABC 14027.0", "ZL1ABC 7027.5", "JA1ABC 14025.0"}));
}

// A long flood through a short list: thousands of rows come and go (their places are reused
// many times over), and the table ends with the newest spots, folded as they came.
TEST_F(SpotColumns, ALongFloodThroughAShortListKeepsTheNewestRows) {
    constexpr std::size_t kLimit = 500;
    for (int i = 0; i < 6000; ++i) {
        const int k = i / 2;
        const std::string call = "JA" + std::to_string(k % 9 + 1) + "A" + std::to_string(k);
        // Every call is spotted twice in a row, by two spotters: one row per call.
        spots.AppendLine(Line(i % 2 ? "DL2BB" : "DL1AA", "14025.0", call, "CW", "1200Z"));
        if (spots.size() > kLimit) {
            spots.pop_front();
            model.DropOldestSpots(1);
        }
        model.AppendSpotRows(spots);
        if (i % 97 == 0) model.AnnounceRows();
    }
    model.AnnounceRows();
    const Texts rows = Filled();
    ASSERT_EQ(rows.size(), kLimit / 2);
    EXPECT_EQ(rows.front(), "JA6A2750 14025.0");
    EXPECT_EQ(rows.back(), "JA3A2999 14025.0");
    EXPECT_EQ(model.CellText(0, M::kSpottersColumn), QStringLiteral("2"));
    EXPECT_EQ(model.CellText(0, M::kCountryColumn), QStringLiteral("Japan"));
    EXPECT_EQ(model.rowCount(), model.DataRowCount());
}

// A flood through a short list while the table is sorted by DX call or frequency: rows read
// their call and frequency from their newest spot, so a row whose spot left shows nothing
// (never another spot's text, nor the freed text of its own) until it goes; the sort stays
// as chosen, and sorting again puts the newest spot of each call in order.
TEST_F(SpotColumns, ASortedTableReadsOnlyListedSpotsThroughAFlood) {
    constexpr std::size_t kLimit = 300;
    const struct {
        int column;
        bool ascending;
    } cases[] = {{M::kCallColumn, true}, {M::kFrequencyColumn, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        spots.clear();
        model.ClearSpots(0);
        model.Sort(c.column, c.ascending);
        // Each call's newest spot in the list: what its one row must show.
        auto expected = [&] {
            std::map<std::string, std::string> newest;
            for (const DxSpot& s : spots) newest[std::string(s.dxCall())] = s.freqText();
            return newest;
        };
        auto check = [&] {
            const auto newest = expected();
            std::map<std::string, std::string> shown;
            for (int r = 0; r < model.DataRowCount(); ++r) {
                const std::string call(model.RowText(r, M::kCallColumn));
                const std::string freq(model.RowText(r, M::kFrequencyColumn));
                if (call.empty()) {
                    EXPECT_EQ(freq, "");
                    continue;
                }
                EXPECT_TRUE(shown.emplace(call, freq).second) << "two rows of " << call;
            }
            EXPECT_EQ(shown, newest);
        };
        for (int i = 0; i < 6000; ++i) {
            // Spots come in pairs of a call (the second folds in with a new frequency); a
            // call comes back 706 spots later, when its row has gone with the list.
            const int k = (i / 2 * 37) % 353;
            const std::string call = "JA" + std::to_string(k % 9 + 1) + "A" + std::to_string(k);
            const int khz = (k % 2 ? 7000 : 14000) + (i * 13) % 300;  // in the band
            spots.AppendLine(Line("DL1AA", std::to_string(khz) + "." + std::to_string(i % 10), call,
                                  "CW", "1200Z"));
            if (spots.size() > kLimit) {
                const std::size_t drop = i % 5 == 0 ? 3 : 1;
                spots.DropFront(drop);
                model.DropOldestSpots(drop);
            }
            model.AppendSpotRows(spots);
            if (i % 7 == 0) check();  // gone rows not yet announced away among them
            if (i % 97 == 0) model.AnnounceRows();
            if (i % 1000 == 999) model.Sort(c.column, c.ascending);
        }
        EXPECT_EQ(model.SortColumn(), c.column);
        EXPECT_EQ(model.SortAscending(), c.ascending);
        model.Sort(c.column, c.ascending);
        check();
        const auto newest = expected();
        ASSERT_EQ(Filled().size(), newest.size());
        for (int r = 1; r < static_cast<int>(newest.size()); ++r) {
            const std::string_view a = model.RowText(r - 1, c.column);
            const std::string_view b = model.RowText(r, c.column);
            if (c.column == M::kCallColumn)
                EXPECT_LT(a, b);
            else
                EXPECT_GE(std::stod(std::string(a)), std::stod(std::string(b)));
        }
    }
}

// The page: columns hidden from the header's menu and kept, the filter dialog, "my continent"
// and the status line.
class SpotsPageColumns : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        page = std::make_unique<CPageTable>();
        page->Model()->SetDatabase(ShippedDatabase());
        page->resize(480, 400);
        page->EnsureCreated();
        page->show();
    }
    void TearDown() override {
        page.reset();
        SetModalHook(nullptr);
    }
    void Arrive(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines) spots.push_back(DxSpot::FromLine(l));
        page->SpotsAppended(spots);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    SpotList spots;
    std::unique_ptr<CPageTable> page;
};

TEST_F(SpotsPageColumns, ColumnsHideFromTheHeaderMenuAndStayHidden) {
    QTableView* table = page->Table();
    for (int c = 0; c < M::kColumnCount; ++c) EXPECT_FALSE(table->isColumnHidden(c)) << c;
    QStringList offered;
    QString choice = QStringLiteral("Comment");
    page->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        offered.clear();
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            offered << a->text();
            if (a->text() == choice) chosen = a;
        }
        return chosen;
    });
    emit table->horizontalHeader()->viewport()->customContextMenuRequested(QPoint(5, 5));
    // DX and KHz are not offered: they always show.
    EXPECT_EQ(offered.size(), M::kColumnCount - 2);
    EXPECT_FALSE(offered.contains(QStringLiteral("DX callsign")));
    EXPECT_TRUE(table->isColumnHidden(M::kCommentColumn));
    EXPECT_EQ(RegistryKey::Open(kClusterKey)->Dword(QStringLiteral("SpotsHiddenColumns"), 0),
              1u << M::kCommentColumn);

    CPageTable later;
    later.EnsureCreated();
    EXPECT_TRUE(later.Table()->isColumnHidden(M::kCommentColumn));
    EXPECT_FALSE(later.Table()->isColumnHidden(M::kCountryColumn));
    // Chosen again, the column comes back.
    emit table->horizontalHeader()->viewport()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(table->isColumnHidden(M::kCommentColumn));
}

TEST_F(SpotsPageColumns, StatusSaysHowManySpotsTheFiltersHide) {
    EXPECT_TRUE(page->StatusLine()->isHidden());
    const QRect full = page->Table()->geometry();
    Arrive({Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),
            Line("K1TTT", "14030.0", "DL1ABC", "CW", "1201Z"),
            Line("K1TTT", "14031.0", "DL2ABC", "CW", "1201Z")});
    // My callsign is in Europe: only European spotters stay.
    RegistryKey::Create(kClusterKey)
        ->WriteString(QStringLiteral("Callsign"), QStringLiteral("ea5wu"));
    EXPECT_EQ(page->MyContinent(), QStringLiteral("EU"));
    page->InitMenu(page->PageMenu(), 0);
    ASSERT_TRUE(page->Command(CPageTable::ID_MY_CONTINENT)->isEnabled());
    EXPECT_FALSE(page->Command(CPageTable::ID_MY_CONTINENT)->isChecked());
    page->TriggerCommand(CPageTable::ID_MY_CONTINENT);
    EXPECT_TRUE(page->Command(CPageTable::ID_MY_CONTINENT)->isChecked());
    EXPECT_EQ(page->StatusText(), QStringLiteral("2 spots hidden by filters"));
    EXPECT_FALSE(page->StatusLine()->isHidden());
    EXPECT_EQ(page->StatusLine()->text(), page->StatusText());
    EXPECT_LT(page->Table()->geometry().height(), full.height());
    // Stored for the next start.
    EXPECT_EQ(ReadSpotTableSettings().spotterContinents, ContinentBit(QStringLiteral("EU")));
    // Again: every continent, nothing hidden, the line goes.
    page->TriggerCommand(CPageTable::ID_MY_CONTINENT);
    EXPECT_EQ(page->StatusText(), QString());
    EXPECT_TRUE(page->StatusLine()->isHidden());
    EXPECT_EQ(page->Table()->geometry(), full);
}

// A screen reader meets the columns the user sees, with their titles, and reads the status
// line's text, not only what it is.
TEST_F(SpotsPageColumns, ScreenReadersMeetTheShownColumnsAndTheStatusText) {
    Arrive({Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z")});
    SpotTableSettings settings;
    settings.hiddenColumns = (1u << M::kBandColumn) | (1u << M::kCountryColumn);
    settings.modeGroups &= ~(1u << static_cast<unsigned>(SpotModeGroup::Phone));
    WriteSpotTableSettings(settings);
    page->ApplyTableSettings();
    Arrive({Line("DL1AA", "14195.0", "JA1SSB", "SSB", "1201Z")});  // hidden by the mode filter

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(page->Table());
    ASSERT_TRUE(table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_TRUE(cells);
    QStringList shown;
    for (int c = 0; c < M::kColumnCount; ++c)
        if (c != M::kBandColumn && c != M::kCountryColumn) shown << M::ColumnTitle(c);
    ASSERT_EQ(cells->columnCount(), shown.size());
    for (int c = 0; c < cells->columnCount(); ++c) {
        EXPECT_EQ(cells->columnDescription(c), shown[c]);
        QAccessibleInterface* cell = cells->cellAt(0, c);
        ASSERT_TRUE(cell && cell->tableCellInterface()) << c;
        const QList<QAccessibleInterface*> header = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header[0]->text(QAccessible::Name), shown[c]);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
    }
    EXPECT_EQ(cells->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("JA1ABC"));
    EXPECT_EQ(cells->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("CW"));  // Mode
    // The cells keep the numbers Qt's view gives them in its events: (row + 1) x (columns + 1)
    // + column + 1; a hidden column's cells say they are not there.
    auto number = [](int row, int column) {
        return (row + 1) * (M::kColumnCount + 1) + column + 1;
    };
    EXPECT_EQ(table->child(number(0, M::kModeColumn))->text(QAccessible::Name),
              QStringLiteral("CW"));
    EXPECT_EQ(table->indexOfChild(cells->cellAt(0, 3)), number(0, M::kModeColumn));
    EXPECT_TRUE(table->child(number(0, M::kBandColumn))->state().invisible);
    EXPECT_TRUE(table->child(number(-1, M::kCountryColumn))->state().invisible);
    EXPECT_FALSE(table->child(number(-1, M::kModeColumn))->state().invisible);
    // Rows are selected whole through the table.
    EXPECT_TRUE(cells->selectRow(0));
    EXPECT_EQ(cells->selectedRows(), QList<int>{0});
    EXPECT_EQ(cells->selectedCellCount(), shown.size());

    // The status line follows with the next view update.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !page->StatusLine()->isHidden(); }, 5000));
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(page->StatusLine());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("1 spot hidden by filters"));
}

TEST_F(SpotsPageColumns, FilterDialogStoresWhatThePageApplies) {
    Arrive({Line("DL1AA", "14025.0", "JA1ABC", "CW", "1200Z"),
            Line("DL1AA", "14074.0", "VK2ABC", "FT8", "1201Z")});
    SetModalHook([](QDialog& d) {
        auto& dialog = dynamic_cast<CTableFilterDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spots Filter"));
        EXPECT_TRUE(dialog.ModeBox(static_cast<int>(SpotModeGroup::CW))->isChecked());
        EXPECT_FALSE(dialog.MyContinentButton()->isEnabled());  // no callsign yet
        dialog.ModeBox(static_cast<int>(SpotModeGroup::CW))->setChecked(false);
        dialog.FoldMinutes()->setValue(3);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    page->TriggerCommand(CPageTable::ID_TABLE_FILTER);
    EXPECT_EQ(page->Model()->HiddenSpotCount(), 1u);
    EXPECT_EQ(page->StatusText(), QStringLiteral("1 spot hidden by filters"));
    const SpotTableSettings stored = ReadSpotTableSettings();
    EXPECT_EQ(stored.foldMinutes, 3);
    EXPECT_FALSE(stored.modeGroups & (1u << static_cast<int>(SpotModeGroup::CW)));
    // Cancel changes nothing.
    SetModalHook([](QDialog& d) {
        dynamic_cast<CTableFilterDialog&>(d).ModeBox(0)->setChecked(true);
        return int(QDialog::Rejected);
    });
    page->TriggerCommand(CPageTable::ID_TABLE_FILTER);
    EXPECT_EQ(page->Model()->HiddenSpotCount(), 1u);
}

// The radio is set only to modes it has: the table's words, folded to CW, phone and data.
TEST(RigMode, FromTheSpotsText) {
    struct {
        const char* text;
        station::SpotMode mode;
    } cases[] = {
        {"CW 23 dB 25 WPM CQ", station::SpotMode::Cw},
        {"cw", station::SpotMode::Cw},
        {"FT8 -12 dB 1234 Hz", station::SpotMode::Digital},
        {"rtty up 1", station::SpotMode::Digital},
        {"PSK31", station::SpotMode::Digital},
        {"59 ssb", station::SpotMode::Phone},
        {"USB", station::SpotMode::Phone},
        {"lsb split up 5", station::SpotMode::Phone},
        {"tnx QSO", station::SpotMode::Unknown},
        {"CWOPS member", station::SpotMode::Unknown},  // a whole word only
        {"FM", station::SpotMode::Unknown},            // not a mode the radio is set to
        {"", station::SpotMode::Unknown},
        {"ssb, then CW", station::SpotMode::Phone},  // the first named wins
    };
    for (const auto& c : cases) EXPECT_EQ(RigModeFromText(c.text), c.mode) << c.text;
}

// Tuning takes the mode the Mode column shows: the comment's, else the band plan's; a named
// mode the radio is not set to keeps the band plan out.
TEST(RigMode, ModesOfASpotAreTheTablesMode) {
    using station::SpotMode;
    struct {
        const char* comment;
        long long kHz;
        SpotMode named;
        SpotMode fromBandPlan;
    } cases[] = {
        {"tnx QSO", 14195, SpotMode::Unknown, SpotMode::Phone},
        {"", 3790, SpotMode::Unknown, SpotMode::Phone},
        {"", 14025, SpotMode::Unknown, SpotMode::Cw},
        {"up 2", 7074, SpotMode::Unknown, SpotMode::Digital},  // FT8's calling frequency
        {"cw", 14195, SpotMode::Cw, SpotMode::Unknown},
        {"FT8 -12 dB", 14025, SpotMode::Digital, SpotMode::Unknown},
        {"FM", 14195, SpotMode::Unknown, SpotMode::Unknown},
        {"", 0, SpotMode::Unknown, SpotMode::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comment) + " " + std::to_string(c.kHz));
        const station::SpotModes modes = RigModesOf(c.comment, c.kHz);
        EXPECT_EQ(modes.named, c.named);
        EXPECT_EQ(modes.fromBandPlan, c.fromBandPlan);
    }
}

// The node's listing (sh/dx) in the spot list and the Spots table: oldest first, in time order
// among the live spots, with its dates, and never twice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>

#include "cluster/ClusterFeed.h"
#include "cluster/StreamProcessor.h"
#include "spots/CPageTable.h"
#include "spots/SpotDetails.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTime.h"
#include "support/TempHome.h"

namespace {

// 14 December 2026, 12:00 UTC.
constexpr std::int64_t kNoon = (20801LL * 24 + 12) * 3600;

// A live spot line as nodes send it.
std::string Live(const std::string& spotter, const std::string& freq, const std::string& call,
                 const std::string& time) {
    std::string line = "DX de " + spotter + ":";
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    line.resize(70, ' ');
    return line + time + "\r\n";
}

// A row of DXSpider's answer to sh/dx.
std::string Row(const std::string& freq, const std::string& call, const std::string& date,
                const std::string& time, const std::string& spotter) {
    std::string row = std::string(9 - freq.size(), ' ') + freq + " " + call;
    row.resize(20, ' ');
    row += std::string(11 - date.size(), ' ') + date + " " + time + " cw";
    row.resize(70, ' ');
    return row + "<" + spotter + ">\r\n";
}

struct Sink : StreamSink {
    std::vector<std::size_t> reorderedFrom;
    int appends = 0;
    void AppendToTerminal(std::string_view) override {}
    void AppendSpotRows(const SpotList&) override { ++appends; }
    void SpotsReordered(const SpotList&, std::size_t from) override {
        reorderedFrom.push_back(from);
    }
};

// The list as "CALL time", with the date of a listed spot.
std::vector<std::string> Listed(const SpotList& spots) {
    std::vector<std::string> out;
    for (const DxSpot& spot : spots) {
        std::string text(spot.dxCall());
        const int day = spot_time::DayOfSpotLine(spot.line);
        if (day >= 0) text += " " + spot_time::ShortDate(day);
        const int minute = std::max(ReadSpotLineParts(spot.line).minuteOfDay, 0);
        char time[16];
        std::snprintf(time, sizeof time, " %02d%02dZ", minute / 60, minute % 60);
        text += time;
        out.push_back(text);
    }
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(ListedSpots, EnterOldestFirstAmongTheLiveSpotsWithTheirDates) {
    Sink sink;
    StreamProcessor p(sink);
    p.SetUtcClock([] { return kNoon; });
    p.ProcessText(Live("Q5AAA", "21010.0", "Q1LIVE", "1150Z"));
    ASSERT_EQ(sink.appends, 1);
    // Newest first, as the node answers; a live spot comes in the middle of it.
    p.ProcessText(Row("14025.0", "K1ABC", "14-Dec-2026", "1145Z", "G4ABC") +
                  Row("7003.5", "JA1XYZ", "14-Dec-2026", "1130Z", "DL1ABC") +
                  Live("Q5AAA", "28010.0", "Q1NEW", "1201Z") +
                  Row("14026.0", "VK2ABC", "13-Dec-2026", "2350Z", "G4ABC"));
    EXPECT_EQ(Listed(p.Spots()), (Texts{"VK2ABC 13-Dec 2350Z", "JA1XYZ 14-Dec 1130Z",
                                        "K1ABC 14-Dec 1145Z", "Q1LIVE 1150Z", "Q1NEW 1201Z"}));
    // Everything moved: the views take the list again from its start.
    EXPECT_EQ(sink.reorderedFrom, std::vector<std::size_t>{0});

    // A listing that comes in two pieces, the newer half first, ends in time order too;
    // spots newer than all listed ones are only appended.
    p.ProcessText(Row("3510.0", "OH1AA", "14-Dec-2026", "1159Z", "G4ABC") +
                  Row("3511.0", "OH2BB", "14-Dec-2026", "1158Z", "G4ABC"));
    EXPECT_EQ(sink.reorderedFrom.size(), 2u);  // they go in before Q1NEW
    p.ProcessText(Row("3512.0", "OH3CC", "14-Dec-2026", "1155Z", "G4ABC") +
                  Row("3513.0", "OH4DD", "14-Dec-2026", "1149Z", "G4ABC"));
    EXPECT_EQ(Listed(p.Spots()),
              (Texts{"VK2ABC 13-Dec 2350Z", "JA1XYZ 14-Dec 1130Z", "K1ABC 14-Dec 1145Z",
                     "OH4DD 14-Dec 1149Z", "Q1LIVE 1150Z", "OH3CC 14-Dec 1155Z",
                     "OH2BB 14-Dec 1158Z", "OH1AA 14-Dec 1159Z", "Q1NEW 1201Z"}));
    ASSERT_EQ(sink.reorderedFrom.size(), 3u);
    EXPECT_EQ(sink.reorderedFrom.back(), 3u);  // the spots before OH4DD stand as they stood
    const int appends = sink.appends;
    p.ProcessText(Row("1840.0", "OH5EE", "14-Dec-2026", "1202Z", "G4ABC"));
    EXPECT_EQ(sink.appends, appends + 1);
    EXPECT_EQ(Listed(p.Spots()).back(), "OH5EE 14-Dec 1202Z");
}

TEST(ListedSpots, SpotsTheListHoldsAreNotAddedAgain) {
    Sink sink;
    StreamProcessor p(sink);
    p.SetUtcClock([] { return kNoon; });
    p.ProcessText(Live("G4ABC", "14025.0", "K1ABC", "1145Z"));  // heard live, then listed
    const std::string listing = Row("14025.0", "K1ABC", "14-Dec-2026", "1145Z", "G4ABC") +
                                Row("7003.5", "JA1XYZ", "14-Dec-2026", "1130Z", "DL1ABC") +
                                Row("7003.5", "JA1XYZ", "14-Dec-2026", "1130Z", "DL1ABC");
    p.ProcessText(listing);
    EXPECT_EQ(Listed(p.Spots()), (Texts{"JA1XYZ 14-Dec 1130Z", "K1ABC 1145Z"}));
    // Every reconnection asks for the listing again: nothing new, nothing moves.
    const std::size_t reorders = sink.reorderedFrom.size();
    for (int i = 0; i < 3; ++i) p.ProcessText(listing);
    EXPECT_EQ(p.Spots().size(), 2u);
    EXPECT_EQ(sink.reorderedFrom.size(), reorders);
    // Another spotter, frequency or time is another spot.
    p.ProcessText(Row("14025.0", "K1ABC", "14-Dec-2026", "1145Z", "DL1ABC") +
                  Row("14025.1", "K1ABC", "14-Dec-2026", "1145Z", "G4ABC") +
                  Row("14025.0", "K1ABC", "13-Dec-2026", "1145Z", "G4ABC"));
    EXPECT_EQ(p.Spots().size(), 5u);
}

// At its length limit the list keeps the newest spots by time: a listed spot older than all it
// keeps stays out, without making the views take the list again.
TEST(ListedSpots, AtTheLengthLimitTheListKeepsTheNewest) {
    Sink sink;
    StreamProcessor p(sink);
    p.SetUtcClock([] { return kNoon; });
    p.SetListLimits(3, 3);
    for (const char* time : {"1150Z", "1151Z", "1152Z", "1153Z"})
        p.ProcessText(Live("Q5AAA", "21010.0", "Q1LIVE", time));
    p.ProcessText(Row("7003.5", "JA1XYZ", "14-Dec-2026", "1100Z", "DL1ABC"));
    EXPECT_EQ(Listed(p.Spots()), (Texts{"Q1LIVE 1151Z", "Q1LIVE 1152Z", "Q1LIVE 1153Z"}));
    EXPECT_TRUE(sink.reorderedFrom.empty());
    p.ProcessText(Row("14025.0", "K1ABC", "14-Dec-2026", "1152Z", "G4ABC") +
                  Row("7003.5", "JA1XYZ", "14-Dec-2026", "1101Z", "DL1ABC"));
    EXPECT_EQ(Listed(p.Spots()), (Texts{"Q1LIVE 1152Z", "K1ABC 14-Dec 1152Z", "Q1LIVE 1153Z"}));
    EXPECT_EQ(sink.reorderedFrom, std::vector<std::size_t>{0});
}

namespace {

// The cluster's feed with the Spots page over it, both on the test's clock.
class ListedSpotsTable : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        feed.SetUtcClock([] { return kNoon; });
        page.Model()->SetUtcClock([] { return kNoon; });
        page.resize(400, 300);
        page.EnsureCreated();
    }
    SpotTableModel& Model() { return *page.Model(); }
    void Show() {
        Model().AnnounceRows();
        QCoreApplication::processEvents();
    }
    int RowOf(std::string_view call, std::string_view freq) {
        for (int r = 0; r < Model().DataRowCount(); ++r)
            if (Model().RowText(r, 0) == call && Model().RowText(r, 1) == freq) return r;
        return -1;
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (int r = 0; r < Model().DataRowCount(); ++r)
            if (!Model().RowEmpty(r)) calls.emplace_back(Model().RowText(r, 0));
        return calls;
    }

    ClusterFeed feed;
    CPageTable page{&feed};
};

}  // namespace

// The table folds a call's spots into its newest, shows the date of a spot from another day,
// and lists the listing's spots above the live ones they are older than.
TEST_F(ListedSpotsTable, RowsShowTheNewestSpotAndTheDateOfAnotherDay) {
    feed.ProcessText(Live("Q5AAA", "21010.0", "Q1LIVE", "1150Z"));
    feed.ProcessText(Row("14026.0", "K1ABC", "14-Dec-2026", "1145Z", "G4ABC") +
                     Row("14025.0", "K1ABC", "14-Dec-2026", "1140Z", "DL1ABC") +
                     Row("7003.5", "JA1XYZ", "13-Dec-2026", "2350Z", "DL1ABC"));
    Show();
    EXPECT_EQ(Calls(), (Texts{"JA1XYZ", "K1ABC", "Q1LIVE"}));
    const int k1abc = RowOf("K1ABC", "14026.0");
    ASSERT_GE(k1abc, 0);
    EXPECT_EQ(Model().CellText(k1abc, SpotTableModel::kTimeColumn), QStringLiteral("1145Z"));
    EXPECT_EQ(Model().CellText(k1abc, SpotTableModel::kSpottersColumn), QStringLiteral("2"));
    const int ja1xyz = RowOf("JA1XYZ", "7003.5"), live = RowOf("Q1LIVE", "21010.0");
    ASSERT_GE(ja1xyz, 0);
    ASSERT_GE(live, 0);
    EXPECT_EQ(Model().CellText(ja1xyz, SpotTableModel::kTimeColumn),
              QStringLiteral("13-Dec 2350Z"));
    EXPECT_EQ(Model().CellText(live, SpotTableModel::kTimeColumn), QStringLiteral("1150Z"));
    // Sorted by time, yesterday's spot comes first.
    Model().Sort(SpotTableModel::kTimeColumn, true);
    EXPECT_EQ(Calls(), (Texts{"JA1XYZ", "K1ABC", "Q1LIVE"}));
    Model().Sort(SpotTableModel::kTimeColumn, false);
    EXPECT_EQ(Calls(), (Texts{"Q1LIVE", "K1ABC", "JA1XYZ"}));
}

// A spot of yesterday and one of today at the same time of day are a day apart, not folded.
TEST_F(ListedSpotsTable, AListedSpotFoldsOnlyWithinTheWindowByItsDate) {
    feed.ProcessText(Row("14025.0", "K1ABC", "13-Dec-2026", "1158Z", "G4ABC"));
    feed.ProcessText(Live("DL1ABC", "14025.5", "K1ABC", "1159Z"));
    feed.ProcessText(Live("DL2ABC", "14025.6", "K1ABC", "1200Z"));
    Show();
    EXPECT_EQ(Calls(), (Texts{"K1ABC", "K1ABC"}));
    const int today = RowOf("K1ABC", "14025.6");
    ASSERT_GE(today, 0);
    EXPECT_EQ(Model().CellText(today, SpotTableModel::kSpottersColumn), QStringLiteral("2"));
}

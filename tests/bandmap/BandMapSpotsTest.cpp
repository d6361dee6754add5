// Which spots a band map shows, on the real feed: those of its band that are younger than the
// lifetime and pass the Spots table's filters, one per DX call (its newest spot), in frequency
// order; they age by their own spot times and leave with the lifetime or with the list.
#include <gtest/gtest.h>

#include "SpotLines.h"
#include "bandmap/BandMapSpots.h"
#include "cluster/ClusterFeed.h"
#include "cluster/ClusterFeeds.h"
#include "platform/ProgramFolder.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/IgnoreLists.h"
#include "spots/MergedSpots.h"
#include "support/TempHome.h"

using bandmap_test::At;
using bandmap_test::SpotLine;

namespace {

class MapSpots : public testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));  // url/DXCC.dat
        spots.SetChangeHandler([this] { ++changes; });
        spots.SetBand(BandIndexOf(14000));
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const BandMapSpot* s : spots.InFrequencyOrder())
            shown.push_back(s->call + " " + std::string(s->FrequencyText()));
        return shown;
    }

    std::int64_t now = At(12, 10);
    ClusterFeed feed;
    BandMapSpots spots{&feed, [this] { return now; }};
    int changes = 0;
};

}  // namespace

TEST_F(MapSpots, OneLabelPerCallOfItsBandInFrequencyOrder) {
    feed.ProcessText(SpotLine("Q5AAA", "14025.0", "Q1XYZ", "CW 599", 12 * 60 + 5) +
                     SpotLine("Q5AAA", "7010.0", "Q2AAA", "CW", 12 * 60 + 6) +
                     SpotLine("Q5BBB", "14074.0", "Q3BBB", "FT8 -12 dB", 12 * 60 + 9) +
                     // Q1XYZ moved up: the newer spot moves its label.
                     SpotLine("Q5CCC", "14026.5", "Q1XYZ", "", 12 * 60 + 8) +
                     // An older spot of Q3BBB (a listing of past spots) moves nothing.
                     SpotLine("Q5DDD", "14070.0", "Q3BBB", "", 11 * 60 + 50) +
                     // No frequency a radio could be tuned to: no place on the scale.
                     SpotLine("Q5EEE", "14025,5", "Q4CCC", "", 12 * 60 + 9));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Q1XYZ 14026.5", "Q3BBB 14074.0"}));
    const auto& order = spots.InFrequencyOrder();
    EXPECT_EQ(order[0]->Spotter(), "Q5CCC");
    EXPECT_EQ(order[0]->mode, SpotMode::CW) << "the band plan's mode at 14026.5";
    EXPECT_EQ(order[1]->mode, SpotMode::FT8);
    EXPECT_EQ(order[1]->Comment(), "FT8 -12 dB");
    EXPECT_GT(changes, 0);

    // Another band: the list is read again.
    spots.SetBand(BandIndexOf(7000));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Q2AAA 7010.0"}));
}

TEST_F(MapSpots, SpotsAgeByTheirOwnTimeAndLeaveAfterTheLifetime) {
    feed.ProcessText(SpotLine("Q5AAA", "14025.0", "Q1XYZ", "", 12 * 60) +
                     // The node's clock a little ahead: new, not a day old.
                     SpotLine("Q5AAA", "14030.0", "Q2XYZ", "", 12 * 60 + 13) +
                     // Two hours "ahead" is yesterday's spot: long gone.
                     SpotLine("Q5AAA", "14035.0", "Q3XYZ", "", 14 * 60) +
                     // No time of its own: as old as its arrival.
                     SpotLine("Q5AAA", "14040.0", "Q4XYZ", "", -1));
    ASSERT_EQ(Shown(),
              (std::vector<std::string>{"Q1XYZ 14025.0", "Q2XYZ 14030.0", "Q4XYZ 14040.0"}));
    const auto& order = spots.InFrequencyOrder();
    EXPECT_EQ(spots.AgeMs(*order[0]), 10 * 60 * 1000);
    EXPECT_DOUBLE_EQ(spots.AgeShare(*order[0]), 1.0 / 3);
    EXPECT_EQ(spots.AgeMs(*order[1]), 0);
    EXPECT_EQ(spots.AgeMs(*order[2]), 0);

    now = At(12, 30);  // Q1XYZ exactly 30 minutes old: still there
    EXPECT_FALSE(spots.DropExpired());
    EXPECT_DOUBLE_EQ(spots.AgeShare(*spots.InFrequencyOrder()[0]), 1.0);
    now = At(12, 30, 1);
    const int before = changes;
    EXPECT_TRUE(spots.DropExpired());
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Q2XYZ 14030.0", "Q4XYZ 14040.0"}));

    // Lifetime 0: nothing leaves by age, yesterday's spot included.
    spots.SetLifetimeMinutes(0);
    now = At(23, 0);
    EXPECT_FALSE(spots.DropExpired());
    EXPECT_EQ(spots.Count(), 4u);
    // A longer lifetime brings back what is younger than it.
    now = At(12, 45);
    spots.SetLifetimeMinutes(60);
    // A spot without a time counts from when the map read the list.
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Q1XYZ 14025.0", "Q2XYZ 14030.0", "Q4XYZ 14040.0"}));
}

TEST_F(MapSpots, ListedSpotsAgeByTheDateTheNodeGaveThem) {
    feed.SetUtcClock([this] { return now / 1000; });
    // DXSpider's answer to sh/dx, newest first: the same hour today and yesterday.
    auto row = [](const std::string& freq, const std::string& call, const std::string& date,
                  const std::string& time) {
        std::string text = std::string(9 - freq.size(), ' ') + freq + " " + call;
        text.resize(20, ' ');
        text += std::string(11 - date.size(), ' ') + date + " " + time + " cw";
        text.resize(70, ' ');
        return text + "<Q5AAA>\r\n";
    };
    feed.ProcessText(row("14025.0", "Q1NEW", "1-Mar-2026", "1205Z") +
                     row("14030.0", "Q2OLD", "28-Feb-2026", "1206Z") +
                     row("14035.0", "Q3OLD", "20-Feb-2026", "1208Z"));
    ASSERT_EQ(feed.Spots().size(), 3u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Q1NEW 14025.0"}));
    EXPECT_EQ(spots.AgeMs(*spots.InFrequencyOrder()[0]), 5 * 60 * 1000);
    // Kept for ever, they are as old as their dates say.
    spots.SetLifetimeMinutes(0);
    ASSERT_EQ(spots.Count(), 3u);
    const BandMapSpot* old = spots.Find("Q2OLD");
    ASSERT_TRUE(old);
    EXPECT_EQ(spots.AgeMs(*old), (24 * 60 + 4) * 60 * 1000LL);
}

TEST_F(MapSpots, TheSpotsTableFiltersApply) {
    spots.SetDatabase(SharedDxccDatabase());
    ASSERT_TRUE(spots.Database());
    feed.ProcessText(SpotLine("DL1AAA", "14025.0", "JA1ABC", "CW 599", 12 * 60 + 5) +
                     SpotLine("DL1AAA", "14195.0", "DL2ABC", "SSB", 12 * 60 + 6) +
                     SpotLine("DL3AAA-#", "14030.0", "K1ABC", "CW 4 dB 22 WPM CQ", 12 * 60 + 7));
    ASSERT_EQ(spots.Count(), 3u);
    struct Case {
        const char* what;
        std::function<void(SpotTableSettings&)> set;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"CW hidden",
         [](SpotTableSettings& s) { s.modeGroups &= ~(1u << int(SpotModeGroup::CW)); },
         {"DL2ABC 14195.0"}},
        {"skimmers hidden",
         [](SpotTableSettings& s) { s.skimmer = SkimmerFilter::Hide; },
         {"JA1ABC 14025.0", "DL2ABC 14195.0"}},
        {"skimmers under 10 dB hidden",
         [](SpotTableSettings& s) {
             s.skimmer = SkimmerFilter::MinimumSnr;
             s.skimmerMinimumSnr = 10;
         },
         {"JA1ABC 14025.0", "DL2ABC 14195.0"}},
        {"DX in Europe only",
         [](SpotTableSettings& s) { s.dxContinents = ContinentBit(QStringLiteral("EU")); },
         {"DL2ABC 14195.0"}},
        {"everything",
         [](SpotTableSettings&) {},
         {"JA1ABC 14025.0", "K1ABC 14030.0", "DL2ABC 14195.0"}},
    };
    for (const Case& c : cases) {
        SpotTableSettings settings;
        c.set(settings);
        spots.SetFilters(settings);
        EXPECT_EQ(Shown(), c.shown) << c.what;
    }
}

TEST_F(MapSpots, SpotsLeaveWithTheList) {
    ClusterSettings settings;
    settings.spotRows = 100;
    feed.ApplySettings(settings);
    feed.ProcessText(SpotLine("Q5AAA", "14025.0", "Q1XYZ", "", 12 * 60 + 5));
    std::string others;
    for (int i = 0; i < 100; ++i) others += SpotLine("Q5AAA", "7010.0", "Q2AAA", "", 12 * 60 + 6);
    feed.ProcessText(others);
    ASSERT_EQ(feed.Spots().size(), 100u);
    EXPECT_EQ(spots.Count(), 1u) << "a copy stays until the next look at the ages";
    EXPECT_TRUE(spots.DropExpired());
    EXPECT_EQ(spots.Count(), 0u);

    feed.ProcessText(SpotLine("Q5AAA", "14026.0", "Q3XYZ", "", 12 * 60 + 5));
    ASSERT_EQ(spots.Count(), 1u);
    feed.ClearSpotList();
    EXPECT_EQ(spots.Count(), 0u);
    feed.ProcessText(SpotLine("Q5AAA", "14027.0", "Q4XYZ", "", 12 * 60 + 5));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Q4XYZ 14027.0"}));
    EXPECT_FALSE(spots.DropExpired());
}

TEST_F(MapSpots, CountPerBandFindsTheBusiestBand) {
    feed.ProcessText(SpotLine("Q5AAA", "7010.0", "Q1XYZ", "", 12 * 60 + 5) +
                     SpotLine("Q5AAA", "7011.0", "Q2XYZ", "", 12 * 60 + 5) +
                     SpotLine("Q5AAA", "7012.0", "Q3XYZ", "", 10 * 60) +  // too old
                     SpotLine("Q5AAA", "14025.0", "Q4XYZ", "", 12 * 60 + 5));
    const auto counts = spots.CountPerBand(feed.Spots());
    EXPECT_EQ(counts[static_cast<std::size_t>(BandIndexOf(7000))], 2);
    EXPECT_EQ(counts[static_cast<std::size_t>(BandIndexOf(14000))], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(BandIndexOf(21000))], 0);
}

// The ignore lists of the merged list keep spots off the map as they keep them out of the table,
// and a spot comes back when its entry goes.
TEST(MapSpotsIgnored, IgnoredSpottersCallsAndWordsStayOffTheMap) {
    TempHome::ResetSettings();
    platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));
    ClusterFeeds feeds;  // the window's: the connections' spots in one merged list
    ClusterFeed& feed = feeds.First();
    MergedSpots& merged = feeds.Spots();
    const std::int64_t now = At(12, 10);
    BandMapSpots spots{&merged, [now] { return now; }};
    spots.SetBand(BandIndexOf(14000));
    int changes = 0;
    spots.SetChangeHandler([&] { ++changes; });
    feed.ProcessText(SpotLine("Q5AAA", "14025.0", "Q1XYZ", "CW", 12 * 60 + 5) +
                     SpotLine("Q5BAD", "14030.0", "Q2XYZ", "CW", 12 * 60 + 6) +
                     SpotLine("Q5CCC", "14035.0", "Q3PIRATE", "CW", 12 * 60 + 7) +
                     SpotLine("Q5DDD", "14040.0", "Q4XYZ", "CW TEST", 12 * 60 + 8));
    auto shown = [&] {
        std::vector<std::string> calls;
        for (const BandMapSpot* s : spots.InFrequencyOrder()) calls.push_back(s->call);
        return calls;
    };
    ASSERT_EQ(shown(), (std::vector<std::string>{"Q1XYZ", "Q2XYZ", "Q3PIRATE", "Q4XYZ"}));

    IgnoreLists lists;
    lists.SetEntries(IgnoreLists::Field::Spotter, "Q5BAD");
    lists.SetEntries(IgnoreLists::Field::DxCall, "Q3P*");
    lists.SetEntries(IgnoreLists::Field::Word, "TEST");
    const int before = changes;
    merged.SetIgnoreLists(lists);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Q1XYZ"}));
    EXPECT_GT(changes, before);
    // New spots meet the lists as they come.
    feed.ProcessText(SpotLine("Q5BAD", "14045.0", "Q6XYZ", "CW", 12 * 60 + 9));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Q1XYZ"}));

    merged.SetIgnoreLists(IgnoreLists());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Q1XYZ", "Q2XYZ", "Q3PIRATE", "Q4XYZ", "Q6XYZ"}));
}

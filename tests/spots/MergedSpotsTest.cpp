// The merged spot list: when a spot that a second node brings is one already listed, what the
// merged spots name as their sources, and how the merge follows the list as it is trimmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spots/MergedSpots.h"
#include "spots/RepeatIndex.h"
#include "support/TempHome.h"

namespace {

// Stands in for one connection's stream processing: it lists a spot in the merged list unless
// the merge knows it from another node, and tells its views as a feed does.
class Node : public SpotFeed {
public:
    Node(MergedSpots& merged, QString name) : merged_(merged), name_(std::move(name)) {
        merged_.AddSource(*this, [this] { return name_; });
    }
    ~Node() override { merged_.RemoveSource(*this); }

    // True when the line was listed.
    bool Bring(const std::string& line) {
        const DxSpot spot = DxSpot::FromLine(line);
        if (merged_.Repeats(spot, name_)) return false;
        merged_.List().push_back(spot);
        for (SpotFeedObserver* o : views_) o->SpotsAppended(merged_.List());
        return true;
    }
    void Drop(std::size_t count) {
        merged_.List().DropFront(count);
        for (SpotFeedObserver* o : views_) o->SpotsDropped(count);
        for (SpotFeedObserver* o : views_) o->SpotsAppended(merged_.List());
    }

    const SpotList& Spots() const override { return merged_.List(); }
    void ClearSpotList() override {
        merged_.List().clear();
        for (SpotFeedObserver* o : views_) o->SpotListCleared();
    }
    void RefillSpots() override {}
    void AddSpotObserver(SpotFeedObserver* o) override { views_.push_back(o); }
    void RemoveSpotObserver(SpotFeedObserver* o) override { std::erase(views_, o); }

private:
    MergedSpots& merged_;
    QString name_;
    std::vector<SpotFeedObserver*> views_;
};

// A "DX de" line as nodes write it.
std::string Spot(const std::string& spotter, const std::string& freq, const std::string& call,
                 const std::string& time = "1200Z") {
    std::string line = "DX de " + spotter + ":";
    line.resize(std::max<std::size_t>(line.size() + 1, 24 - freq.size()), ' ');
    line += freq + "  " + call;
    line.resize(std::max<std::size_t>(line.size() + 1, 39), ' ');
    line += "CW";
    if (!time.empty()) {
        line.resize(70, ' ');
        line += time;
    }
    return line;
}

struct Views : SpotFeedObserver {
    std::vector<std::size_t> sourcesChanged;
    int ignoreListsChanged = 0;
    void SpotSourcesChanged(std::size_t spot) override { sourcesChanged.push_back(spot); }
    void IgnoreListsChanged() override { ++ignoreListsChanged; }
};

class MergedSpotsTest : public testing::Test {
protected:
    void SetUp() override {
        merged.SetClock([this] { return now; });
        merged.AddSpotObserver(&views);
    }
    std::uint32_t now = 100000;
    MergedSpots merged;
    Node a{merged, "A"};
    Node b{merged, "B"};
    Views views;
};

TEST_F(MergedSpotsTest, ASpotFromTheSecondNodeIsOneSpotWithinTheWindowOnly) {
    const std::string listed = Spot("Q5AAA", "14025.0", "Q1XYZ", "1200Z");
    struct Case {
        const char* what;
        std::string line;
        std::uint32_t later = 0;  // seconds after the first
        bool same;
    };
    const Case cases[] = {
        {"as sent", listed, 0, true},
        {"1 kHz up", Spot("Q5AAA", "14026.0", "Q1XYZ"), 0, true},
        {"0.95 kHz down", Spot("Q5AAA", "14024.05", "Q1XYZ"), 0, true},
        {"1.1 kHz up", Spot("Q5AAA", "14026.1", "Q1XYZ"), 0, false},
        {"2 minutes later", Spot("Q5AAA", "14025.0", "Q1XYZ", "1202Z"), 0, true},
        {"3 minutes later", Spot("Q5AAA", "14025.0", "Q1XYZ", "1203Z"), 0, false},
        {"another spotter", Spot("Q5AAB", "14025.0", "Q1XYZ"), 0, false},
        {"another DX call", Spot("Q5AAA", "14025.0", "Q1XYY"), 0, false},
        {"small letters", Spot("q5aaa", "14025.0", "q1xyz"), 0, true},
        {"the next day", listed, MergedSpots::kLongestRepeatSeconds + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        merged.ClearSpotList();
        now = 100000;
        ASSERT_TRUE(a.Bring(listed));
        now += c.later;
        EXPECT_EQ(!b.Bring(c.line), c.same);
        EXPECT_EQ(merged.Spots().size(), c.same ? 1u : 2u);
        EXPECT_EQ(merged.SourceNames(merged.SourcesOf(0)), c.same ? "A, B" : "A");
    }
    // Across midnight the minutes are two apart, not 1438.
    merged.ClearSpotList();
    ASSERT_TRUE(a.Bring(Spot("Q5AAA", "7005.0", "Q1XYZ", "2359Z")));
    EXPECT_FALSE(b.Bring(Spot("Q5AAA", "7005.0", "Q1XYZ", "0001Z")));
}

TEST_F(MergedSpotsTest, LinesWithoutATimeAreOneWhenTheyArriveWithinTwoMinutes) {
    const std::string untimed = Spot("Q5AAA", "14025.0", "Q1XYZ", "");
    ASSERT_TRUE(a.Bring(untimed));
    now += 120;
    EXPECT_FALSE(b.Bring(untimed));
    merged.ClearSpotList();
    ASSERT_TRUE(a.Bring(untimed));
    now += 121;
    EXPECT_TRUE(b.Bring(untimed));
}

TEST_F(MergedSpotsTest, ANodesOwnRepeatIsListedAsItCame) {
    const std::string line = Spot("Q5AAA", "14025.0", "Q1XYZ");
    ASSERT_TRUE(a.Bring(line));
    EXPECT_TRUE(a.Bring(line));  // the node sent it twice: its business
    EXPECT_FALSE(b.Bring(line));
    // B's copy went to one of them, and a third node finds the other.
    Node c{merged, "C"};
    EXPECT_FALSE(c.Bring(line));
    EXPECT_EQ(merged.Spots().size(), 2u);
    EXPECT_EQ(merged.SourceNames(merged.SourcesOf(0) | merged.SourcesOf(1)), "A, B, C");
    EXPECT_EQ(views.sourcesChanged.size(), 2u);
}

TEST_F(MergedSpotsTest, SpotsAreFoundAgainAfterTheListDropsAndNotAfterItIsCleared) {
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(a.Bring(Spot("Q5AAA", "14025.0", "Q1X" + std::to_string(i))));
    a.Drop(5);
    EXPECT_FALSE(b.Bring(Spot("Q5AAA", "14025.0", "Q1X7")));
    EXPECT_EQ(views.sourcesChanged, std::vector<std::size_t>{2});
    EXPECT_EQ(merged.SourceNames(merged.SourcesOf(2)), "A, B");
    EXPECT_EQ(merged.SourceNames(merged.SourcesOf(0)), "A");
    // A dropped spot is no longer there to be one with.
    EXPECT_TRUE(b.Bring(Spot("Q5AAA", "14025.0", "Q1X3")));
    a.ClearSpotList();
    EXPECT_TRUE(b.Bring(Spot("Q5AAA", "14025.0", "Q1X8")));
    EXPECT_EQ(merged.SourceNames(merged.SourcesOf(0)), "B");
}

TEST_F(MergedSpotsTest, TheNewestSpotsAreRememberedHoweverLongTheList) {
    const int count = static_cast<int>(RepeatIndex::kCapacity) + 1000;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(a.Bring(Spot("Q5AAA", "14025.0", "K" + std::to_string(i))));
    EXPECT_FALSE(b.Bring(Spot("Q5AAA", "14025.0", "K" + std::to_string(count - 1))));
    EXPECT_FALSE(b.Bring(Spot("Q5AAA", "14025.0", "K" + std::to_string(count - 100000))));
    // Beyond what the index holds a spot is listed again, never mistaken for another.
    EXPECT_TRUE(b.Bring(Spot("Q5AAA", "14025.0", "K5")));
    EXPECT_EQ(merged.Spots().size(), static_cast<std::size_t>(count) + 1);
}

TEST_F(MergedSpotsTest, SixteenNodesAreToldApartAndTheIgnoreListsTellTheViews) {
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < 16; ++i)
        nodes.push_back(std::make_unique<Node>(merged, QStringLiteral("N%1").arg(i)));
    const std::string line = Spot("Q5AAA", "14025.0", "Q1XYZ");
    ASSERT_TRUE(a.Bring(line));
    for (auto& n : nodes) n->Bring(line);
    // A took the first of the sixteen bits: the seventeenth node has none and lists the spot
    // as a spot of its own rather than name a node that is not its.
    ASSERT_EQ(merged.Spots().size(), 2u);
    EXPECT_EQ(merged.SourceNames(merged.SourcesOf(0)),
              "A, N0, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12, N13, N14");
    EXPECT_EQ(merged.SourcesOf(1), 0);

    TempHome::ResetSettings();
    IgnoreLists lists;
    lists.Add(IgnoreLists::Field::DxCall, "Q1XYZ");
    EXPECT_TRUE(merged.SetIgnoreLists(lists));
    EXPECT_EQ(views.ignoreListsChanged, 1);
    EXPECT_FALSE(merged.LoadIgnoreLists());  // stored: reading them changes nothing
    EXPECT_EQ(*merged.Ignored(), lists);
}

}  // namespace

// Where the band map puts its labels, checked on the layout itself: whatever the spots and the
// room, no two label boxes overlap, each label stays in the label area and in frequency order
// within its column, its mark sits at its frequency, and a label is moved off its frequency
// only where the columns beside the scale are all taken there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "bandmap/BandMapLayout.h"

namespace {

BandMapGeometry Geometry(int width, double pixelsPerKHz, double fromKHz = 14000,
                         double toKHz = 14350) {
    BandMapGeometry g;
    g.scale.fromKHz = fromKHz;
    g.scale.toKHz = toKHz;
    g.scale.pixelsPerKHz = pixelsPerKHz;
    g.scale.margin = 18;
    g.labelsLeft = 60;
    g.labelsRight = width;
    g.rowHeight = 18;
    g.spacing = 2;
    return g;
}

std::vector<BandMapLabelSize> Sizes(std::vector<double> kHz, int shortWidth = 70,
                                    int longWidth = 160) {
    std::sort(kHz.begin(), kHz.end());
    std::vector<BandMapLabelSize> sizes;
    for (double k : kHz) sizes.push_back({k, shortWidth, longWidth});
    return sizes;
}

// The properties every layout has; the text says which case broke them.
void ExpectSound(const BandMapLayout& layout, const std::vector<BandMapLabelSize>& sizes,
                 const BandMapGeometry& g, const std::string& what) {
    SCOPED_TRACE(what);
    const auto& labels = layout.Labels();
    ASSERT_EQ(labels.size(), sizes.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QRect& box = labels[i].box;
        EXPECT_EQ(labels[i].markY, static_cast<int>(std::lround(g.scale.Y(sizes[i].kHz))));
        EXPECT_GE(box.left(), g.labelsLeft) << i;
        EXPECT_LE(box.right(), std::max(g.labelsRight, g.labelsLeft + 1)) << i;
        EXPECT_GE(box.top(), 0) << i;
        EXPECT_EQ(box.height(), g.rowHeight);
        EXPECT_LE(box.bottom(), layout.Height()) << i;
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            ASSERT_FALSE(box.intersects(labels[j].box))
                << "labels " << i << " and " << j << " overlap";
    }
    // Within a column the labels follow the frequencies downwards.
    std::vector<int> lastTop(static_cast<std::size_t>(layout.Columns()), -1);
    for (const BandMapLabel& label : labels) {
        ASSERT_LT(label.column, layout.Columns());
        EXPECT_GT(label.box.top(), lastTop[static_cast<std::size_t>(label.column)]);
        lastTop[static_cast<std::size_t>(label.column)] = label.box.top();
    }
    // A label moves off its frequency only when every column is taken there.
    int moved = 0;
    for (const BandMapLabel& label : labels)
        if (label.box.top() != std::max(label.markY - g.rowHeight / 2, 0)) ++moved;
    EXPECT_EQ(moved, layout.Moved());
}

}  // namespace

TEST(BandMapLayout, NoTwoLabelBoxesOverlapWhateverTheSpots) {
    std::mt19937 random(5);
    auto spread = [&](int n, double from, double to) {
        std::uniform_real_distribution<double> at(from, to);
        std::vector<double> kHz;
        for (int i = 0; i < n; ++i) kHz.push_back(std::round(at(random) * 10) / 10);
        return kHz;
    };
    struct Case {
        const char* what;
        std::vector<double> kHz;
        int width;
        double pixelsPerKHz;
    };
    const std::vector<Case> cases = {
        {"no spots", {}, 400, 2},
        {"one spot", {14025}, 400, 2},
        {"a pile-up on one frequency", std::vector<double>(40, 14025.0), 400, 20},
        {"CW end of a contest weekend", spread(600, 14000, 14060), 500, 3},
        {"whole band, 2,000 spots", spread(2000, 14000, 14350), 600, 1.7},
        {"narrower than one label", spread(50, 14000, 14100), 20, 4},
        {"a spot at the band's very edge", {14000, 14000.1, 14350}, 300, 1},
        {"zoomed to 1 kHz a row", spread(300, 14000, 14350), 800, 18},
    };
    for (const Case& c : cases) {
        const BandMapGeometry g = Geometry(c.width, c.pixelsPerKHz);
        const auto sizes = Sizes(c.kHz);
        ExpectSound(BandMapLayout::Of(sizes, g), sizes, g, c.what);
    }
}

TEST(BandMapLayout, CrowdedLabelsStackBesideEachOtherBeforeAnyMovesAway) {
    // Three spots 1 kHz apart at 2 px/kHz would overlap: they take three columns, each at
    // its own frequency.
    const BandMapGeometry g = Geometry(400, 2);
    const auto sizes = Sizes({14020, 14021, 14022}, 70, 70);
    const BandMapLayout layout = BandMapLayout::Of(sizes, g);
    ASSERT_EQ(layout.Labels().size(), 3u);
    EXPECT_EQ(layout.Moved(), 0);
    std::set<int> columns;
    for (const BandMapLabel& label : layout.Labels()) {
        columns.insert(label.column);
        EXPECT_EQ(label.box.top(), label.markY - g.rowHeight / 2) << label.column;
    }
    EXPECT_EQ(columns.size(), 3u);

    // With room for one column only, the second and third go below the first.
    const BandMapGeometry narrow = Geometry(60 + 80, 2);
    const BandMapLayout stacked = BandMapLayout::Of(sizes, narrow);
    EXPECT_EQ(stacked.Columns(), 1);
    EXPECT_EQ(stacked.Moved(), 2);
    EXPECT_EQ(stacked.Labels()[1].box.top(), stacked.Labels()[0].box.bottom() + 1 + g.spacing);
    ExpectSound(stacked, sizes, narrow, "one column");
}

TEST(BandMapLayout, SpotterAndAgeShowWhenThereIsRoomForThem) {
    const auto sparse = Sizes({14010, 14050, 14200});
    // Wide: the long labels fit and move nothing.
    EXPECT_TRUE(BandMapLayout::Of(sparse, Geometry(400, 2)).Detailed());
    // Narrower than a long label: the DX calls alone.
    EXPECT_FALSE(BandMapLayout::Of(sparse, Geometry(60 + 120, 2)).Detailed());
    // Room for long labels, but they would move labels that short ones leave in place.
    const auto crowded = Sizes({14020, 14020.4, 14020.8, 14021.2});
    const BandMapLayout layout = BandMapLayout::Of(crowded, Geometry(60 + 330, 20));
    EXPECT_FALSE(layout.Detailed());
    EXPECT_EQ(layout.Moved(), 0);
    // Then a label shows them where nothing is beside it: the third (the fourth went back to
    // the first column, below the first), and a lone spot further up the band.
    auto withLoner = crowded;
    withLoner.push_back({14100, 70, 160});
    const BandMapGeometry g = Geometry(60 + 330, 20);
    const BandMapLayout mixed = BandMapLayout::Of(withLoner, g);
    std::vector<bool> detailed;
    for (const BandMapLabel& label : mixed.Labels()) detailed.push_back(label.detailed);
    EXPECT_EQ(detailed, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(mixed.Labels()[4].box.width(), 160);
    ExpectSound(mixed, withLoner, g, "some labels detailed");
}

TEST(BandMapLayout, TheContentGrowsForLabelsMovedBelowTheBand) {
    const BandMapGeometry g = Geometry(60 + 80, 0.1, 14000, 14100);  // 10 px for the band
    const auto sizes = Sizes(std::vector<double>(20, 14099.0));
    const BandMapLayout layout = BandMapLayout::Of(sizes, g);
    EXPECT_GT(layout.Height(), g.scale.Height());
    EXPECT_EQ(layout.Height(), layout.Labels().back().box.bottom() + 1 + g.scale.margin);
    ExpectSound(layout, sizes, g, "below the band");
}

TEST(BandMapLayout, LabelAtFindsTheBoxUnderAPoint) {
    const BandMapGeometry g = Geometry(400, 2);
    const auto sizes = Sizes({14010, 14100});
    const BandMapLayout layout = BandMapLayout::Of(sizes, g);
    EXPECT_EQ(layout.LabelAt(layout.Labels()[1].box.center()), 1);
    EXPECT_EQ(layout.LabelAt(layout.Labels()[0].box.topLeft()), 0);
    EXPECT_EQ(layout.LabelAt(QPoint(g.labelsLeft - 5, layout.Labels()[0].markY)), -1);
}

// The band map's index of calls against a plain map, through the growth and the removals a
// long session brings (calls that left leave marks that later lookups must step over).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bandmap/CallIndex.h"

TEST(CallIndex, AgreesWithAPlainMapThroughGrowthAndRemovals) {
    std::vector<std::string> calls;  // the text of each slot; empty when free
    std::map<std::string, std::uint32_t> expected;
    CallIndex index;
    std::mt19937 random(11);
    auto find = [&](const std::string& call) {
        return index.Find(CallIndex::HashOf(call),
                          [&](std::uint32_t slot) { return calls[slot] == call; });
    };
    for (int step = 0; step < 200000; ++step) {
        // A few thousand different calls, so that the same ones come and go again.
        const std::string call = "Q" + std::to_string(random() % 5000) + "AB";
        auto known = expected.find(call);
        if (known == expected.end()) {
            ASSERT_EQ(find(call), CallIndex::kNone) << call;
            const auto slot = static_cast<std::uint32_t>(calls.size());
            calls.push_back(call);
            index.Insert(CallIndex::HashOf(call), slot);
            expected.emplace(call, slot);
        } else if (random() % 3 == 0) {
            const std::uint32_t slot = known->second;
            index.Erase(CallIndex::HashOf(call), [&](std::uint32_t s) { return s == slot; });
            calls[slot].clear();
            expected.erase(known);
        } else {
            ASSERT_EQ(find(call), known->second) << call;
        }
        ASSERT_EQ(index.Size(), expected.size());
    }
    for (const auto& [call, slot] : expected) EXPECT_EQ(find(call), slot) << call;
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(find(expected.begin()->first), CallIndex::kNone);
}

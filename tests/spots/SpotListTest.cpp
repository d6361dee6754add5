#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "spots/DxSpot.h"

namespace {

std::string SpotText(int i) {
    // Lengths vary so that lines straddle the ends of the list's text blocks; every 500th
    // line is empty and one is longer than a block.
    if (i % 500 == 499) return {};
    if (i == 1234) return "DX de Q1AAA:     14025.0  " + std::string(100 * 1024, 'X');
    std::string call = "K" + std::to_string(i);
    std::string line = "DX de Q1AAA:     14025.0  " + call;
    line.append(static_cast<std::size_t>(i % 90), 'c');
    return line;
}

void ExpectSame(const SpotList& list, const std::deque<std::string>& lines) {
    ASSERT_EQ(list.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(list[i].line, lines[i]) << i;
        // The fields are cut from the list's own copy.
        ASSERT_EQ(list[i].dxCall(), DxSpot::FromLine(lines[i]).dxCall()) << i;
    }
}

}  // namespace

// Spots come and go at the front in steps of every size, across block ends; what stays reads
// as it came, and a spot that stays keeps its place and its text in memory.
TEST(SpotList, KeepsTheTextOfEverySpotThatStays) {
    SpotList list;
    std::deque<std::string> lines;
    int next = 0;
    const std::size_t drops[] = {1, 0, 7, 300, 2999, 1, 5000, 64};
    for (std::size_t drop : drops) {
        for (int k = 0; k < 1500; ++k, ++next) {
            lines.push_back(SpotText(next));
            list.AppendLine(lines.back());
        }
        const DxSpot& last = list.back();
        const char* text = last.line.data();
        list.DropFront(drop);
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>(std::min(drop, lines.size())));
        ExpectSame(list, lines);
        if (!list.empty()) {
            EXPECT_EQ(&list.back(), &last);
            EXPECT_EQ(list.back().line.data(), text);
        }
    }
    list.DropFront(list.size() + 10);
    EXPECT_TRUE(list.empty());
    list.AppendLine(SpotText(7));
    ExpectSame(list, {SpotText(7)});
}

TEST(SpotList, CopiesOwnTheirTextAndAListMayTakeItsOwnSpots) {
    SpotList list;
    for (int i = 0; i < 2000; ++i) list.AppendLine(SpotText(i));
    list.push_back(list[3]);
    EXPECT_EQ(list.back().line, SpotText(3));
    EXPECT_NE(list.back().line.data(), list[3].line.data());

    SpotList copy = list;
    SpotList moved = std::move(list);
    list.clear();
    list.AppendLine("DX de Q1AAA:     14025.0  LATER");
    std::deque<std::string> lines;
    for (int i = 0; i < 2000; ++i) lines.push_back(SpotText(i));
    lines.push_back(SpotText(3));
    ExpectSame(copy, lines);
    ExpectSame(moved, lines);
    copy = moved;
    moved.clear();
    ExpectSame(copy, lines);
    ExpectSame(list, {"DX de Q1AAA:     14025.0  LATER"});
}

// Once the oldest block has gone, the list keeps it as a spare for the next block it needs; a
// line longer than a block must still get a block of its own size, not the spare (the ASan
// build sees any write past the spare's end).
TEST(SpotList, ALineLongerThanABlockAfterTheFrontLeftReadsBackWhole) {
    SpotList list;
    std::deque<std::string> lines;
    for (int i = 0; i < 3000; ++i) {  // about three blocks
        lines.push_back(SpotText(i % 1000));
        list.AppendLine(lines.back());
    }
    list.DropFront(1500);  // the first block is the spare now
    lines.erase(lines.begin(), lines.begin() + 1500);
    for (std::size_t size : {std::size_t{64 * 1024 + 1}, std::size_t{200 * 1024}}) {
        lines.push_back("DX de Q1AAA:     14025.0  LONG" + std::string(size, 'L'));
        list.AppendLine(lines.back());
        lines.push_back(SpotText(7));
        list.AppendLine(lines.back());
        ExpectSame(list, lines);
        list.DropFront(lines.size() - 1);
        lines.erase(lines.begin(), lines.end() - 1);
        for (int i = 0; i < 1000; ++i) {
            lines.push_back(SpotText(i));
            list.AppendLine(lines.back());
        }
        list.DropFront(900);
        lines.erase(lines.begin(), lines.begin() + 900);
    }
    ExpectSame(list, lines);
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    EXPECT_EQ(list.TextBytes(), bytes);
}

// The newest spots leave from the back (a node's listing goes in among them) in steps of every
// size, across block ends, while spots come and go at the front as well: what stays reads as it
// came and keeps its text in place, and the spots appended after them read as they came.
TEST(SpotList, DropsTheNewestAndUsesTheirRoomAgain) {
    SpotList list;
    std::deque<std::string> lines;
    int next = 0;
    const std::size_t backs[] = {1, 0, 700, 3, 2000, 1499, 10000};
    for (std::size_t back : backs) {
        for (int k = 0; k < 1500; ++k, ++next) {
            lines.push_back(SpotText(next));
            list.AppendLine(lines.back());
        }
        list.DropFront(100);
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min<std::size_t>(100, lines.size())));
        const DxSpot* first = list.empty() ? nullptr : &list.front();
        const char* text = first ? first->line.data() : nullptr;
        list.DropBack(back);
        lines.erase(lines.end() - static_cast<std::ptrdiff_t>(std::min(back, lines.size())),
                    lines.end());
        ExpectSame(list, lines);
        std::size_t bytes = 0;  // the length limit counts the text that stays
        for (const std::string& line : lines) bytes += line.size();
        EXPECT_EQ(list.TextBytes(), bytes);
        if (!list.empty()) {
            EXPECT_EQ(list.front().line.data(), text);
        }
    }
    EXPECT_TRUE(list.empty());
    for (int k = 0; k < 3000; ++k) {
        lines.push_back(SpotText(k));
        list.AppendLine(lines.back());
    }
    ExpectSame(list, lines);
}

// When a spot was made: the date a node's listing gives its spots ("13-Dec-2026"), kept with
// the spot line, and the days and minutes the spot list is ordered by. Live spot lines carry
// only the time of day; their day is the one that puts them closest to when they arrived.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spot_time {

// Days since 1 January 1970 of a date such as "13-Dec-2026" or "3-Dec-2026" (month names in
// any letter case); -1 for anything else.
int DayOfDate(std::string_view word);
// The first word of a text shaped and valued as such a date; empty when there is none.
std::string_view FindDate(std::string_view text);
// A listed spot's line carries its date as its last word, after the time: its day, or -1
// for a spot line without one (a live spot).
int DayOfSpotLine(std::string_view line);
// The line with `date` added as its last word.
std::string WithDate(std::string_view line, std::string_view date);

// "13-Dec" for a day number.
std::string ShortDate(int day);

// Minutes since 1 January 1970.
constexpr std::int64_t kMinutesPerDay = 24 * 60;
inline std::int64_t Stamp(int day, int minuteOfDay) {
    return static_cast<std::int64_t>(day) * kMinutesPerDay + minuteOfDay;
}
// The stamp of a time of day that lies closest to `reference` (a spot heard at 2355Z shortly
// after midnight was heard yesterday).
std::int64_t ClosestStamp(int minuteOfDay, std::int64_t reference);

}  // namespace spot_time

// Reads a spot from a line in any of the layouts cluster nodes write: the "DX de" line of every
// node family, CC Cluster's CC11 line, and the rows of a node's spot listing (sh/dx) in
// DXSpider's and pyCluster's forms. Fields are found by their shape, not by their columns:
// nodes differ in the widths of the spotter and of the frequency, and in the blanks between.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spot_reader {

// The parts of one spot, as views into the line read.
struct SpotFields {
    std::string_view spotter;   // as sent, with its SSID and skimmer mark ("Q1AAA-3-#")
    std::string_view freqText;  // "14025.0"
    std::string_view dxCall;
    std::string_view comment;  // trimmed; never the time nor what a node adds after it
    std::string_view date;     // "13-Dec-2026" of listing rows and CC11 lines; else empty
    std::string_view time;     // "1353Z", empty when the line has none that is a time of day
    std::int32_t kHz = 0;      // the whole kHz of freqText (14025.9 gives 14025)
    int minuteOfDay = -1;      // of `time`; -1 without one
};

enum class Reading {
    NotASpot,    // another kind of line
    Unreadable,  // shaped like a spot, but without a frequency or DX call that can be true
    Spot,
};

// A frequency is 1 to 9 digits of kHz (up to 999 GHz) with up to 3 decimals, and at least
// 1 kHz. False for anything else.
bool ReadFrequency(std::string_view text, std::int32_t& kHz);
// A callsign: 1 to kLongestCall letters, digits and the marks calls carry ('/', '-', '#',
// '.'), with a letter or digit among them.
inline constexpr std::size_t kLongestCall = 20;
bool IsCallsign(std::string_view text);

// "DX de SPOTTER: FREQ CALL comment TIME extras", wherever "DX de " stands in the line. The
// colon may be missing or glued to the frequency. An Unreadable line keeps what could be read:
// the spotter, and the frequency when only the call is wrong.
Reading ReadDxDeLine(std::string_view line, SpotFields& fields);
// Only up to the DX call (spotter, frequency, call): the fields every spot needs at once.
// `end` is where the call ends.
Reading ReadDxDeHead(std::string_view line, SpotFields& fields, std::size_t& end);
// The rest, what follows the DX call: comment and time.
void ReadDxDeTail(std::string_view tail, SpotFields& fields);
// Only the spotter, as ReadDxDeLine reads it.
std::string_view DxDeSpotter(std::string_view line);

// "CC11^FREQ^CALL^DATE^TIME^COMMENT^SPOTTER^...": the line begins with "CC11^".
Reading ReadCc11Line(std::string_view line, SpotFields& fields);

// "FREQ CALL DATE TIME comment <SPOTTER>" (DXSpider and others) or "... comment de SPOTTER"
// (pyCluster). A line with the row's shape whose frequency, call, date, time or spotter is no
// such thing is Unreadable.
Reading ReadListingRow(std::string_view line, SpotFields& fields);

// The "DX de" line of fields read from another layout: the frequency ending in column 23, the
// DX call from column 26, the comment from 39 and the time from 70 where the texts allow (a
// blank between them always), as the usual nodes write it.
std::string WriteDxDeLine(const SpotFields& fields);

}  // namespace spot_reader

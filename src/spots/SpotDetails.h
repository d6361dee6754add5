// What a spot line says beyond its DX call and frequency: spotter, comment, time, band, mode,
// and for skimmer spots the signal strength and speed.
#pragma once

#include <cstdint>
#include <string_view>

struct DxSpot;

// The parts of a "DX de" line beside its DX call and frequency (read as SpotReader reads them).
struct SpotLineParts {
    std::string_view spotter;  // after "DX de ", as sent ("EA5WU-#")
    std::string_view comment;  // after the DX call up to the time, trimmed
    int minuteOfDay = -1;      // of the "HHMMZ" time, -1 when the line has none
};
SpotLineParts ReadSpotLineParts(std::string_view line);
// The same for a spot, whose DX call has been found already.
SpotLineParts ReadSpotLineParts(const DxSpot& spot);

// Skimmers (CW and digital decoders feeding the cluster) sign their spots "CALL-#".
bool IsSkimmerSpotter(std::string_view spotter);
// The spotter's own callsign: without the "-#" of a skimmer or the "-2" of a second login.
std::string_view SpotterCallsign(std::string_view spotter);

// Modes the table names. The order is the stored mode group order of SpotModeGroup too.
enum class SpotMode : std::uint8_t {
    None,
    CW,
    SSB,
    AM,
    FM,
    FT8,
    FT4,
    RTTY,
    PSK,
    JT65,
    JT9,
    Q65,
    MSK144,
    JS8,
    SSTV,
    Digital,  // a data mode without a name of its own here (OLIVIA, MFSK, "DIGI" ...)
};
const char* SpotModeName(SpotMode mode);

// The mode named by the first mode word of a comment ("cw", "FT8", "USB" ...), or None. A mode
// word is a whole word of the comment: the AM inside "F/AM-661" (a summit) is none.
SpotMode ModeFromComment(std::string_view comment);
// The mode the band plans give the frequency's segment (FT8 and FT4 on their calling
// frequencies, CW at the bottom of a band, then data, then phone), or None.
SpotMode ModeFromFrequency(long long kHz);

// The groups the mode filter offers.
enum class SpotModeGroup : std::uint8_t { CW, Phone, FT8, FT4, RTTY, Digital, Unknown };
inline constexpr int kModeGroupCount = 7;
SpotModeGroup GroupOf(SpotMode mode);
const char* ModeGroupName(SpotModeGroup group);

// Skimmer comments ("CW 18 dB 25 WPM CQ", "CW  39dB Q:2 Z:4", "FT8  - 5 dB"): the number
// before or glued to "dB" and "WPM".
struct SkimmerReport {
    bool hasSnr = false;
    int snr = 0;
    bool hasWpm = false;
    int wpm = 0;
};
SkimmerReport ReadSkimmerReport(std::string_view comment);

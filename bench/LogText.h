// An operator's log as logging programs write it (ADIF, .adi): real callsigns from the contest
// callsign list of Debian's hamradio-files, every band from 160 m to 70 cm, the three mode
// groups, paper, LoTW and eQSL confirmations mixed, and the fields loggers keep beside the few
// the program reads (names, places, locators, reports, comments): some 250 bytes a QSO. The
// same seed gives the same log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FloodText.h"

namespace log_text {

// A band as the log names it in BAND, with the kHz range its frequencies are drawn from; the drawn
// value stays below highKHz.
struct BandOfLog {
    const char* name;
    int lowKHz;
    int highKHz;
};
inline constexpr BandOfLog kBands[] = {
    {"160m", 1810, 1850},    {"80m", 3500, 3800},   {"60m", 5351, 5366},   {"40m", 7000, 7200},
    {"30m", 10100, 10150},   {"20m", 14000, 14350}, {"17m", 18068, 18168}, {"15m", 21000, 21450},
    {"12m", 24890, 24990},   {"10m", 28000, 29000}, {"6m", 50000, 50500},  {"2m", 144000, 144400},
    {"70cm", 432000, 432400}};

class Generator {
public:
    // Calls() is empty when the callsign file is missing, so Ready() must be true before Log or
    // AppendQso, which both take a call by modulo over that list.
    explicit Generator(std::uint32_t seed = 23) : random_(seed), calls_(flood::Callsigns()) {}
    bool Ready() const { return !calls_.empty(); }
    const std::vector<std::string>& Calls() const { return calls_; }

    // The header's fields come before <EOH>; QSO records follow it. The reserve of 260 bytes a QSO
    // covers the roughly 250 each record takes.
    std::string Log(std::size_t qsos) {
        std::string text = "ADIF export of Q1ABC's log\n" + Field("ADIF_VER", "3.1.4") +
                           Field("PROGRAMID", "BenchLog") +
                           Field("CREATED_TIMESTAMP", "20240501 120000") + "\n<EOH>\n";
        text.reserve(qsos * 260);
        for (std::size_t i = 0; i < qsos; ++i) AppendQso(text);
        return text;
    }

    // Every part of the QSO comes from R() in a fixed order, so reordering these draws changes the
    // log a given seed produces. In kModes, each pair is MODE and SUBMODE, and an empty SUBMODE
    // means that field is left out.
    void AppendQso(std::string& out) {
        static const char* const kModes[][2] = {{"CW", ""},   {"SSB", "USB"},  {"SSB", "LSB"},
                                                {"FM", ""},   {"FT8", ""},     {"MFSK", "FT4"},
                                                {"RTTY", ""}, {"PSK", "PSK31"}};
        static const char* const kNames[] = {"Hans", "John", "Yuki", "Maria", "Pierre", "Olga"};
        static const char* const kPlaces[] = {"Berlin", "Boston", "Osaka",
                                              "Madrid", "Lyon",   "Perm"};
        const std::string& call = calls_[R() % calls_.size()];
        const BandOfLog& band = kBands[R() % std::size(kBands)];
        const auto& mode = kModes[R() % std::size(kModes)];
        // For 20 m: 14000 + R() % 350 gives 14000 to 14349 kHz.
        const int kHz =
            band.lowKHz + static_cast<int>(R() % static_cast<unsigned>(band.highKHz - band.lowKHz));
        char freq[32];
        // The frequency is written in MHz with three decimals, so 14075 kHz becomes "14.075".
        std::snprintf(freq, sizeof freq, "%d.%03d", kHz / 1000, kHz % 1000);
        char date[16], time[16], grid[8];
        // Years run 2010 to 2023, and days stop at 28 so every month's date exists.
        std::snprintf(date, sizeof date, "20%02u%02u%02u", 10 + R() % 14, 1 + R() % 12,
                      1 + R() % 28);
        std::snprintf(time, sizeof time, "%02u%02u%02u", R() % 24, R() % 60, R() % 60);
        // A six-character locator: two letters A to R, two digits, and two letters a to x, for
        // example "JO62qm".
        std::snprintf(grid, sizeof grid, "%c%c%u%u%c%c", 'A' + R() % 18, 'A' + R() % 18, R() % 10,
                      R() % 10, 'a' + R() % 24, 'a' + R() % 24);
        const std::string modeName = mode[0];
        const bool phone = modeName == "SSB" || modeName == "FM";
        out += Field("CALL", call) + " " + Field("QSO_DATE", date) + " " + Field("TIME_ON", time) +
               " " + Field("BAND", band.name) + " " + Field("FREQ", freq) + " " +
               Field("MODE", mode[0]);
        if (*mode[1]) out += " " + Field("SUBMODE", mode[1]);
        out += " " + Field("RST_SENT", phone ? "59" : "599") + " " +
               Field("RST_RCVD", phone ? "57" : "579") + " " + Field("NAME", kNames[R() % 6]) +
               " " + Field("QTH", kPlaces[R() % 6]) + " " + Field("GRIDSQUARE", grid) + " " +
               Field("TX_PWR", "100") + " " + Field("STATION_CALLSIGN", "Q1ABC") + " " +
               Field("MY_GRIDSQUARE", "JO62qm");
        // Confirmations as a busy log has them: most unconfirmed, many through LoTW.
        const unsigned c = R() % 10;
        // With c from 0 to 9: 0 and 1 give paper (20%), 2 to 4 LoTW (30%), 5 eQSL (10%), and 6 to
        // 9 leave the QSO unconfirmed.
        if (c < 2) out += " " + Field("QSL_RCVD", "Y");
        if (c >= 2 && c < 5) out += " " + Field("LOTW_QSL_RCVD", "Y");
        if (c == 5) out += " " + Field("EQSL_QSL_RCVD", "Y");
        if (R() % 4 == 0) out += " " + Field("COMMENT", "tnx fer QSO, gud sigs");
        out += " <EOR>\n";
    }

    // An ADIF field, its length being the value's byte count: Field("BAND", "20m") gives
    // "<BAND:3>20m". It is public and static, so callers can append single records.
    static std::string Field(const std::string& name, const std::string& value) {
        return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
    }

private:
    unsigned R() { return static_cast<unsigned>(random_()); }

    std::mt19937 random_;
    std::vector<std::string> calls_;
};

}  // namespace log_text

/*
 * Turns ADIF band names and FREQ texts into kHz. Band names are looked up in a fixed table by
 * trimmed, case-insensitive comparison. Frequencies are parsed by hand as digits, an optional
 * point and at most three kept decimals, and anything else is rejected, so neither locale nor
 * floating point plays a part.
 */
#include "AdifBands.h"

#include <cctype>

namespace {

struct Band {
    std::string_view name;  // as ADIF spells it, lower case
    long long kHz;          // where the band's narrow-band and calling activity is
};

// ADIF's band list; the frequencies lie where every band plan has the band (the IARU
// regions' allocations overlap there).
constexpr Band kBands[] = {
    {"2190m", 136},     {"2200m", 136},    {"630m", 475},        {"560m", 502},
    {"160m", 1840},     {"80m", 3550},     {"60m", 5357},        {"40m", 7050},
    {"30m", 10120},     {"20m", 14100},    {"17m", 18100},       {"15m", 21100},
    {"12m", 24940},     {"10m", 28500},    {"8m", 40680},        {"6m", 50150},
    {"5m", 60000},      {"4m", 70200},     {"2m", 144300},       {"1.25m", 222100},
    {"70cm", 432100},   {"33cm", 903000},  {"23cm", 1296100},    {"13cm", 2320100},
    {"9cm", 3400100},   {"6cm", 5760100},  {"3cm", 10368100},    {"1.25cm", 24048100},
    {"6mm", 47088100},  {"4mm", 76032000}, {"2.5mm", 122250000}, {"2mm", 134928000},
    {"1mm", 241920000},
};

// Only `text` is lowered, so `lower` must already be lower case, as every table name is.
bool SameLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

long long AdifBandKHz(std::string_view band) {
    // " 20M " is trimmed and matches "20m", giving 14100.
    band = Trimmed(band);
    for (const Band& b : kBands)
        if (SameLower(band, b.name)) return b.kHz;
    return 0;
}

long long AdifFrequencyKHz(std::string_view megahertz) {
    const std::string_view text = Trimmed(megahertz);
    long long mhz = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checking before each step keeps mhz below about 10^8, so mhz * 1000 stays far from
        // overflow.
        if (mhz > 10'000'000) return 0;  // beyond any band
        mhz = mhz * 10 + (text[i] - '0');
    }
    const bool wholeDigits = i > 0;
    long long thousandths = 0;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (decimals < 3) {
                thousandths = thousandths * 10 + (text[i] - '0');
                ++decimals;
            }
        // "." alone gives 0, while "14." (14000) and ".5" (500) are accepted.
        if (decimals == 0 && !wholeDigits) return 0;
    } else if (!wholeDigits) {
        return 0;
    }
    if (i != text.size()) return 0;  // "14,025" or "14.0 MHz": no ADIF number
    while (decimals < 3) {
        // Scales to thousandths: "14.5" keeps 5 after one decimal and becomes 500, so the result
        // is 14000 + 500 = 14500.
        thousandths *= 10;
        ++decimals;
    }
    return mhz * 1000 + thousandths;
}

/*
 * Maps characters and frequencies to word numbers of the voice pack and extracts the spoken parts
 * of a spot line. Each call parses the line afresh through DxSpot.
 */
#include "VoiceWords.h"

#include <array>
#include <cctype>

#include "DxSpot.h"

namespace voice {

namespace {

constexpr std::array<BandWindow, 16> kBands{{
    {1701, 2099, 238, "160m.wav"},
    {3401, 3999, 239, "80m.wav"},
    {5101, 5404, 240, "60m.wav"},
    {6901, 7399, 241, "40m.wav"},
    {9001, 10199, 242, "30m.wav"},
    {13901, 14599, 243, "20m.wav"},
    {18001, 18999, 244, "17m.wav"},
    {20001, 21499, 245, "15m.wav"},
    {24001, 24999, 246, "12m.wav"},
    {27001, 29999, 247, "10m.wav"},
    {49001, 54999, 248, "6m.wav"},
    {70000, 71000, 249, "4m.wav"},
    {144000, 148000, 250, "2m.wav"},
    {420001, 449999, 251, "70cm.wav"},
    {1240001, 1299999, 252, "23cm.wav"},
    {10000000, 10500000, 253, "3cm.wav"},
}};

}  // namespace

// Letters are case-blind: 'K' and 'k' both give 211 + 10 = 221. Digits run from 200 to 209, so '7'
// gives 207.
int WordNumber(char c) {
    if (c >= '0' && c <= '9') return kFirstWord + (c - '0');
    if (c >= 'A' && c <= 'Z') return 211 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 211 + (c - 'a');
    if (c == '/' || c == '\\') return kStrokeWord;
    if (c == '.' || c == ',') return kPointWord;
    return 0;
}

const BandWindow* BandFor(long long kHz) {
    // The first window whose inclusive bounds hold kHz wins: 14025 falls in 13901-14599 and gives
    // word 243. 14700 lies in a gap and gives nullptr.
    for (const BandWindow& band : kBands)
        if (kHz >= band.lowKHz && kHz <= band.highKHz) return &band;
    return nullptr;
}

std::string SpokenCallsign(std::string_view line) {
    std::string call(DxSpot::FromLine(line).dxCall());
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : call) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return call;
}

long long BandFrequency(std::string_view line) { return DxSpot::FromLine(line).freqKHz; }

std::string SpokenFrequency(std::string_view line) {
    return std::string(DxSpot::FromLine(line).freqText());
}

}  // namespace voice

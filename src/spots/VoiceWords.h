// The words of the spoken spelling: word numbers and file names for characters and bands,
// and the parts of a spot line that are spoken.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace voice {

inline constexpr int kFirstWord = 200;  // digit 0
inline constexpr int kLastWord = 253;   // 3cm
inline constexpr int kPointWord = 210;
inline constexpr int kStrokeWord = 237;

// The built-in word for a character (A-Z, 0-9, '/' '\' stroke, '.' ',' point); 0 for none.
int WordNumber(char c);

struct BandWindow {
    long long lowKHz;   // inclusive
    long long highKHz;  // inclusive
    int word;
    const char* file;  // in a custom voice folder
};
// The band window holding f (kHz), or nullptr.
const BandWindow* BandFor(long long kHz);

// The parts of a spot line that are spoken, read as the spot list reads them: the DX call in
// upper case, the whole kHz for the band word, and the frequency as sent, spoken digit by digit.
std::string SpokenCallsign(std::string_view line);
long long BandFrequency(std::string_view line);
std::string SpokenFrequency(std::string_view line);

}  // namespace voice

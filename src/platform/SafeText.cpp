#include "SafeText.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr char32_t kEscape = 0x1B;

bool IsWhiteSpaceControl(char32_t c) { return c >= '\t' && c <= '\r'; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsBidirectionalMark(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Whether any of eight bytes may be a control character: below 0x20, DEL, or 0x80 and above
// (Latin-1 letters too; the exact test follows only where this says yes).
bool MaybeControl(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::uint64_t below = (x - kOnes * 0x20) & ~x & kHighs;
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    const std::uint64_t isDel = (del - kOnes) & ~del & kHighs;
    return ((x & kHighs) | below | isDel) != 0;
}

std::size_t FirstControl(std::string_view text) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has the instructions (every x86-64): a byte
    // below 0x20 as a signed number is a C0 control or 0x80 and above.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7F);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(x, space), _mm_cmpeq_epi8(x, del))) == 0)
            continue;
        for (std::size_t k = i; k < i + 16; ++k)
            if (IsControl(static_cast<unsigned char>(text[k]))) return k;
    }
#endif
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + i, 8);
        if (!MaybeControl(x)) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (IsControl(static_cast<unsigned char>(text[k]))) return k;
    }
    for (; i < text.size(); ++i)
        if (IsControl(static_cast<unsigned char>(text[i]))) return i;
    return text.size();
}

// ESC ] (operating system command), P (device control), X, ^ and _ begin a string.
bool IsStringIntroducer(char32_t c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// How many characters the escape sequence at `at` (an ESC) takes; one cut off by the end of
// the text ends there. The 8-bit CSI is only removed as a control character: in text that is
// really UTF-8 it is part of a letter, and what follows it is text.
template <typename Text, typename At>
std::size_t EscapeLength(const Text& text, std::size_t at, At code) {
    const std::size_t n = static_cast<std::size_t>(text.size());
    std::size_t p = at + 1;
    if (p < n && IsStringIntroducer(code(text, p))) {
        // A string for the terminal itself (a window title ...), never text to show: up to
        // its terminator (ESC \ or BEL), or to the end.
        for (++p; p < n; ++p) {
            if (code(text, p) == 0x07) return p + 1 - at;
            if (code(text, p) == kEscape && p + 1 < n && code(text, p + 1) == '\\')
                return p + 2 - at;
        }
        return n - at;
    }
    bool csi = false;
    if (p < n && code(text, p) == '[') {
        csi = true;
        ++p;
    }
    if (csi)
        while (p < n && code(text, p) >= 0x30 && code(text, p) <= 0x3F) ++p;  // parameters
    while (p < n && code(text, p) >= 0x20 && code(text, p) <= 0x2F) ++p;      // intermediates
    const char32_t lowestFinal = csi ? 0x40 : 0x30;
    if (p < n && code(text, p) >= lowestFinal && code(text, p) <= 0x7E) ++p;
    return p - at;
}

}  // namespace

bool RemoveControlCharacters(std::string& text) {
    // Nearly every line holds none: a quick look first, eight bytes at a time.
    const std::size_t first = FirstControl(text);
    if (first == text.size()) return false;
    auto code = [](const std::string& t, std::size_t i) -> char32_t {
        return static_cast<unsigned char>(t[i]);
    };
    std::size_t out = first;
    for (std::size_t i = first; i < text.size();) {
        const char32_t c = code(text, i);
        if (c == kEscape) {
            i += EscapeLength(text, i, code);
        } else if (IsWhiteSpaceControl(c)) {
            text[out++] = ' ';
            ++i;
        } else if (IsControl(c)) {
            ++i;
        } else {
            text[out++] = text[i++];
        }
    }
    text.resize(out);
    return true;
}

bool HasControlCharacters(std::string_view text) { return FirstControl(text) < text.size(); }

QString WithoutControlCharacters(const QString& text) {
    auto code = [](const QString& t, std::size_t i) -> char32_t {
        return t[static_cast<qsizetype>(i)].unicode();
    };
    auto unwanted = [](char32_t c) {
        return IsControl(c) || IsBidirectionalMark(c) || c == 0x2028 || c == 0x2029;
    };
    const std::size_t n = static_cast<std::size_t>(text.size());
    std::size_t first = 0;
    while (first < n && !unwanted(code(text, first))) ++first;
    if (first == n) return text;
    QString out = text.left(static_cast<qsizetype>(first));
    for (std::size_t i = first; i < n;) {
        const char32_t c = code(text, i);
        if (c == kEscape) {
            i += EscapeLength(text, i, code);
            continue;
        }
        if (IsWhiteSpaceControl(c) || c == 0x2028 || c == 0x2029)
            out += QLatin1Char(' ');
        else if (!unwanted(c))
            out += text[static_cast<qsizetype>(i)];
        ++i;
    }
    return out;
}

}  // namespace platform

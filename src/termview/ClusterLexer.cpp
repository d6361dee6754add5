#include "ClusterLexer.h"

#include "TessaryApi.h"

namespace termview {

namespace {

using tessary::kStyleAnnouncement;
using tessary::kStyleMessage;
using tessary::kStylePlain;
using tessary::kStyleReport;
using tessary::kStyleSpot;

class Pass {
public:
    Pass(std::string_view text, std::uint8_t* styles) : text_(text), styles_(styles) {}

    char At(std::size_t p) const { return p < text_.size() ? text_[p] : ' '; }

    // A pattern letter matches itself and its other-case form; other characters exactly.
    bool Is(std::size_t p, char pattern) const {
        char c = At(p);
        if (c == pattern) return true;
        if (pattern >= 'A' && pattern <= 'Z') return c == pattern + ('a' - 'A');
        return false;
    }

    bool LineEnd(std::size_t p) const {
        char c = At(p);
        return c == '\n' || (c == '\r' && At(p + 1) != '\n');
    }

    // Gives `style` to everything from the end of the styled text up to, not including, `end`.
    void StyleUntil(std::size_t end, int style) {
        for (; styled_ < end; ++styled_) styles_[styled_] = static_cast<std::uint8_t>(style);
    }

private:
    std::string_view text_;
    std::uint8_t* styles_;
    std::size_t styled_ = 0;
};

// The kind of line that starts at p, or plain text; ch(p+2) of the first two is a free
// separator, so "DX-de" and "to all" count.
int LineStyle(const Pass& t, std::size_t p) {
    if (t.Is(p, 'D') && t.Is(p + 1, 'X') && t.Is(p + 3, 'D') && t.Is(p + 4, 'E')) {
        return kStyleSpot;
    }
    if (t.Is(p, 'T') && t.Is(p + 1, 'O') && t.Is(p + 3, 'A') && t.Is(p + 4, 'L') &&
        t.Is(p + 5, 'L')) {
        return kStyleAnnouncement;
    }
    if (t.Is(p, 'W') && t.Is(p + 1, 'W') && t.Is(p + 2, 'V')) return kStyleReport;
    if (t.Is(p, 'W') && t.Is(p + 1, 'C') && t.Is(p + 2, 'Y')) return kStyleReport;
    return kStylePlain;
}

bool MessageMark(const Pass& t, std::size_t p) {
    return t.At(p) == '*' && t.At(p + 1) == '*' && t.At(p + 2) == '*' && t.At(p + 3) == ' ';
}

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where a run of at least `least` and at most `most` characters that `in` takes ends, from p;
// 0 when the run is shorter or longer.
template <typename In>
std::size_t Run(const Pass& t, std::size_t p, std::size_t least, std::size_t most, In in) {
    std::size_t n = 0;
    while (n <= most && in(t.At(p + n))) ++n;
    return n >= least && n <= most ? p + n : 0;
}

std::size_t Blanks(const Pass& t, std::size_t p) {
    return Run(t, p, 1, 40, [](char c) { return c == ' ' || c == '\t'; });
}

// A row of a node's spot listing (sh/dx): "  14025.0 K1ABC  13-Dec-2026 1353Z ...". Its spot
// is listed like any other, so it is coloured as one. Reads within its own line only.
bool ListingRow(const Pass& t, std::size_t p) {
    // Past the text every character reads as a blank: the leading blanks are counted.
    for (std::size_t n = 0; t.At(p) == ' '; ++n, ++p)
        if (n == 20) return false;
    if (!(p = Run(t, p, 1, 9, Digit))) return false;
    if (t.At(p) == '.' && !(p = Run(t, p + 1, 1, 3, Digit))) return false;
    if (!(p = Blanks(t, p))) return false;
    const auto callCharacter = [](char c) {
        return Digit(c) || Letter(c) || c == '/' || c == '-' || c == '#';
    };
    if (!(p = Run(t, p, 1, 20, callCharacter)) || !(p = Blanks(t, p))) return false;
    // 13-Dec-2026 1353Z
    if (!(p = Run(t, p, 1, 2, Digit)) || t.At(p) != '-') return false;
    if (!(p = Run(t, p + 1, 3, 3, Letter)) || t.At(p) != '-') return false;
    if (!(p = Run(t, p + 1, 4, 4, Digit)) || !(p = Blanks(t, p))) return false;
    if (!(p = Run(t, p, 4, 4, Digit)) || t.At(p) != 'Z') return false;
    return t.At(p + 1) == ' ' || t.At(p + 1) == '\t' || t.At(p + 1) == '\r' || t.At(p + 1) == '\n';
}

}  // namespace

void ColouriseClusterDoc(std::string_view text, std::size_t length, int initialStyle,
                         std::uint8_t* styles) {
    Pass t(text, styles);
    int s = initialStyle;
    for (std::size_t p = 0; p < length; ++p) {
        bool lineEnd = t.LineEnd(p);
        if (s >= kStyleSpot && s <= kStyleMessage && lineEnd) {
            t.StyleUntil(p, s);
            s = kStylePlain;
        }
        if (s != kStylePlain) continue;
        bool lineStart = p == 0 || t.LineEnd(p - 1);
        if (lineStart) {
            int kind = LineStyle(t, p);
            if (kind == kStylePlain && ListingRow(t, p)) kind = kStyleSpot;
            if (kind != kStylePlain) {
                t.StyleUntil(p, kStylePlain);
                s = kind;
                continue;
            }
        }
        if (!lineEnd && MessageMark(t, p)) {
            t.StyleUntil(p, s);
            s = kStyleMessage;
        }
    }
    t.StyleUntil(length, s);
}

}  // namespace termview

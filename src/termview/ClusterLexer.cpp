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

    // Past the text: every character there reads as a space.
    bool AtEnd(std::size_t p) const { return p >= text_.size(); }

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

bool IsCallCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
           c == '-' || c == '#';
}

// Where a run of callsign characters from p ends: p when there is none, or when it holds no
// digit (every callsign has one; "Tom de Bob: hi" is no talk).
std::size_t CallEnd(const Pass& t, std::size_t p) {
    const std::size_t start = p;
    bool digit = false;
    for (; p - start < 20 && IsCallCharacter(t.At(p)); ++p)
        digit |= t.At(p) >= '0' && t.At(p) <= '9';
    return digit ? p : start;
}

std::size_t SkipBlanks(const Pass& t, std::size_t p) {
    while (t.At(p) == ' ' || t.At(p) == '\t') {
        if (t.AtEnd(p)) break;
        ++p;
    }
    return p;
}

// "de" and a blank at p, in either case.
bool DeAt(const Pass& t, std::size_t p) {
    return t.Is(p, 'D') && t.Is(p + 1, 'E') && t.At(p + 2) == ' ';
}

// "To LOCAL de ...", "To Local de Q1ABC <1405Z> : ...": any group word between To and de.
bool GroupAnnouncement(const Pass& t, std::size_t p) {
    if (!t.Is(p, 'T') || !t.Is(p + 1, 'O') || t.At(p + 2) != ' ') return false;
    std::size_t end = p + 3;
    while (end - p - 3 < 20 && !t.AtEnd(end) && t.At(end) != ' ' && t.At(end) != '\t' &&
           !t.LineEnd(end) && t.At(end) != ':')
        ++end;
    if (end == p + 3 || t.At(end) != ' ') return false;
    return DeAt(t, SkipBlanks(t, end));
}

// Talk: "Q1UXN de Q1ABC: hello", "Q1UXN de Q1ABC <1405Z>: hello", and pyCluster's
// "TALK Q1ABC-10: hello". A node sends talk only to the user it is for. The node's prompt
// "Q1UXN de Q9NODE-15  1-Mar-2026 0333Z dxspider >" has no colon after the sender: no talk.
bool Talk(const Pass& t, std::size_t p) {
    if (t.At(p) == 'T' && t.At(p + 1) == 'A' && t.At(p + 2) == 'L' && t.At(p + 3) == 'K' &&
        t.At(p + 4) == ' ') {
        const std::size_t end = CallEnd(t, p + 5);
        return end > p + 5 && t.At(SkipBlanks(t, end)) == ':';
    }
    const std::size_t addressee = CallEnd(t, p);
    if (addressee == p || t.At(addressee) != ' ') return false;
    const std::size_t de = SkipBlanks(t, addressee);
    if (!DeAt(t, de)) return false;
    const std::size_t sender = SkipBlanks(t, de + 3);
    std::size_t q = CallEnd(t, sender);
    if (q == sender) return false;
    q = SkipBlanks(t, q);
    if (t.At(q) == '<') {
        const std::size_t open = q;
        while (q - open < 12 && t.At(q) != '>' && !t.LineEnd(q) && !t.AtEnd(q)) ++q;
        if (t.At(q) != '>') return false;
        q = SkipBlanks(t, q + 1);
    }
    return t.At(q) == ':' && !t.AtEnd(q);
}

// The kind of line that starts at p, or plain text; ch(p+2) of "DX de" and "To ALL" is a
// free separator, so "DX-de" and "to all" count.
int LineStyle(const Pass& t, std::size_t p) {
    if (t.Is(p, 'D') && t.Is(p + 1, 'X') && t.Is(p + 3, 'D') && t.Is(p + 4, 'E')) {
        return kStyleSpot;
    }
    // CC Cluster's spot lines for programs (after "set/ve7cc").
    if (t.At(p) == 'C' && t.At(p + 1) == 'C' && t.At(p + 2) == '1' && t.At(p + 3) == '1' &&
        t.At(p + 4) == '^')
        return kStyleSpot;
    if (t.Is(p, 'T') && t.Is(p + 1, 'O') && t.Is(p + 3, 'A') && t.Is(p + 4, 'L') &&
        t.Is(p + 5, 'L')) {
        return kStyleAnnouncement;
    }
    if (t.Is(p, 'W') && t.Is(p + 1, 'W') && t.Is(p + 2, 'V')) return kStyleReport;
    if (t.Is(p, 'W') && t.Is(p + 1, 'C') && t.Is(p + 2, 'Y')) return kStyleReport;
    // Weather lines look like WWV's.
    if (t.Is(p, 'W') && t.Is(p + 1, 'X') && t.At(p + 2) == ' ' && DeAt(t, p + 3))
        return kStyleReport;
    if (GroupAnnouncement(t, p)) return kStyleAnnouncement;
    static constexpr std::string_view kAnnounceFull = "ANNOUNCE/FULL";
    std::size_t i = 0;
    while (i < kAnnounceFull.size() && t.At(p + i) == kAnnounceFull[i]) ++i;
    if (i == kAnnounceFull.size()) return kStyleAnnouncement;
    if (Talk(t, p)) return kStyleAnnouncement;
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

/*
 * Keeps three upper-case entry lists (spotters, DX calls and comment words) and tests spots
 * against them with case-blind wildcard matching. SetEntries cuts a typed or stored text into
 * entries through Add, which trims, cuts, upper-cases and drops repeats. Text joins the entries
 * back with single blanks, and Load and Save carry that text to and from the Filter registry key
 * through Latin-1.
 */
#include "IgnoreLists.h"

#include <algorithm>

#include "DxSpot.h"
#include "SpotDetails.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace {

const QString kValueNames[IgnoreLists::kFieldCount] = {
    QStringLiteral("IgnoreSpotters"), QStringLiteral("IgnoreCalls"), QStringLiteral("IgnoreWords")};
// Room for every entry and a blank after each.
constexpr int kLongestValue =
    static_cast<int>(IgnoreLists::kMostEntries * (IgnoreLists::kLongestEntry + 1));

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The range '\t' through '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ';' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool IgnoreLists::WildcardMatch(std::string_view pattern, std::string_view text) {
    // Backtracks only to the last star: linear in practice, never exponential.
    std::size_t p = 0, t = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IgnoreLists::Empty() const {
    return std::all_of(lists_.begin(), lists_.end(), [](const auto& l) { return l.empty(); });
}

bool IgnoreLists::Ignores(Field field, std::string_view text) const {
    const std::vector<std::string>& entries = Entries(field);
    // An empty list or an empty text never ignores anything, so a spot without a DX call passes
    // the call list.
    if (entries.empty() || text.empty()) return false;
    auto matches = [&](std::string_view part) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& e) { return WildcardMatch(e, part); });
    };
    if (field != Field::Word) return matches(text);
    // A comment word is a run between blanks: "CQ" hides "CQ TEST", never "CQWW".
    while (!text.empty()) {
        while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
        std::size_t end = 0;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        if (end > 0 && matches(text.substr(0, end))) return true;
        text.remove_prefix(end);
    }
    return false;
}

bool IgnoreLists::Ignores(const DxSpot& spot) const {
    if (Ignores(Field::DxCall, spot.dxCall())) return true;
    // The spotter and comment are read from the line only when one of their lists holds something.
    if (Entries(Field::Spotter).empty() && Entries(Field::Word).empty()) return false;
    const SpotLineParts parts = ReadSpotLineParts(spot);
    return Ignores(Field::Spotter, parts.spotter) || Ignores(Field::Word, parts.comment);
}

bool IgnoreLists::Add(Field field, std::string_view entry) {
    entry = platform::Trim(entry);
    std::vector<std::string>& list = lists_[static_cast<int>(field)];
    // The full-list check comes before the cut, and the cut comes before the upper case and the
    // repeat test, so "k1abc" counts as a repeat of "K1ABC".
    if (entry.empty() || list.size() >= kMostEntries) return false;
    std::string upper(entry.substr(0, kLongestEntry));
    for (char& c : upper) c = Upper(c);
    // An entry holding a separator is refused; entries cut by SetEntries never hold one.
    if (std::any_of(upper.begin(), upper.end(), IsSeparator)) return false;
    if (std::find(list.begin(), list.end(), upper) != list.end()) return false;
    list.push_back(std::move(upper));
    return true;
}

void IgnoreLists::SetEntries(Field field, std::string_view text) {
    // The list is replaced, not merged; entries past kMostEntries are refused by Add one by one.
    lists_[static_cast<int>(field)].clear();
    while (!text.empty()) {
        while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
        std::size_t end = 0;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        if (end > 0) Add(field, text.substr(0, end));
        text.remove_prefix(end);
    }
}

std::string IgnoreLists::Text(Field field) const {
    std::string text;
    for (const std::string& e : Entries(field)) {
        if (!text.empty()) text += ' ';
        text += e;
    }
    return text;
}

IgnoreLists IgnoreLists::Load() {
    IgnoreLists lists;
    auto key = platform::RegistryKey::Open(platform::kFilterKey);
    if (!key) return lists;
    for (int f = 0; f < kFieldCount; ++f) {
        // A value too long for the lists (edited by hand) is read as far as the lists go.
        auto value = key->ReadString(kValueNames[f], kLongestValue * 4);
        if (value) lists.SetEntries(static_cast<Field>(f), platform::ToLatin1String(*value));
    }
    return lists;
}

bool IgnoreLists::Save() const {
    auto key = platform::RegistryKey::Create(platform::kFilterKey);
    if (!key) return false;
    bool ok = true;
    for (int f = 0; f < kFieldCount; ++f)
        ok = key->WriteString(kValueNames[f], platform::FromLatin1(Text(static_cast<Field>(f)))) &&
             ok;
    return ok;
}

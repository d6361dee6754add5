/*
 * Turns ADIF mode text into one of the three mode groups and names those groups. Blanks are
 * trimmed and case is ignored. MODE is used first and SUBMODE only when MODE is blank. CW and PCW
 * map to CW, a fixed list of voice names maps to Phone, and any other non-empty name maps to Data.
 */
#include "LogModeGroup.h"

#include <array>
#include <cctype>

namespace {

// The pattern must already be upper case: only `text` is converted. Lengths are compared first, so
// "SSB2" does not match "SSB".
bool SameUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// ADIF's phone modes and submodes, and what loggers write for them in place of the mode.
constexpr std::array<std::string_view, 13> kPhone = {
    "SSB", "USB",    "LSB", "AM",    "FM", "DIGITALVOICE", "DSTAR", "C4FM",
    "DMR", "FREEDV", "M17", "PHONE", "PH"};

}  // namespace

const char* LogModeGroupName(LogModeGroup group) {
    switch (group) {
        case LogModeGroup::Cw:
            return "CW";
        case LogModeGroup::Phone:
            return "PHONE";
        case LogModeGroup::Data:
            return "DATA";
        case LogModeGroup::None:
            break;
    }
    // Reached for None and for any value outside the enumerators.
    return "";
}

LogModeGroup ModeGroupOfAdif(std::string_view mode, std::string_view submode) {
    std::string_view name = Trimmed(mode);
    // A blank MODE falls back to SUBMODE, so MODE "" with SUBMODE "USB" gives Phone.
    if (name.empty()) name = Trimmed(submode);
    if (name.empty()) return LogModeGroup::None;
    if (SameUpper(name, "CW") || SameUpper(name, "PCW")) return LogModeGroup::Cw;
    for (std::string_view phone : kPhone)
        if (SameUpper(name, phone)) return LogModeGroup::Phone;
    // Any unrecognised non-empty name counts as Data, so a misspelt voice mode lands there too.
    return LogModeGroup::Data;
}

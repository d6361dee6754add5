/*
 * Works out a spot's SpotFacts once, from its line and the prefix database. Of reads the line
 * parts and looks up the entities of both callsigns. It takes the line's time or falls back to the
 * current minute, picks the band, and finds the mode from the comment and then from the frequency.
 * The skimmer report is read only when the spotter is a skimmer.
 */
#include "SpotFacts.h"

#include <algorithm>

#include "BandPlan.h"
#include "SpotTime.h"
#include "prefix/CDxccDatabase.h"

namespace {

std::uint16_t Entity(const CDxccDatabase* database, std::string_view callsign) {
    if (!database) return SpotFacts::kNoEntity;
    // The prefix rules compare upper case, as the DXCC page's field types it.
    char upper[32];
    // Callsigns longer than the 32-byte buffer, and those with no lower-case letter, are looked up
    // as given.
    if (callsign.size() <= sizeof upper &&
        std::any_of(callsign.begin(), callsign.end(),
                    [](char c) { return c >= 'a' && c <= 'z'; })) {
        for (std::size_t i = 0; i < callsign.size(); ++i)
            upper[i] = callsign[i] >= 'a' && callsign[i] <= 'z'
                           ? static_cast<char>(callsign[i] - 32)
                           : callsign[i];
        callsign = std::string_view(upper, callsign.size());
    }
    const int index = database->LookupIndex(callsign);
    // Any index below zero or at kNoEntity and above maps to kNoEntity.
    return index >= 0 && index < SpotFacts::kNoEntity ? static_cast<std::uint16_t>(index)
                                                      : SpotFacts::kNoEntity;
}

std::uint32_t HashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;
    // Each byte is mixed in with an xor, then a multiply.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

SpotFacts SpotFacts::Of(const DxSpot& spot, const CDxccDatabase* database, int minuteNow,
                        std::uint32_t arrival) {
    SpotFacts f;
    const SpotLineParts parts = ReadSpotLineParts(spot);
    f.dxEntity = Entity(database, spot.dxCall());
    f.spotterEntity = Entity(database, SpotterCallsign(parts.spotter));
    // A line without its own time gets minuteNow, and only then does day stay -1, marking a live
    // spot.
    f.minute = static_cast<std::int16_t>(parts.minuteOfDay >= 0 ? parts.minuteOfDay : minuteNow);
    if (parts.minuteOfDay >= 0) f.day = spot_time::DayOfSpotLine(spot.line);
    f.band = static_cast<std::int8_t>(BandIndexOf(spot.freqKHz));
    f.mode = ModeFromComment(parts.comment);
    if (f.mode == SpotMode::None) f.mode = ModeFromFrequency(spot.freqKHz);
    f.skimmer = IsSkimmerSpotter(parts.spotter);
    if (f.skimmer) {
        const SkimmerReport report = ReadSkimmerReport(parts.comment);
        f.hasSnr = report.hasSnr;
        // snr is stored even when no strength was found, as 0. wpm stays 0 when no speed was read,
        // since a found speed is clamped to at least 1.
        f.snr = static_cast<std::int8_t>(std::clamp(report.snr, -99, 99));
        f.wpm = static_cast<std::uint8_t>(report.hasWpm ? std::clamp(report.wpm, 1, 255) : 0);
    }
    // The raw spotter, "-#" and login number included, is hashed, so two logins of one call count
    // as different spotters.
    f.spotterHash = HashOf(parts.spotter);
    f.arrival = arrival;
    return f;
}

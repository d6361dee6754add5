/*
 * Decides whether one spot's facts pass the Spots table's continent, mode and skimmer filters.
 * Continents are looked up by entity index in a table built once from the DXCC database.
 */
#include "TableFilter.h"

#include "prefix/CDxccDatabase.h"

std::vector<std::uint32_t> ContinentBitsOf(const CDxccDatabase* database) {
    std::vector<std::uint32_t> bits;
    if (!database) return bits;
    for (qsizetype i = 0; i < database->Records().size(); ++i)
        bits.push_back(ContinentBit(database->Info(static_cast<int>(i))->continent));
    return bits;
}

bool PassesTableFilters(const SpotTableSettings& settings,
                        const std::vector<std::uint32_t>& continentBits, const SpotFacts& f) {
    auto continent = [&](std::uint16_t entity) {
        // An entity beyond the table counts as an unknown continent, and so does every entity when
        // the table is empty.
        return entity < continentBits.size() ? continentBits[entity] : kUnknownContinentBit;
    };
    if (!(settings.dxContinents & continent(f.dxEntity))) return false;
    if (!(settings.spotterContinents & continent(f.spotterEntity))) return false;
    if (!(settings.modeGroups & (1u << static_cast<unsigned>(GroupOf(f.mode))))) return false;
    if (f.skimmer) {
        if (settings.skimmer == SkimmerFilter::Hide) return false;
        // Under the minimum, a skimmer spot without an SNR is dropped, and one exactly at the
        // threshold passes; spots that are not skimmer reports skip these tests.
        if (settings.skimmer == SkimmerFilter::MinimumSnr &&
            (!f.hasSnr || f.snr < settings.skimmerMinimumSnr))
            return false;
    }
    return true;
}

// The Spots table's own filters (continents of DX and spotter, mode groups, skimmer reports)
// as one decision on a spot's facts, so that every view of the spots leaves out the same ones.
#pragma once

#include <cstdint>
#include <vector>

#include "SpotFacts.h"
#include "SpotTableSettings.h"

class CDxccDatabase;

// The continent bit of each record of the database, in record order; empty without one.
std::vector<std::uint32_t> ContinentBitsOf(const CDxccDatabase* database);

// Whether the filters of `settings` let a spot with these facts through. `continentBits` are
// those of the database that named the facts' entities (ContinentBitsOf).
bool PassesTableFilters(const SpotTableSettings& settings,
                        const std::vector<std::uint32_t>& continentBits, const SpotFacts& facts);

// What the operator's logs say about each entity, band and mode group, and which calls were
// worked where: built once from the QSOs of every log, then only read (by any thread). The
// status of a spot is a table read and a hash probe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CallHashSet.h"
#include "LogQso.h"
#include "NeedStatus.h"

class LogIndex {
public:
    // Bands are windows of the band plan, 0 to kBands - 1.
    static constexpr int kBands = 64;

    // `confirmations`: the Confirmation bits that count.
    static std::shared_ptr<const LogIndex> Build(
        const std::vector<const std::vector<LogQso>*>& logs, unsigned confirmations);

    // The first status that holds for a spot of the entity (kNoEntityKey: none known), band
    // (-1: none) and mode group (None: unknown) with this call (LogCallHash). A status that
    // needs the band or the group does not hold without it.
    NeedStatus StatusOf(std::uint16_t entity, int band, LogModeGroup mode,
                        std::uint64_t callHash) const;
    // The same short of the dupe: where StatusOf would tell WKD or nothing, this answers None
    // and sets `maybeWorked`; Worked() then tells which. A flood spot needs no dupe probe
    // unless someone asks for WKD (the probe is a cache miss in a large table).
    NeedStatus StatusWithoutDupe(std::uint16_t entity, int band, LogModeGroup mode,
                                 bool& maybeWorked) const;
    // This very call was worked on the band in the mode group.
    bool Worked(std::uint64_t callHash, int band, LogModeGroup mode) const;

    std::size_t QsoCount() const { return qsos_; }
    // Memory the index holds (without the QSO lists it was built from).
    std::size_t MemoryBytes() const;

private:
    struct Entity {
        std::uint64_t bands = 0;  // bit per band worked
        // Per mode group, a bit per band worked and confirmed.
        std::array<std::uint64_t, kLogModeGroupCount> bandsWorked = {};
        std::array<std::uint64_t, kLogModeGroupCount> confirmed = {};
        std::uint8_t modes = 0;  // bit per group worked, on any band
        bool worked = false;
    };
    static std::uint64_t SlotKey(std::uint64_t callHash, int band, LogModeGroup mode);

    std::vector<Entity> entities_;  // by entity key
    CallHashSet calls_;             // SlotKey of every call, band and group worked
    std::size_t qsos_ = 0;
};

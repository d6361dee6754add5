// What the Spots table learns of a spot once, when it arrives: the entities of the DX call and
// of the spotter, band, mode, time and skimmer report. Every column and filter reads these.
#pragma once

#include <cstdint>

#include "DxSpot.h"
#include "SpotDetails.h"

class CDxccDatabase;

struct SpotFacts {
    static constexpr std::uint16_t kNoEntity = 0xFFFF;
    std::uint16_t dxEntity = kNoEntity;       // record of the prefix database
    std::uint16_t spotterEntity = kNoEntity;  // record of the spotter's callsign
    std::int16_t minute = -1;                 // UTC minute of the day
    std::int32_t day = -1;  // a listed spot's date (days since 1970); -1: a live spot, today
    std::int8_t band = -1;  // window of the band plan
    SpotMode mode = SpotMode::None;
    std::int8_t snr = 0;
    std::uint8_t wpm = 0;
    bool skimmer = false;
    bool hasSnr = false;
    std::uint8_t need = 0;          // its NeedStatus in the operator's log; the table sets it
    std::uint32_t spotterHash = 0;  // tells spotters apart when duplicates fold
    std::uint32_t arrival = 0;      // seconds on the table's clock

    // minuteNow: the UTC minute of the day, for lines without a time of their own.
    static SpotFacts Of(const DxSpot& spot, const CDxccDatabase* database, int minuteNow,
                        std::uint32_t arrival);
};

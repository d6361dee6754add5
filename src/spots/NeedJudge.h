// Tells what a spot means to the operator's log (NEW, NEW BAND ... or nothing) from what the
// spot views know of it: its entity's record, band, mode and call. Holds the log book's index
// and the entity number of every record of the prefix data, so that a spot costs a table read
// and one hash probe.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "SpotDetails.h"
#include "logbook/LogIndex.h"

class CDxccDatabase;

// The mode group a spot's mode (the Mode column) counts in for the log book.
LogModeGroup LogModeGroupOf(SpotMode mode);

class NeedJudge {
public:
    void SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    // Null: no log, and no spot has a status.
    void SetIndex(std::shared_ptr<const LogIndex> index) { index_ = std::move(index); }
    bool HasIndex() const { return static_cast<bool>(index_); }

    // `record`: the DX call's record in the prefix data (0xFFFF: none).
    NeedStatus StatusOf(std::uint16_t record, int band, SpotMode mode, std::string_view call) const;
    // Short of the dupe (see LogIndex::StatusWithoutDupe); Worked() tells the dupe.
    NeedStatus StatusWithoutDupe(std::uint16_t record, int band, SpotMode mode,
                                 bool& maybeWorked) const;
    bool Worked(int band, SpotMode mode, std::string_view call) const;
    // The record of a call in the prefix data (0xFFFF: none), for a spot known by its call.
    std::uint16_t RecordOf(std::string_view call) const;
    // The status of a spot known by its call and frequency alone.
    NeedStatus StatusOf(std::string_view call, long long kHz, SpotMode mode) const;

private:
    std::uint16_t EntityOf(std::uint16_t record) const {
        return record < entityKeys_.size() ? entityKeys_[record] : 0xFFFF;
    }

    std::shared_ptr<const CDxccDatabase> database_;
    std::shared_ptr<const LogIndex> index_;
    std::vector<std::uint16_t> entityKeys_;  // by record
};

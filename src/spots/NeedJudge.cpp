/*
 * Turns spot data into questions for the log index. SetDatabase works out an entity key for each
 * prefix record in advance, and RecordOf maps a call to a record. The StatusOf and Worked methods
 * turn the mode into a log mode group and the call into a hash before asking the index. Without an
 * index every status is None and Worked is false; without a database every record is 0xFFFF, and
 * so is its entity.
 */
#include "NeedJudge.h"

#include "BandPlan.h"
#include "logbook/EntityKey.h"
#include "prefix/CDxccDatabase.h"

LogModeGroup LogModeGroupOf(SpotMode mode) {
    switch (mode) {
        case SpotMode::None:
            return LogModeGroup::None;
        case SpotMode::CW:
            return LogModeGroup::Cw;
        case SpotMode::SSB:
        case SpotMode::AM:
        case SpotMode::FM:
            return LogModeGroup::Phone;
        // Every mode not listed above counts as data, including any added to SpotMode later.
        default:
            return LogModeGroup::Data;
    }
}

void NeedJudge::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    database_ = std::move(database);
    // The keys are emptied before the null check, so a null database leaves no stale keys behind.
    entityKeys_.clear();
    if (!database_) return;
    const int records = static_cast<int>(database_->Records().size());
    entityKeys_.reserve(static_cast<std::size_t>(records));
    for (int r = 0; r < records; ++r) entityKeys_.push_back(EntityKeyOfRecord(*database_, r));
}

NeedStatus NeedJudge::StatusOf(std::uint16_t record, int band, SpotMode mode,
                               std::string_view call) const {
    if (!index_) return NeedStatus::None;
    return index_->StatusOf(EntityOf(record), band, LogModeGroupOf(mode), LogCallHash(call));
}

NeedStatus NeedJudge::StatusWithoutDupe(std::uint16_t record, int band, SpotMode mode,
                                        bool& maybeWorked) const {
    // maybeWorked is reset even when there is no index to ask.
    maybeWorked = false;
    if (!index_) return NeedStatus::None;
    return index_->StatusWithoutDupe(EntityOf(record), band, LogModeGroupOf(mode), maybeWorked);
}

bool NeedJudge::Worked(int band, SpotMode mode, std::string_view call) const {
    return index_ && index_->Worked(LogCallHash(call), band, LogModeGroupOf(mode));
}

std::uint16_t NeedJudge::RecordOf(std::string_view call) const {
    if (!database_) return 0xFFFF;
    // The prefix rules compare upper case.
    char upper[32];
    // Calls longer than the 32-byte buffer get no record.
    if (call.size() > sizeof upper) return 0xFFFF;
    for (std::size_t i = 0; i < call.size(); ++i)
        upper[i] = call[i] >= 'a' && call[i] <= 'z' ? static_cast<char>(call[i] - 32) : call[i];
    const int record = database_->LookupIndex(std::string_view(upper, call.size()));
    // 0xFFFF means none, so a record number that large is also reported as none.
    return record >= 0 && record < 0xFFFF ? static_cast<std::uint16_t>(record) : 0xFFFF;
}

NeedStatus NeedJudge::StatusOf(std::string_view call, long long kHz, SpotMode mode) const {
    if (!index_) return NeedStatus::None;
    return StatusOf(RecordOf(call), BandIndexOf(kHz), mode, call);
}

#include "NeedJudge.h"

#include <cctype>
#include <string>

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
        default:
            return LogModeGroup::Data;
    }
}

void NeedJudge::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    database_ = std::move(database);
    entityKeys_.clear();
    if (!database_) return;
    const int records = static_cast<int>(database_->Records().size());
    entityKeys_.reserve(static_cast<std::size_t>(records));
    for (int r = 0; r < records; ++r) entityKeys_.push_back(EntityKeyOfRecord(*database_, r));
}

NeedStatus NeedJudge::StatusOf(std::uint16_t record, int band, SpotMode mode,
                               std::string_view call) const {
    if (!index_) return NeedStatus::None;
    const std::uint16_t entity = record < entityKeys_.size() ? entityKeys_[record] : kNoEntityKey;
    return index_->StatusOf(entity, band, LogModeGroupOf(mode), LogCallHash(call));
}

NeedStatus NeedJudge::StatusOf(std::string_view call, long long kHz, SpotMode mode) const {
    if (!index_) return NeedStatus::None;
    int record = -1;
    if (database_) {
        // The prefix rules compare upper case.
        std::string upper(call);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        record = database_->LookupIndex(std::string_view(upper));
    }
    return StatusOf(record >= 0 && record < 0xFFFF ? static_cast<std::uint16_t>(record) : 0xFFFF,
                    BandIndexOf(kHz), mode, call);
}

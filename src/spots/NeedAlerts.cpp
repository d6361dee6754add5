#include "NeedAlerts.h"

#include "BandPlan.h"
#include "VoiceSpeaker.h"
#include "logbook/LogBook.h"

void NeedAlerts::Judge(std::span<const DxSpot* const> spots) {
    if (!book_ || !book_->Index()) return;
    if (book_->Database() != database_) {
        database_ = book_->Database();
        judge_.SetDatabase(database_);
    }
    judge_.SetIndex(book_->Index());
    const LogBookSettings& settings = book_->Settings();
    // NEW and NEW BAND need the entity and the band alone; the mode, read from the line, and
    // the dupe probe only when a later status alerts at all (by default none does).
    bool laterAlerts = false;
    for (NeedStatus s :
         {NeedStatus::NewMode, NeedStatus::NewSlot, NeedStatus::Unconfirmed, NeedStatus::Worked})
        laterAlerts = laterAlerts || settings.AlertOf(s) != 0;
    const bool dupeAlerts = settings.AlertOf(NeedStatus::Worked) != 0;
    for (const DxSpot* spot : spots) {
        const std::uint16_t record = judge_.RecordOf(spot->dxCall());
        const int band = BandIndexOf(spot->freqKHz);
        bool maybeWorked = false;  // never without a mode
        NeedStatus status = judge_.StatusWithoutDupe(record, band, SpotMode::None, maybeWorked);
        if (status == NeedStatus::None && laterAlerts) {
            SpotMode mode = ModeFromComment(ReadSpotLineParts(spot->line).comment);
            if (mode == SpotMode::None) mode = ModeFromFrequency(spot->freqKHz);
            status = judge_.StatusWithoutDupe(record, band, mode, maybeWorked);
            if (maybeWorked && dupeAlerts && judge_.Worked(band, mode, spot->dxCall()))
                status = NeedStatus::Worked;
        }
        const std::uint32_t alert = settings.AlertOf(status);
        if (alert == 0) continue;
        if (alert & kNeedSound) burst_.sound = true;
        if (alert & kNeedVoice) {
            burst_.voice.emplace_back(spot->line);
            // Only the newest few can be said in time; the speaker keeps no more.
            if (burst_.voice.size() > VoiceSpeaker::kMaxWaiting)
                burst_.voice.erase(burst_.voice.begin());
        }
        if (alert & kNeedNotification) {
            ++burst_.notifications;
            if (burst_.notified == NeedStatus::None || status < burst_.notified) {
                burst_.notified = status;
                burst_.notifiedLine = spot->line;
            }
        }
    }
}

NeedAlerts::Burst NeedAlerts::Take() {
    Burst burst = std::move(burst_);
    burst_ = Burst{};
    return burst;
}

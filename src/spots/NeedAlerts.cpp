#include "NeedAlerts.h"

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
    for (const DxSpot* spot : spots) {
        SpotMode mode = ModeFromComment(ReadSpotLineParts(spot->line).comment);
        if (mode == SpotMode::None) mode = ModeFromFrequency(spot->freqKHz);
        const NeedStatus status = judge_.StatusOf(spot->dxCall(), spot->freqKHz, mode);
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

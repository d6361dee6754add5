// The alerts of needed spots: for each need status the log book's settings choose the alert
// sound, the voice and a desktop notification. The spots of one received text are judged as
// they arrive; what they ask for is raised once for the whole burst, as the other alerts are:
// one sound, one notification (for the most needed spot of the burst).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DxSpot.h"
#include "NeedJudge.h"

class CDxccDatabase;
class LogBook;

class NeedAlerts {
public:
    struct Burst {
        bool sound = false;
        std::vector<std::string> voice;          // the spot lines to speak, oldest first
        NeedStatus notified = NeedStatus::None;  // the most needed status that notifies
        std::string notifiedLine;                // its first spot
        int notifications = 0;                   // spots that asked for a notification
    };

    // Null: no alerts. Outlives this.
    void SetLogBook(const LogBook* book) { book_ = book; }
    const LogBook* Book() const { return book_; }

    // New spots of the text being processed (not listed ones, not replayed ones).
    void Judge(std::span<const DxSpot* const> spots);
    // What the text's spots asked for; empty afterwards.
    Burst Take();

private:
    const LogBook* book_ = nullptr;
    std::shared_ptr<const CDxccDatabase> database_;
    NeedJudge judge_;
    Burst burst_;
};

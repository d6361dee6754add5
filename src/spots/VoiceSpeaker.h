// The voice speaker: the queue of spot lines waiting to be spoken and the worker thread that
// speaks them one after another, so that the user interface never waits for speech.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "AlertSettings.h"
#include "SpeakSpot.h"

class VoicePack;

class VoiceSpeaker {
public:
    explicit VoiceSpeaker(SpeechTiming timing = {});
    // Stops the speaker within the shutdown bound.
    ~VoiceSpeaker();
    VoiceSpeaker(const VoiceSpeaker&) = delete;
    VoiceSpeaker& operator=(const VoiceSpeaker&) = delete;

    // Takes new settings (UI thread). The speaker picks them up before its next spot; turning
    // spelling off lets it finish the spot it is speaking and drops the rest of the queue.
    // Loads the installed voice pack when the built-in voice is chosen and none is loaded.
    void ApplySettings(const VoiceSettings& settings);
    // Puts a voice pack in place of the installed one (nullptr: the built-in voice is silent).
    void SetVoicePack(std::shared_ptr<const VoicePack> pack);
    bool HasVoicePack() const;
    VoiceSettings Settings() const;

    // Queues a spot line and starts the speaker when none runs. Nothing is queued while
    // spelling is off or a log is replayed. Speech is slow (a spot takes a few seconds), so
    // only the newest kMaxWaiting spots wait: a newer spot pushes the oldest waiting one out,
    // and one that waited longer than kMaxWait is dropped unspoken.
    void EnqueueSpot(const std::string& line, bool replaying);
    // The new spots of one received block, oldest first.
    void EnqueueSpots(std::span<const std::string_view> lines, bool replaying);
    // Spots the operator's logs need, whose status the log book's settings chose to be
    // spoken: queued as EnqueueSpots does, whether spelling is on or not.
    void EnqueueNeededSpots(std::span<const std::string_view> lines);
    static constexpr std::size_t kMaxWaiting = 2;
    static constexpr std::chrono::seconds kMaxWait{10};

    bool Running() const;
    std::size_t Queued() const;
    // Waits until the speaker has ended; false when it still runs after `timeout`.
    bool WaitUntilIdle(std::chrono::milliseconds timeout) const;

    // Ends the speaker: the word being played is cut short and the queue dropped. Waits at
    // most `bound`; a speaker still stuck in the sound output after that is left to end by
    // itself (it owns what it uses). Returns true when it had ended in time.
    bool Shutdown(std::chrono::milliseconds bound = std::chrono::milliseconds(500));

    struct Shared;

private:
    void Enqueue(std::span<const std::string_view> lines, bool evenWhenOff);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

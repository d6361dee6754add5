#include "VoiceSpeaker.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "VoicePack.h"
#include "platform/SoundOutput.h"

// Everything the speaker thread touches. The thread holds its own reference, so a speaker
// that outlives a bounded shutdown never reaches into a destroyed VoiceSpeaker.
struct VoiceSpeaker::Shared {
    struct Waiting {
        std::string line;
        std::chrono::steady_clock::time_point since;
        bool needed = false;  // spoken whether spelling is on or not (EnqueueNeededSpots)
    };
    // Drops what waits for spelling alone, once spelling is off.
    void DropUnneeded() {
        std::erase_if(queue, [](const Waiting& w) { return !w.needed; });
    }
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Waiting> queue;
    bool running = false;
    bool stopping = false;
    bool speakingNeeded = false;  // the spot being spoken came through EnqueueNeededSpots
    VoiceSettings settings;
    std::shared_ptr<const VoicePack> pack;
    SpeechTiming timing;
};

namespace {

void Speak(std::shared_ptr<VoiceSpeaker::Shared> shared) {
    auto& s = *shared;
    // Pauses end early when the program exits or spelling is turned off.
    SpeechPause pause = [&s](std::chrono::milliseconds length) {
        std::unique_lock lock(s.mutex);
        s.changed.wait_for(lock, length, [&s] {
            return s.stopping || (!s.settings.spellOn && !s.speakingNeeded);
        });
        return !s.stopping;
    };
    for (;;) {
        std::string line;
        VoiceSettings settings;
        std::shared_ptr<const VoicePack> pack;
        {
            std::lock_guard lock(s.mutex);
            // A spot that waited too long is no news any more.
            const auto now = std::chrono::steady_clock::now();
            while (!s.queue.empty() && now - s.queue.front().since > VoiceSpeaker::kMaxWait)
                s.queue.pop_front();
            if (!s.settings.spellOn) s.DropUnneeded();
            if (s.stopping || s.queue.empty()) {
                s.queue.clear();
                s.running = false;
                s.changed.notify_all();
                return;
            }
            line = std::move(s.queue.front().line);
            s.speakingNeeded = s.queue.front().needed;
            s.queue.pop_front();
            // A snapshot: the dialog may reload the settings while this spot is spoken.
            settings = s.settings;
            pack = s.pack;
        }
        SpeakSpot(line, settings, pack.get(), s.timing, pause);
    }
}

}  // namespace

VoiceSpeaker::VoiceSpeaker(SpeechTiming timing) : shared_(std::make_shared<Shared>()) {
    shared_->timing = timing;
}

VoiceSpeaker::~VoiceSpeaker() { Shutdown(); }

void VoiceSpeaker::ApplySettings(const VoiceSettings& settings) {
    // The pack stays once loaded, also when a custom voice is chosen later; while none is
    // found, every reload looks again (the user may have installed it meanwhile).
    std::shared_ptr<const VoicePack> pack;
    if (!settings.useCustomVoice && !HasVoicePack()) pack = VoicePack::LoadInstalled();
    std::lock_guard lock(shared_->mutex);
    shared_->settings = settings;
    if (pack && !shared_->pack) shared_->pack = std::move(pack);
    if (!settings.spellOn) shared_->DropUnneeded();
    shared_->changed.notify_all();
}

void VoiceSpeaker::SetVoicePack(std::shared_ptr<const VoicePack> pack) {
    std::lock_guard lock(shared_->mutex);
    shared_->pack = std::move(pack);
}

bool VoiceSpeaker::HasVoicePack() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pack != nullptr;
}

VoiceSettings VoiceSpeaker::Settings() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->settings;
}

void VoiceSpeaker::EnqueueSpot(const std::string& line, bool replaying) {
    const std::string_view one(line);
    EnqueueSpots(std::span(&one, 1), replaying);
}

void VoiceSpeaker::EnqueueSpots(std::span<const std::string_view> lines, bool replaying) {
    if (replaying) return;
    Enqueue(lines, false);
}

void VoiceSpeaker::EnqueueNeededSpots(std::span<const std::string_view> lines) {
    Enqueue(lines, true);
}

void VoiceSpeaker::Enqueue(std::span<const std::string_view> lines, bool evenWhenOff) {
    if (lines.empty()) return;
    // Only the newest few can be spoken in time; the others are never copied.
    if (lines.size() > kMaxWaiting) lines = lines.last(kMaxWaiting);
    std::unique_lock lock(shared_->mutex);
    if ((!shared_->settings.spellOn && !evenWhenOff) || shared_->stopping) return;
    const auto now = std::chrono::steady_clock::now();
    for (std::string_view line : lines) {
        if (shared_->queue.size() >= kMaxWaiting) shared_->queue.pop_front();
        shared_->queue.push_back({std::string(line), now, evenWhenOff});
    }
    if (shared_->running) return;
    shared_->running = true;
    lock.unlock();
    // The previous speaker has marked itself ended; only its return is left to wait for.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread(Speak, shared_);
}

bool VoiceSpeaker::Running() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

std::size_t VoiceSpeaker::Queued() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size();
}

bool VoiceSpeaker::WaitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [this] { return !shared_->running; });
}

bool VoiceSpeaker::Shutdown(std::chrono::milliseconds bound) {
    bool wasRunning;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->queue.clear();
        wasRunning = shared_->running;
        shared_->changed.notify_all();
    }
    // Cuts the word being spoken short, again while waiting, in case the speaker was just
    // starting its next word.
    bool ended = !wasRunning;
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!ended) {
        platform::StopSound();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) break;
        ended = WaitUntilIdle(std::min(left, std::chrono::milliseconds(50)));
    }
    if (thread_.joinable()) {
        if (ended)
            thread_.join();
        else
            thread_.detach();
    }
    return ended;
}

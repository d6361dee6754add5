#include "SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "RegularFile.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// One device for the whole program. Every SDL call goes through `mutex`, so a waiting
// synchronous play never races with the device being closed.
struct Output {
    std::mutex mutex;
    bool initialised = false;  // SDL audio up and the device open
    bool unavailable = false;  // tried and failed; stays silent until the next shutdown
    bool exitHookSet = false;
    bool exited = false;  // the program is ending: no device is opened again
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec have{};
    std::atomic<unsigned long long> generation{0};  // bumped by every start and stop
    // Bytes handed to the device queue since it was last cleared; what the device has taken
    // of them is `appended` less what is still queued.
    std::uint64_t appended = 0;
    // Up to here the queue holds a spoken word that no new sound may cut.
    std::uint64_t keepUntil = 0;
    // Bumped by every clear of the queue: a sound waiting for its end learns it was cut.
    unsigned long long clears = 0;
    // The sounds in the queue, oldest first: each one's ticket and where it ends.
    struct Queued {
        SoundTicket ticket;
        std::uint64_t end;
    };
    std::deque<Queued> queued;
    std::mutex hookMutex;
    SoundHook hook;
};

Output& State() {
    static Output output;
    return output;
}

// SDL keeps per-thread data (its error text) that it frees only for threads it created
// itself; the speaker is a std::thread, so each thread that calls SDL frees it on its way out.
struct ThreadSdlData {
    ~ThreadSdlData() { SDL_TLSCleanup(); }
};
void MarkSdlThread() {
    thread_local ThreadSdlData data;
    (void)data;
}

void ShutdownAtExit() {
    ShutdownSoundOutput();
    std::lock_guard lock(State().mutex);
    State().exited = true;
}

// Caller holds the mutex.
bool EnsureOpen(Output& o) {
    if (o.initialised) return true;
    if (o.unavailable || o.exited) return false;
    // The program handles SIGINT/SIGTERM itself; SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        o.unavailable = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    // Take whatever the device prefers and convert each sound whole ourselves: SDL's own
    // streaming resampler drops the end of short sounds.
    o.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &o.have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (o.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.unavailable = true;
        return false;
    }
    SDL_PauseAudioDevice(o.device, 0);
    o.initialised = true;
    if (!o.exitHookSet) {
        o.exitHookSet = true;
        std::atexit(ShutdownAtExit);
    }
    return true;
}

// The WAV converted to the device's format; empty when it can't be read.
std::vector<Uint8> Convert(const QByteArray& wav, const SDL_AudioSpec& to) {
    SDL_RWops* rw = SDL_RWFromConstMem(wav.constData(), static_cast<int>(wav.size()));
    if (!rw) return {};
    SDL_AudioSpec source{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &source, &buffer, &length)) return {};
    std::vector<Uint8> out;
    SDL_AudioCVT cvt{};
    int build = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, to.format,
                                  to.channels, to.freq);
    if (build == 0) {
        out.assign(buffer, buffer + length);
    } else if (build > 0) {
        std::vector<Uint8> work(static_cast<std::size_t>(length) * cvt.len_mult);
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) {
            work.resize(static_cast<std::size_t>(cvt.len_cvt));
            out = std::move(work);
        }
    }
    SDL_FreeWAV(buffer);
    return out;
}

std::chrono::microseconds Duration(std::size_t bytes, const SDL_AudioSpec& device) {
    long long frameBytes = static_cast<long long>(SDL_AUDIO_BITSIZE(device.format) / 8) *
                           std::max<int>(1, device.channels);
    long long rate = std::max(1, device.freq);
    return std::chrono::microseconds(static_cast<long long>(bytes) * 1000000 / (frameBytes * rate));
}

// Caller holds the mutex. How much of the queue the device has taken.
std::uint64_t Played(const Output& o) {
    if (!o.initialised) return o.appended;
    return o.appended - std::min<std::uint64_t>(o.appended, SDL_GetQueuedAudioSize(o.device));
}

// Caller holds the mutex. Empties the device queue: whatever waited in it is cut.
void ClearQueue(Output& o) {
    if (o.initialised) SDL_ClearQueuedAudio(o.device);
    o.appended = 0;
    o.keepUntil = 0;
    o.queued.clear();
    ++o.clears;
}

// Caller holds the mutex. Forgets the sounds the device has taken whole.
void ForgetPlayed(Output& o) {
    const std::uint64_t played = Played(o);
    while (!o.queued.empty() && o.queued.front().end <= played) o.queued.pop_front();
}

// Caller holds the mutex. Whether the sound is still to be heard.
bool StillQueued(Output& o, SoundTicket sound) {
    ForgetPlayed(o);
    return std::any_of(o.queued.begin(), o.queued.end(),
                       [sound](const Output::Queued& q) { return q.ticket == sound; });
}

// Sleeps in small steps while the queue is not cleared.
void SleepWhileUncut(Output& o, unsigned long long clears, Clock::time_point until) {
    while (Clock::now() < until) {
        {
            std::lock_guard lock(o.mutex);
            if (o.clears != clears) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits until the device has taken the last byte of `sound` and then played it, or until
// the queue is cleared. `ahead` is how long the queue plays up to the sound's end.
void WaitForEnd(Output& o, SoundTicket sound, unsigned long long clears,
                std::chrono::microseconds ahead, std::chrono::microseconds deviceBuffer) {
    // Bounded even if the device stalls: the sounds' length plus a generous margin.
    Clock::time_point deadline = Clock::now() + ahead + deviceBuffer + std::chrono::seconds(2);
    for (;;) {
        if (Clock::now() >= deadline) return;
        {
            std::lock_guard lock(o.mutex);
            if (o.clears != clears) return;
            if (!o.initialised || !StillQueued(o, sound)) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The device takes the last chunk before it is heard.
    SleepWhileUncut(o, clears, std::min(deadline, Clock::now() + deviceBuffer));
}

bool Play(const QByteArray& wav, PlayMode mode) {
    MarkSdlThread();
    Output& o = State();
    SoundTicket sound = 0;
    unsigned long long clears = 0;
    std::chrono::microseconds ahead{0};
    std::chrono::microseconds deviceBuffer{0};
    {
        std::lock_guard lock(o.mutex);
        if (!EnsureOpen(o)) return false;
        std::vector<Uint8> pcm = Convert(wav, o.have);
        if (pcm.empty()) return false;
        deviceBuffer = std::chrono::microseconds(static_cast<long long>(o.have.samples) * 1000000 /
                                                 std::max(1, o.have.freq));
        SDL_LockAudioDevice(o.device);
        // A new sound replaces the one playing, but never a spoken word still to be heard,
        // and a word never replaces anything: each plays after what is there.
        ForgetPlayed(o);
        const std::uint64_t start = Played(o);
        if (mode != PlayMode::SyncInTurn && start >= o.keepUntil) ClearQueue(o);
        int queued = SDL_QueueAudio(o.device, pcm.data(), static_cast<Uint32>(pcm.size()));
        SDL_UnlockAudioDevice(o.device);
        sound = ++o.generation;
        if (queued != 0) return false;
        o.appended += pcm.size();
        if (mode == PlayMode::SyncInTurn) o.keepUntil = o.appended;
        o.queued.push_back(Output::Queued{sound, o.appended});
        clears = o.clears;
        ahead = Duration(static_cast<std::size_t>(o.appended - Played(o)), o.have);
    }
    if (mode != PlayMode::Async) WaitForEnd(o, sound, clears, ahead, deviceBuffer);
    return true;
}

// The hook's copy, so that it runs outside the lock.
SoundHook CurrentHook() {
    Output& o = State();
    std::lock_guard lock(o.hookMutex);
    return o.hook;
}

}  // namespace

bool PlayWaveFile(const QString& path, PlayMode mode) {
    if (SoundHook hook = CurrentHook()) {
        // It stands for a sound that replaces the playing one (a word waits its turn).
        if (mode != PlayMode::SyncInTurn) StopSound();
        hook(SoundRequest{path, 0, mode});
        return true;
    }
    // Alert sounds are short; a huge file is not a sound we should hold in memory.
    constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    FileBytes file = ReadSmallFile(path, kMaxBytes);
    if (!file) return false;
    return Play(file.bytes, mode);
}

bool PlayWaveData(const QByteArray& wav, PlayMode mode, int soundId) {
    if (SoundHook hook = CurrentHook()) {
        if (mode != PlayMode::SyncInTurn) StopSound();
        hook(SoundRequest{QString(), soundId, mode});
        return true;
    }
    if (wav.isEmpty()) return false;
    return Play(wav, mode);
}

void StopSound() {
    MarkSdlThread();
    Output& o = State();
    std::lock_guard lock(o.mutex);
    ++o.generation;
    ClearQueue(o);
}

bool SoundPlaying() {
    MarkSdlThread();
    Output& o = State();
    std::lock_guard lock(o.mutex);
    return o.initialised && SDL_GetQueuedAudioSize(o.device) > 0;
}

SoundTicket LastSoundStarted() { return State().generation.load(); }

bool SoundPlaying(SoundTicket sound) {
    MarkSdlThread();
    Output& o = State();
    std::lock_guard lock(o.mutex);
    return o.initialised && StillQueued(o, sound);
}

bool SoundAvailable() {
    MarkSdlThread();
    Output& o = State();
    std::lock_guard lock(o.mutex);
    return EnsureOpen(o);
}

void ShutdownSoundOutput() {
    Output& o = State();
    std::lock_guard lock(o.mutex);
    ++o.generation;
    ClearQueue(o);
    if (o.initialised) {
        SDL_CloseAudioDevice(o.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    o.device = 0;
    o.initialised = false;
    o.unavailable = false;
}

void SetSoundHook(SoundHook hook) {
    Output& o = State();
    std::lock_guard lock(o.hookMutex);
    o.hook = std::move(hook);
}

}  // namespace platform

// Plays WAV sounds (from a file or from memory) through SDL audio, one at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

enum class PlayMode {
    Async,  // returns at once; the sound plays in the background
    Sync,   // returns when the sound has ended (or another sound replaced it)
    // A spoken word: waits its turn behind the sound playing (an alert is heard whole), is
    // cut by no sound started after it (that one plays next), and returns when it has ended.
    // Only StopSound ends it early.
    SyncInTurn,
};

// What was asked to play: a file, or in-memory data with the number the caller gave it.
struct SoundRequest {
    QString file;     // empty for in-memory data
    int soundId = 0;  // the caller's number for in-memory data (a built-in sound, a voice word)
    PlayMode mode = PlayMode::Async;
};

// Both calls may come from any thread. Starting a sound stops the one playing, unless a
// SyncInTurn sound is still to be heard: then it plays after that one. Without an audio
// device they stay silent and return false at once. The result tells whether the sound was
// started.
bool PlayWaveFile(const QString& path, PlayMode mode);
bool PlayWaveData(const QByteArray& wav, PlayMode mode, int soundId = 0);

// Stops the playing sound; a synchronous play waiting for it returns.
void StopSound();
// True while queued audio is still waiting to be heard.
bool SoundPlaying();
// The sound started last, read right after starting one; true while that very sound is
// still to be heard (no sound that replaced it, nor a stop, came after it).
using SoundTicket = unsigned long long;
SoundTicket LastSoundStarted();
bool SoundPlaying(SoundTicket sound);
// Opens the audio device if it is not open yet; false when there is none.
bool SoundAvailable();
// Closes the device and SDL's audio; the next play opens them again. Also runs at exit.
void ShutdownSoundOutput();

// While a hook is set, nothing plays: each request goes to the hook instead (called on the
// thread that asked) and the play reports success.
using SoundHook = std::function<void(const SoundRequest&)>;
void SetSoundHook(SoundHook hook);

}  // namespace platform

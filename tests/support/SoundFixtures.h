// Sound test helpers: WAV data made on the spot, a recorder of requested sounds, and a
// capture of what SDL's disk audio driver really played.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <mutex>
#include <vector>

#include "platform/SoundOutput.h"

// Tests that really play need an audio device: SDL's silent real-time "dummy" driver unless
// the run chose a driver already.
void UseTestAudioDriver();

// A mono PCM WAV of `frames` samples; 8-bit samples are unsigned, 16-bit signed.
QByteArray MakeWave(int rate, int bits, int frames, int sample);
bool WriteBytes(const QString& path, const QByteArray& bytes);
// Waits (a few seconds at most) until a sound is queued, or until none is and the device's
// last chunk has had time to be heard; false when that did not come.
bool WaitForSound(bool playing);
// Whether the PCM a device played holds the samples of each WAV whole, one after the other
// in this order (WAVs in the device's own format, their samples after a 44-byte header).
bool HeardWholeInOrder(const QByteArray& raw, const std::vector<QByteArray>& wavs);

// Records every requested sound while it lives (nothing plays meanwhile).
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    std::vector<platform::SoundRequest> Requests() const;
    // "file:<path>" or "id:<number>", with " sync" for synchronous plays and " in turn" for
    // spoken words.
    std::vector<QString> Texts() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<platform::SoundRequest> requests_;
};

// Switches the sound output to SDL's disk driver writing into a temporary file; restores the
// previous driver when it goes away.
class DiskAudioCapture {
public:
    DiskAudioCapture();
    ~DiskAudioCapture();
    // Closes the device and returns the raw PCM it wrote.
    QByteArray Finish();

private:
    QTemporaryDir dir_;
    QByteArray oldDriver_;
    QByteArray oldFile_;
};

// Makes the next audio start fail as on a machine without a sound device.
class NoAudioDevice {
public:
    NoAudioDevice();
    ~NoAudioDevice();

private:
    QByteArray oldDriver_;
};

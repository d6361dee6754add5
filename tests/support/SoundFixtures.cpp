/*
 * Makes what sound tests need: mono PCM WAV bytes, a written file, a wait on the playing state,
 * and a check of captured PCM against WAVs. SoundRecorder hooks the sound output for its lifetime
 * and keeps each request under a mutex. DiskAudioCapture and NoAudioDevice save the SDL variables
 * they change and shut the output down so that the next start reads the new values. When
 * destroyed, they shut it down again and restore the saved values.
 */
#include "SoundFixtures.h"

#include <QFile>
#include <QtEndian>
#include <chrono>
#include <thread>

namespace {
void RestoreEnv(const char* name, const QByteArray& old) {
    // An unset variable and one set to empty both read back as empty, so both are restored as
    // unset.
    if (old.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, old);
}
}  // namespace

void UseTestAudioDriver() {
    // A driver the run chose is left alone; only an empty or unset variable is replaced.
    if (!qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) return;
    qputenv("SDL_AUDIODRIVER", "dummy");
    platform::ShutdownSoundOutput();  // an earlier start without a driver found no device
}

// Every frame repeats the one sample: rate 8000, bits 16, frames 4 give 8 data bytes behind the
// 44-byte header, 52 bytes in all.
QByteArray MakeWave(int rate, int bits, int frames, int sample) {
    int bytesPerSample = bits / 8;
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        if (bits == 8) {
            pcm.append(static_cast<char>(sample));
        } else {
            char b[2];
            qToLittleEndian<qint16>(static_cast<qint16>(sample), b);
            pcm.append(b, 2);
        }
    }
    auto u32 = [](QByteArray& out, quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        out.append(b, 4);
    };
    auto u16 = [](QByteArray& out, quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        out.append(b, 2);
    };
    QByteArray wav("RIFF");
    // The RIFF size counts the bytes after its own 8: "WAVE", the 24-byte fmt chunk and the 8-byte
    // data header make 36, plus the data.
    u32(wav, 36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, rate);
    // One channel, so bytes per second are the rate times one sample's bytes, and a block is one
    // sample.
    u32(wav, rate * bytesPerSample);
    u16(wav, bytesPerSample);
    u16(wav, bits);
    wav.append("data");
    u32(wav, pcm.size());
    wav.append(pcm);
    return wav;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WaitForSound(bool playing) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(5);
    // Polls every millisecond; a state already reached returns true at once, without any wait.
    while (platform::SoundPlaying() != playing) {
        if (steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    if (!playing) std::this_thread::sleep_for(milliseconds(100));  // a device buffer or two
    return true;
}

bool HeardWholeInOrder(const QByteArray& raw, const std::vector<QByteArray>& wavs) {
    qsizetype from = 0;
    for (const QByteArray& wav : wavs) {
        // Each WAV's samples are searched from where the previous WAV's ended, so playback out of
        // order or cut short fails.
        const QByteArray samples = wav.mid(44);
        const qsizetype at = raw.indexOf(samples, from);
        if (at < 0) return false;
        from = at + samples.size();
    }
    return true;
}

SoundRecorder::SoundRecorder() {
    // The hook appends under the mutex, so Requests and Clear can run while sounds are being
    // requested.
    platform::SetSoundHook([this](const platform::SoundRequest& r) {
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
    });
}

SoundRecorder::~SoundRecorder() { platform::SetSoundHook(nullptr); }

std::vector<platform::SoundRequest> SoundRecorder::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<QString> SoundRecorder::Texts() const {
    std::vector<QString> texts;
    for (const auto& r : Requests()) {
        // A request with no file, sound id 7 and mode Sync reads "id:7 sync".
        QString t = r.file.isEmpty() ? QStringLiteral("id:%1").arg(r.soundId)
                                     : QStringLiteral("file:") + r.file;
        if (r.mode == platform::PlayMode::Sync) t += QStringLiteral(" sync");
        if (r.mode == platform::PlayMode::SyncInTurn) t += QStringLiteral(" in turn");
        texts.push_back(t);
    }
    return texts;
}

void SoundRecorder::Clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

DiskAudioCapture::DiskAudioCapture()
    : oldDriver_(qgetenv("SDL_AUDIODRIVER")), oldFile_(qgetenv("SDL_DISKAUDIOFILE")) {
    platform::ShutdownSoundOutput();
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir_.filePath(QStringLiteral("out.raw"))));
}

QByteArray DiskAudioCapture::Finish() {
    // The device is shut down before reading so that what it played is in the file; a file that
    // cannot be opened gives empty bytes.
    platform::ShutdownSoundOutput();
    QFile file(dir_.filePath(QStringLiteral("out.raw")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

DiskAudioCapture::~DiskAudioCapture() {
    platform::ShutdownSoundOutput();
    RestoreEnv("SDL_AUDIODRIVER", oldDriver_);
    RestoreEnv("SDL_DISKAUDIOFILE", oldFile_);
}

NoAudioDevice::NoAudioDevice() : oldDriver_(qgetenv("SDL_AUDIODRIVER")) {
    platform::ShutdownSoundOutput();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
}

NoAudioDevice::~NoAudioDevice() {
    platform::ShutdownSoundOutput();
    RestoreEnv("SDL_AUDIODRIVER", oldDriver_);
}

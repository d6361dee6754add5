#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <thread>

#include "platform/SoundOutput.h"
#include "support/SoundFixtures.h"

using namespace platform;

namespace {

// The number of 16-bit samples that are not silence.
int AudibleSamples(const QByteArray& s16) {
    int count = 0;
    const auto* samples = reinterpret_cast<const qint16*>(s16.constData());
    for (int i = 0; i < s16.size() / 2; ++i)
        if (samples[i] != 0) ++count;
    return count;
}

class SoundOutputTest : public testing::Test {
protected:
    void SetUp() override { UseTestAudioDriver(); }
};

}  // namespace

TEST_F(SoundOutputTest, DiskDriverReceivesTheWholeSoundInEachFormat) {
    {
        // Same format as the device: the exact samples must come out.
        DiskAudioCapture capture;
        QByteArray wav = MakeWave(22050, 16, 3087, 1234);  // 0.14 s
        ASSERT_TRUE(PlayWaveData(wav, PlayMode::Sync));
        QByteArray raw = capture.Finish();
        EXPECT_GE(raw.indexOf(wav.mid(44)), 0);
    }
    {
        // Resampled from 11000 Hz 8-bit: nothing of the end may be lost on the way.
        DiskAudioCapture capture;
        ASSERT_TRUE(PlayWaveData(MakeWave(11000, 8, 3300, 200), PlayMode::Sync));  // 0.3 s
        int audible = AudibleSamples(capture.Finish());
        EXPECT_GE(audible, 6615 * 97 / 100);
        EXPECT_LE(audible, 6615 * 103 / 100);
    }
}

TEST_F(SoundOutputTest, SyncWaitsForTheEndAndAsyncReturnsWhilePlaying) {
    QByteArray shortSound = MakeWave(11025, 8, 11025 / 4, 180);  // 0.25 s
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(PlayWaveData(shortSound, PlayMode::Sync));
    EXPECT_GE(timer.elapsed(), 240);
    EXPECT_FALSE(SoundPlaying());

    ASSERT_TRUE(PlayWaveData(MakeWave(22050, 16, 22050 * 2, 500), PlayMode::Async));
    EXPECT_TRUE(SoundPlaying());
    StopSound();
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundOutputTest, ANewSoundFromAnotherThreadEndsAWaitingSyncPlay) {
    QByteArray longSound = MakeWave(22050, 16, 22050 * 3, 500);  // 3 s
    QElapsedTimer timer;
    timer.start();
    std::thread speaker([&] { PlayWaveData(longSound, PlayMode::Sync); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PlayWaveData(MakeWave(11000, 8, 1100, 180), PlayMode::Sync);  // 0.1 s
    speaker.join();
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundOutputTest, FilesAndBadInput) {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteBytes(path, MakeWave(11000, 8, 1100, 180)));
    EXPECT_TRUE(PlayWaveFile(path, PlayMode::Sync));
    EXPECT_FALSE(PlayWaveFile(dir.filePath(QStringLiteral("missing.wav")), PlayMode::Sync));
    EXPECT_FALSE(PlayWaveData(QByteArray("RIFF not really a wave"), PlayMode::Sync));
    EXPECT_FALSE(PlayWaveData(QByteArray(), PlayMode::Async));
    ASSERT_TRUE(WriteBytes(path, QByteArray(100, 'x')));
    EXPECT_FALSE(PlayWaveFile(path, PlayMode::Async));
}

TEST_F(SoundOutputTest, WithoutADeviceEverythingIsSilentAndImmediate) {
    NoAudioDevice none;
    EXPECT_FALSE(SoundAvailable());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(PlayWaveData(MakeWave(11000, 8, 11000 * 2, 180), PlayMode::Sync));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(SoundPlaying());
    StopSound();
}

TEST_F(SoundOutputTest, HookRecordsInsteadOfPlaying) {
    SoundRecorder recorder;
    EXPECT_TRUE(PlayWaveFile(QStringLiteral("/x/y.wav"), PlayMode::Async));
    EXPECT_TRUE(PlayWaveData(MakeWave(11000, 8, 11000 * 5, 180), PlayMode::Sync, 146));
    EXPECT_FALSE(SoundPlaying());
    EXPECT_EQ(recorder.Texts(), (std::vector<QString>{QStringLiteral("file:/x/y.wav"),
                                                      QStringLiteral("id:146 sync")}));
}

// Words are spoken between alerts: a word waits for the alert that plays, and an alert that
// comes while a word is heard plays after it. Neither is cut; the device's own format
// (16-bit, 22050 Hz) lets the exact samples be found.
TEST_F(SoundOutputTest, SpokenWordsAndAlertsTakeTurnsAndAreHeardWhole) {
    const QByteArray alert = MakeWave(22050, 16, 4410, 1111);  // 0.2 s
    const QByteArray word = MakeWave(22050, 16, 3300, 2222);
    const QByteArray longWord = MakeWave(22050, 16, 6615, 3333);  // 0.3 s
    const QByteArray later = MakeWave(22050, 16, 2205, 4444);
    DiskAudioCapture capture;
    ASSERT_TRUE(PlayWaveData(alert, PlayMode::Async));
    ASSERT_TRUE(PlayWaveData(word, PlayMode::SyncInTurn));  // returns when it was heard
    EXPECT_FALSE(SoundPlaying());

    std::thread speaker([&] { PlayWaveData(longWord, PlayMode::SyncInTurn); });
    EXPECT_TRUE(WaitForSound(true));
    EXPECT_TRUE(PlayWaveData(later, PlayMode::Async));
    const SoundTicket laterTicket = LastSoundStarted();
    speaker.join();
    EXPECT_TRUE(SoundPlaying(laterTicket));  // the word was heard; the alert is still due
    ASSERT_TRUE(WaitForSound(false));
    EXPECT_TRUE(HeardWholeInOrder(capture.Finish(), {alert, word, longWord, later}));
}

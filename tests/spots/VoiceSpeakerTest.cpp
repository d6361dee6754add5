/*
 * Checks how spot lines become spoken words and pauses, whether spoken at once through SpeakSpot
 * or queued on a VoiceSpeaker. The VoiceTest fixture writes 200.wav to 253.wav into a temporary
 * folder and loads them as the built-in VoicePack. It installs a sound hook that records each play
 * as its sound id or file name, for comparison with expected words. SpeakerTest adds a speaker
 * with one-millisecond timings that speaks off the test thread. Its hook therefore locks a mutex,
 * and its tests wait with WaitUntilIdle. Gated tests swap in a hook that blocks the speaker
 * mid-spot on a condition variable.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>

#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/SoundAlerts.h"
#include "spots/SpeakSpot.h"
#include "spots/VoicePack.h"
#include "spots/VoiceSpeaker.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

using namespace std::chrono_literals;

namespace {

// A spot line with the DX callsign at 26 and the frequency ending at 23.
std::string Spot(const std::string& call, const std::string& freq, bool colon = true) {
    std::string line = colon ? "DX de Q5AAA:" : "DX de Q5AAA ";
    // With the colon the prefix is 12 characters, so "14025.0" gets 24 - 12 - 7 = 5 spaces and
    // fills columns 17 to 23. The two spaces that follow put the call at 26.
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    // The tail pads to column 39 but always leaves at least one space, so a call of 13 characters
    // or more still stays apart from the mode.
    return line + std::string(std::max<std::size_t>(1, 39 - line.size()), ' ') + "CW     1200Z";
}

class VoiceTest : public testing::Test {
protected:
    void SetUp() override {
        UseTestAudioDriver();
        // The last MakeWave argument differs per file, so no two of the 54 word files are built
        // alike.
        for (int n = 200; n <= 253; ++n)
            ASSERT_TRUE(WriteBytes(packDir.filePath(QStringLiteral("%1.wav").arg(n)),
                                   MakeWave(11025, 8, 200, 128 + n - 200)));
        pack = VoicePack::Load(packDir.path());
        ASSERT_TRUE(pack);
        // The hook may run on the speaker's thread, hence the lock. A request without a file is
        // recorded by its sound id, and one with a file by the name after the last slash.
        platform::SetSoundHook([this](const platform::SoundRequest& r) {
            std::lock_guard lock(mutex);
            events.push_back(r.file.isEmpty() ? QString::number(r.soundId)
                                              : r.file.mid(r.file.lastIndexOf('/') + 1));
        });
    }
    void TearDown() override { platform::SetSoundHook(nullptr); }

    // Runs SpeakSpot on the calling thread with default SpeechTiming. The wait callback does not
    // sleep: it records every non-zero pause as "pause N" and returns true for each.
    std::vector<QString> Speak(const std::string& line, VoiceSettings settings,
                               const VoicePack* voice) {
        events.clear();
        SpeakSpot(line, settings, voice, SpeechTiming{}, [this](std::chrono::milliseconds ms) {
            if (ms.count() > 0) events.push_back(QStringLiteral("pause %1").arg(ms.count()));
            return true;
        });
        return events;
    }
    static std::vector<QString> Words(std::initializer_list<const char*> words) {
        std::vector<QString> out;
        for (const char* w : words) out.push_back(QString::fromLatin1(w));
        return out;
    }

    QTemporaryDir packDir;
    std::shared_ptr<const VoicePack> pack;
    std::mutex mutex;
    std::vector<QString> events;
};

// Each letter and digit gives one word, and lower case sounds as upper. Pause 300 parts the
// callsign from a band or frequency, and pause 1200 closes each spot. In band mode 7450.0 and
// 1500.0 add no band word, while 14025.0, 54000.0, 28010.0 and 10368887.0 each add one. 7005.5 is
// read digit by digit with its point, six words.
TEST_F(VoiceTest, BuiltInVoiceSpeaksThePartsOfTheSpot) {
    VoiceSettings callOnly, band, frequency;
    band.spellMode = VoiceSettings::CallsignAndBand;
    frequency.spellMode = VoiceSettings::CallsignAndFrequency;
    struct Case {
        std::string line;
        VoiceSettings settings;
        std::vector<QString> words;
    } cases[] = {
        // D L stroke K 1 A B C
        {Spot("dl/K1ABC", "14025.0"), callOnly,
         Words({"214", "222", "237", "221", "201", "211", "212", "213", "pause 1200"})},
        {Spot("JA1ABC", "14025.0"), band,
         Words({"220", "211", "201", "211", "212", "213", "pause 300", "243", "pause 1200"})},
        {Spot("K1A", "7450.0"), band, Words({"221", "201", "211", "pause 1200"})},
        {Spot("K1A", "54000.0"), band,
         Words({"221", "201", "211", "pause 300", "248", "pause 1200"})},
        {Spot("K1A", "1500.0"), band, Words({"221", "201", "211", "pause 1200"})},
        // Without the spotter's colon the frequency comes from its fixed place.
        {Spot("K1A", "28010.0", false), band,
         Words({"221", "201", "211", "pause 300", "247", "pause 1200"})},
        {Spot("K1A", "7005.5"), frequency,
         Words({"221", "201", "211", "pause 300", "207", "200", "200", "205", "210", "205",
                "pause 1200"})},
        // A long spotter shifts the fields: they are read where they stand.
        {"DX de LONGSPOTTER-1 3525.0 K1A  CW  1200Z", frequency,
         Words({"221", "201", "211", "pause 300", "203", "205", "202", "205", "210", "200",
                "pause 1200"})},
        {"DX de Q1MW:   10368887.0 K1A  tnx QSO  1450Z", band,
         Words({"221", "201", "211", "pause 300", "253", "pause 1200"})},
    };
    for (const Case& c : cases) EXPECT_EQ(Speak(c.line, c.settings, pack.get()), c.words) << c.line;
}

// Only six word files exist, so in K1A/P both "a" and "p" are dropped. The folder path is given
// with a trailing slash.
TEST_F(VoiceTest, CustomVoiceUsesTheFilesThatExist) {
    QTemporaryDir folder;
    for (const char* name : {"k.wav", "1.wav", "stroke.wav", "20m.wav", "point.wav", "4.wav"})
        ASSERT_TRUE(WriteBytes(folder.filePath(name), MakeWave(11025, 8, 100, 150)));
    VoiceSettings custom;
    custom.useCustomVoice = true;
    custom.voiceFolder = folder.path() + '/';
    custom.spellMode = VoiceSettings::CallsignAndBand;
    // "a" has no file: skipped. The band word follows without a pause.
    EXPECT_EQ(Speak(Spot("K1A/P", "14025.0"), custom, pack.get()),
              Words({"k.wav", "1.wav", "stroke.wav", "20m.wav", "pause 1200"}));
    // Outside every band window nothing follows the callsign.
    EXPECT_EQ(Speak(Spot("K1", "7450.0"), custom, pack.get()),
              Words({"k.wav", "1.wav", "pause 1200"}));
    custom.spellMode = VoiceSettings::CallsignAndFrequency;
    // 14.4 is read as 1, 4, point, 4, and a frequency still gets the 300 ms pause before it.
    EXPECT_EQ(Speak(Spot("K", "14.4"), custom, pack.get()),
              Words({"k.wav", "pause 300", "1.wav", "4.wav", "point.wav", "4.wav", "pause 1200"}));
    // No voice at all: only the pause between spots.
    EXPECT_EQ(Speak(Spot("K1", "14025.0"), VoiceSettings{}, nullptr), Words({"pause 1200"}));
}

// A folder without waves loads as nullptr. The fixture's pack counts 54 words, 200 to 253, so 199
// falls outside and comes back empty.
TEST_F(VoiceTest, PackLoadsByNumberAndIsOptional) {
    QTemporaryDir empty;
    EXPECT_EQ(VoicePack::Load(empty.path()), nullptr);
    EXPECT_EQ(pack->WordCount(), 54);
    EXPECT_TRUE(pack->Word(199).isEmpty());
    EXPECT_FALSE(pack->Word(253).isEmpty());
}

TEST_F(VoiceTest, GeneratedPackHoldsEveryWordAndPlays) {
    // The tests live in build/tests, the program and its voice pack in build/bin.
    QString bin = qEnvironmentVariable("ORVALE_BIN_DIR");
    // ORVALE_BIN_DIR overrides the ../bin path beside the test executable.
    if (bin.isEmpty()) bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QString folder = bin + QStringLiteral("/Tambel");
    auto built = VoicePack::Load(folder);
    if (!built) GTEST_SKIP() << "no voice pack built (espeak-ng missing)";
    EXPECT_EQ(built->WordCount(), 54);
    // Clearing the hook lets PlayWaveData reach the test audio driver rather than the recording
    // lambda. StopSound then ends the asynchronous play.
    platform::SetSoundHook(nullptr);
    EXPECT_TRUE(platform::PlayWaveData(built->Word(237), platform::PlayMode::Async, 237));
    platform::StopSound();
}

// A custom voice never loads the pack, even once Tambel holds a wave. Switching UseCustomVoice to
// 0 and reloading finds it, and a single 211.wav is enough for HasVoicePack.
TEST_F(VoiceTest, SettingsLoadThePackFromTheProgramFolderForTheBuiltInVoiceOnly) {
    TempHome::ResetSettings();
    QTemporaryDir programFolder;
    QString oldFolder = platform::ProgramFolder();
    platform::SetProgramFolder(programFolder.path());
    {
        // The inner scope ends the key and the SoundAlerts before the original program folder is
        // set back.
        auto key = platform::RegistryKey::Create(platform::kAlertsKey);
        ASSERT_TRUE(key);
        key->WriteDword("UseCustomVoice", 1);
        SoundAlerts alerts;
        alerts.LoadAlertSettings();
        EXPECT_FALSE(alerts.Speaker().HasVoicePack());
        ASSERT_TRUE(QDir().mkpath(programFolder.filePath("Tambel")));
        ASSERT_TRUE(WriteBytes(programFolder.filePath("Tambel/211.wav"), MakeWave(11025, 8, 9, 1)));
        alerts.LoadAlertSettings();
        EXPECT_FALSE(alerts.Speaker().HasVoicePack());  // a custom voice needs no pack
        key->WriteDword("UseCustomVoice", 0);
        alerts.LoadAlertSettings();
        EXPECT_TRUE(alerts.Speaker().HasVoicePack());
    }
    platform::SetProgramFolder(oldFolder);
}

class SpeakerTest : public VoiceTest {
protected:
    // Nothing in this fixture records waits, so the expected lists below hold words only, with no
    // pause entries.
    SpeakerTest() : speaker(SpeechTiming{1ms, 1ms}) {}
    void SetUp() override {
        VoiceTest::SetUp();
        speaker.SetVoicePack(pack);
        speaker.ApplySettings(VoiceSettings{});
    }
    VoiceSpeaker speaker;
};

// K1 and W2 come out in queue order. Once idle the queue is empty, and one more spot adds its two
// words, six in all.
TEST_F(SpeakerTest, SpeaksQueuedSpotsInOrderAndStops) {
    speaker.EnqueueSpot(Spot("K1", "14025.0"), false);
    speaker.EnqueueSpot(Spot("W2", "14025.0"), false);
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events, Words({"221", "201", "233", "202"}));
    EXPECT_EQ(speaker.Queued(), 0u);
    // The next spot starts a new speaker.
    speaker.EnqueueSpot(Spot("G3", "14025.0"), false);
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events.size(), 6u);
}

// A replayed spot, flagged true, is dropped before the speaker starts, as is any spot once spellOn
// is false.
TEST_F(SpeakerTest, NothingIsQueuedDuringReplayOrWithSpellingOff) {
    speaker.EnqueueSpot(Spot("K1", "14025.0"), true);
    EXPECT_FALSE(speaker.Running());
    VoiceSettings off;
    off.spellOn = false;
    speaker.ApplySettings(off);
    speaker.EnqueueSpot(Spot("K1", "14025.0"), false);
    EXPECT_FALSE(speaker.Running());
    EXPECT_EQ(speaker.Queued(), 0u);
    EXPECT_TRUE(events.empty());
}

// A spot the operator's logs need, with the voice chosen for its status, is spoken whole
// although spelling is off; the ordinary spots around it are not.
TEST_F(SpeakerTest, NeededSpotsAreSpokenWithSpellingOff) {
    VoiceSettings off;
    off.spellOn = false;
    speaker.ApplySettings(off);
    // Needed spots bypass spellOn: W2, an ordinary spot, is dropped while K1 is spoken. In the
    // second round K1 is queued with spelling on and survives the switch to off.
    speaker.EnqueueSpot(Spot("W2", "14025.0"), false);
    const std::string needed = Spot("K1", "14025.0");
    const std::string_view line(needed);
    speaker.EnqueueNeededSpots(std::span(&line, 1));
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events, Words({"221", "201"}));
    // Turning spelling off while it waits keeps it.
    speaker.ApplySettings(VoiceSettings{});
    speaker.EnqueueNeededSpots(std::span(&line, 1));
    speaker.ApplySettings(off);
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events, Words({"221", "201", "221", "201"}));
}

TEST_F(SpeakerTest, SpellingOffFinishesTheCurrentSpotAndDropsTheQueue) {
    // The first word holds the speaker until spelling has been turned off.
    std::mutex gateMutex;
    std::condition_variable gate;
    bool started = false, release = false;
    // This hook records under gateMutex, not the fixture's mutex, and sets started so the test
    // knows the speaker is inside a play.
    platform::SetSoundHook([&](const platform::SoundRequest& r) {
        std::unique_lock lock(gateMutex);
        events.push_back(QString::number(r.soundId));
        started = true;
        gate.notify_all();
        gate.wait(lock, [&] { return release; });
    });
    for (int i = 0; i < 10; ++i) speaker.EnqueueSpot(Spot("K1", "14025.0"), false);
    {
        std::unique_lock lock(gateMutex);
        ASSERT_TRUE(gate.wait_for(lock, 5s, [&] { return started; }));
    }
    // Ten spots wait behind the held one. ApplySettings with spellOn false empties that queue at
    // once, before the held word is released.
    VoiceSettings off;
    off.spellOn = false;
    speaker.ApplySettings(off);
    EXPECT_EQ(speaker.Queued(), 0u);
    {
        std::lock_guard lock(gateMutex);
        release = true;
        gate.notify_all();
    }
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events, Words({"221", "201"}));  // the rest of the current spot only
}

// A flood while the speaker is slow: the backlog never grows past the newest few spots, and
// after the spot being spoken those newest ones are what is heard.
TEST_F(SpeakerTest, AFloodKeepsTheSpeechBacklogToTheNewestSpots) {
    std::mutex gateMutex;
    std::condition_variable gate;
    bool started = false, release = false;
    platform::SetSoundHook([&](const platform::SoundRequest& r) {
        std::unique_lock lock(gateMutex);
        events.push_back(QString::number(r.soundId));
        started = true;
        gate.notify_all();
        gate.wait(lock, [&] { return release; });
    });
    speaker.EnqueueSpot(Spot("K1", "14025.0"), false);
    {
        std::unique_lock lock(gateMutex);
        ASSERT_TRUE(gate.wait_for(lock, 5s, [&] { return started; }));
    }
    // 20,000 spots in blocks of 50 and one by one, the last two being G3 and G4.
    const std::string flood = Spot("W2", "14025.0");
    std::vector<std::string_view> block(50, flood);
    // Queued is sampled after every call, batch or single, so mostWaiting is the largest backlog
    // seen.
    std::size_t mostWaiting = 0;
    for (int i = 0; i < 390; ++i) {
        speaker.EnqueueSpots(block, false);
        mostWaiting = std::max(mostWaiting, speaker.Queued());
    }
    for (int i = 0; i < 500; ++i) {
        speaker.EnqueueSpot(flood, false);
        mostWaiting = std::max(mostWaiting, speaker.Queued());
    }
    const std::string g3 = Spot("G3", "14025.0"), g4 = Spot("G4", "14025.0");
    const std::string_view last[] = {g3, g4};
    speaker.EnqueueSpots(last, false);
    EXPECT_LE(mostWaiting, VoiceSpeaker::kMaxWaiting);
    // The final batch of two leaves exactly those two waiting, so no W2 is heard. After K1's 221
    // and 201 come G3 and G4, each starting with 217.
    EXPECT_EQ(speaker.Queued(), 2u);
    {
        std::lock_guard lock(gateMutex);
        release = true;
        gate.notify_all();
    }
    ASSERT_TRUE(speaker.WaitUntilIdle(5s));
    EXPECT_EQ(events, Words({"221", "201", "217", "203", "217", "204"}));
}

TEST(VoiceShutdownTest, ShutdownCutsALongWordShort) {
    UseTestAudioDriver();
    // A real word of 5 s on the dummy driver; shutdown must not wait for its end.
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("221.wav"), MakeWave(11025, 8, 11025 * 5, 180)));
    VoiceSpeaker speaker;
    speaker.SetVoicePack(VoicePack::Load(dir.path()));
    speaker.ApplySettings(VoiceSettings{});
    for (int i = 0; i < 3; ++i) speaker.EnqueueSpot(Spot("KKK", "14025.0"), false);
    // The 200 ms sleep lets the speaker start the first long word. Shutdown returning true within
    // 1000 ms then shows the word was cut with more than four seconds left.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(speaker.Running());
    EXPECT_TRUE(speaker.Shutdown(1000ms));
    EXPECT_FALSE(speaker.Running());
    speaker.EnqueueSpot(Spot("K", "14025.0"), false);  // a stopped speaker takes no more
    EXPECT_FALSE(speaker.Running());
}

}  // namespace

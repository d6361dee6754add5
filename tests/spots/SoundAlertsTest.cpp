#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "platform/Registry.h"
#include "spots/SoundAlerts.h"
#include "spots/VoicePack.h"
#include "spots/VoiceWords.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

using platform::RegistryKey;

namespace {

const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";
const std::string kSpotBy =
    "DX de JA1XYZ:    14025.0  K1ABC        CW                             1200Z";

class SoundAlertsTest : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        ASSERT_TRUE(alerts.LoadBuiltinSounds());
        alerts.SetCustomMarker([this](int line) { marks.push_back(line); });
    }
    void Store(const QString& name, const QVariant& value) {
        auto key = RegistryKey::Create(platform::kAlertsKey);
        ASSERT_TRUE(key);
        if (value.typeId() == QMetaType::QString)
            key->WriteString(name, value.toString());
        else
            key->WriteDword(name, value.toUInt());
    }
    QString WaveFile(const QString& name) {
        QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, MakeWave(11000, 8, 500, 180)));
        return path;
    }
    // What each kind of line sounds like: spot, announcement, WWV, custom alert on kSpot.
    std::vector<QString> PlayAll(bool replaying = false) {
        SoundRecorder recorder;
        alerts.PlaySpotAlert(replaying);
        alerts.PlayAnnouncementAlert(replaying);
        alerts.PlayWwvAlert(replaying);
        alerts.RaiseCustomAlerts(kSpot, 7, replaying);
        return recorder.Texts();
    }

    QTemporaryDir dir;
    SoundAlerts alerts;
    std::vector<int> marks;
};

TEST_F(SoundAlertsTest, DefaultsPlayBuiltInAnnouncementAndWwvOnly) {
    alerts.LoadAlertSettings();
    EXPECT_EQ(PlayAll(), (std::vector<QString>{"id:144", "id:143"}));
    EXPECT_TRUE(marks.empty());
}

TEST_F(SoundAlertsTest, FilesThatExistReplaceTheBuiltInSounds) {
    QString spot = WaveFile("spot.wav"), announce = WaveFile("ann.wav"), wwv = WaveFile("wwv.wav"),
            custom = WaveFile("custom.wav");
    Store("DXSpots", 1);
    Store("Sound1", spot);
    Store("Sound2", announce);
    Store("Sound3", wwv);
    Store("EnableSound", 1);
    Store("Content", "Q1XYZ");
    Store("Sound4", custom);
    alerts.LoadAlertSettings();
    EXPECT_EQ(PlayAll(), (std::vector<QString>{"file:" + spot, "file:" + announce, "file:" + wwv,
                                               "file:" + custom}));

    // Missing files, the stored "Default Sound" text and a DX-spot file named without its
    // folder all fall back to the built-in sounds.
    QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Store("Sound1", "spot.wav");
    Store("Sound2", dir.filePath("gone.wav"));
    Store("Sound3", "Default Sound");
    Store("Sound4", dir.path());
    alerts.LoadAlertSettings();
    EXPECT_EQ(PlayAll(), (std::vector<QString>{"id:145", "id:144", "id:143", "id:146"}));
    QDir::setCurrent(oldCurrent);
}

TEST_F(SoundAlertsTest, SwitchesOffAndReplayAreSilent) {
    Store("DXSpots", 1);
    Store("EnableSound", 1);
    Store("EnableMarker", 1);
    Store("Content", "Q1");
    alerts.LoadAlertSettings();
    EXPECT_TRUE(PlayAll(true).empty());
    EXPECT_TRUE(marks.empty());

    Store("DXSpots", 0);
    Store("Announces", 0);
    Store("WWV", 0);
    Store("EnableSound", 0);
    alerts.LoadAlertSettings();
    EXPECT_TRUE(PlayAll().empty());
    EXPECT_EQ(marks, std::vector<int>{7});  // the marker alone still works
}

TEST_F(SoundAlertsTest, CustomListCommaRules) {
    struct Case {
        std::string content;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"K1ABC", {"K1ABC"}},
        {" K1ABC ", {"K1ABC"}},  // no callsign holds a blank
        {"   ", {}},
        {"k1abc, w2xyz", {"K1ABC", "W2XYZ"}},      // held in upper case
        {"VP8ABC, 3Y0X", {"VP8ABC", "3Y0X"}},      // the blank after a comma goes
        {"K1ABC,,W2XYZ", {"K1ABC", "", "W2XYZ"}},  // two commas: an empty entry
        {"K1ABC, ,W2XYZ", {"K1ABC", "", "W2XYZ"}},
        {",K1ABC", {"", "K1ABC"}},
        {"K1ABC,W2XYZ,  ", {"K1ABC", "W2XYZ"}},  // trailing blanks after a comma go
        {"K1ABC,W2XYZ ,JA1", {"K1ABC", "W2XYZ", "JA1"}},
        {"K1ABC,", {"K1ABC"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomCallList::Parse(c.content).Entries(), c.entries) << c.content;
}

TEST_F(SoundAlertsTest, CustomAlertPlaysInTheBackgroundOncePerLineAndMarksIt) {
    Store("EnableSound", 1);
    Store("EnableMarker", 1);
    Store("Content", "ja1,k1abc,W9ZZZ");  // letter case does not count
    alerts.LoadAlertSettings();
    EXPECT_EQ(alerts.CustomCalls().Entries(), (std::vector<std::string>{"JA1", "K1ABC", "W9ZZZ"}));
    SoundRecorder recorder;
    // JA1 matches the spotter, K1ABC the DX callsign: two entries, one sound, never waited for.
    alerts.RaiseCustomAlerts(kSpotBy, 41, false);
    EXPECT_EQ(recorder.Texts(), std::vector<QString>{"id:146"});
    EXPECT_EQ(marks, std::vector<int>{41});

    recorder.Clear();
    alerts.RaiseCustomAlerts(kSpot, 42, false);  // no entry in it
    EXPECT_TRUE(recorder.Texts().empty());
    EXPECT_EQ(marks, std::vector<int>{41});

    // A spot in lower case is still the watched call; an empty entry matches every line.
    alerts.RaiseCustomAlerts("dx de ja1xyz:    14025.0  q1abc", 43, false);
    Store("Content", "nobody,,");
    alerts.LoadAlertSettings();
    alerts.RaiseCustomAlerts(kSpot, 44, false);
    EXPECT_EQ(recorder.Texts(), (std::vector<QString>{"id:146", "id:146"}));
    EXPECT_EQ(marks, (std::vector<int>{41, 43, 44}));

    // A cleared list stops the alerts.
    Store("Content", "");
    alerts.LoadAlertSettings();
    EXPECT_TRUE(alerts.CustomCalls().Empty());
}

TEST_F(SoundAlertsTest, CustomAlertsWhileOneIsHeardAreDroppedNotQueued) {
    UseTestAudioDriver();
    ASSERT_TRUE(platform::SoundAvailable());
    Store("EnableSound", 1);
    Store("Content", "Q1XYZ");
    alerts.LoadAlertSettings();
    alerts.RaiseCustomAlerts(kSpot, 1, false);
    ASSERT_TRUE(platform::SoundPlaying());
    const platform::SoundTicket first = platform::LastSoundStarted();
    for (int i = 0; i < 9; ++i) alerts.RaiseCustomAlerts(kSpot, 2 + i, false);
    EXPECT_EQ(platform::LastSoundStarted(), first);  // the playing one goes on to its end
    EXPECT_TRUE(platform::SoundPlaying(first));
    // Once it has ended (or another sound took over), the next alert is heard.
    platform::StopSound();
    alerts.RaiseCustomAlerts(kSpot, 11, false);
    EXPECT_NE(platform::LastSoundStarted(), first);
    EXPECT_TRUE(platform::SoundPlaying());
    platform::StopSound();
}

TEST_F(SoundAlertsTest, SettingsLoadWithLimitsAndDefaults) {
    Store("Announces", 0);
    Store("WWV", 7);  // any non-zero value is on
    Store("Sound2", QString(260, 'x'));
    Store("Spell", 0);
    Store("SpellMode", 2);
    Store("VoiceFolder", "/voices/me");
    alerts.LoadAlertSettings();
    EXPECT_FALSE(alerts.Settings().announcementSoundOn);
    EXPECT_TRUE(alerts.Settings().wwvSoundOn);
    EXPECT_TRUE(alerts.Settings().announcementSoundFile.isEmpty());  // too long: default
    EXPECT_FALSE(alerts.SpellOn());
    VoiceSettings voice = ReadVoiceSettings();
    EXPECT_EQ(voice.spellMode, 2);
    EXPECT_EQ(voice.voiceFolder, QStringLiteral("/voices/me/"));
}

TEST_F(SoundAlertsTest, BuiltInSoundReallyPlaysThroughTheDiskDriver) {
    // Built-in 145 is 16-bit 22050 Hz mono, the device's own format: its samples come out as
    // they are stored.
    const QByteArray& wav = alerts.Builtins().Sound(BuiltinSounds::DxSpot);
    ASSERT_GT(wav.size(), 44);
    DiskAudioCapture capture;
    Store("DXSpots", 1);
    alerts.LoadAlertSettings();
    alerts.PlaySpotAlert(false);
    // Async: the sound is still on its way when the call returns.
    EXPECT_TRUE(platform::SoundPlaying());
    alerts.Builtins().Play(BuiltinSounds::DxSpot, true);
    QByteArray raw = capture.Finish();
    EXPECT_GE(raw.indexOf(wav.mid(44)), 0);
}

// With spelling on (the default), a watched spot's tone is heard whole first, then the voice
// spells the call; an announcement's alert that comes while a word is spoken waits for it.
TEST_F(SoundAlertsTest, AlertsAndTheVoiceTakeTurnsWithoutCuttingEachOther) {
    QTemporaryDir words;
    std::map<int, QByteArray> word;
    for (int n = 200; n <= 253; ++n) {
        word[n] = MakeWave(22050, 16, 1100, 3000 + 7 * n);  // 0.05 s each
        ASSERT_TRUE(WriteBytes(words.filePath(QStringLiteral("%1.wav").arg(n)), word[n]));
    }
    const QByteArray tone = MakeWave(22050, 16, 6615, 555);  // 0.3 s
    const QByteArray announcement = MakeWave(22050, 16, 2205, 777);
    const QString toneFile = dir.filePath("tone.wav"), announcementFile = dir.filePath("ann.wav");
    ASSERT_TRUE(WriteBytes(toneFile, tone));
    ASSERT_TRUE(WriteBytes(announcementFile, announcement));
    Store("EnableSound", 1);
    Store("Content", "Q1XYZ");
    Store("Sound4", toneFile);
    Store("Sound2", announcementFile);
    SoundAlerts quick(SpeechTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    ASSERT_TRUE(quick.LoadBuiltinSounds());
    quick.LoadAlertSettings();
    ASSERT_TRUE(quick.SpellOn());
    quick.Speaker().SetVoicePack(VoicePack::Load(words.path()));
    auto spelled = [&](std::string_view call) {
        std::vector<QByteArray> out;
        for (char c : call) out.push_back(word[voice::WordNumber(c)]);
        return out;
    };

    {
        DiskAudioCapture capture;
        quick.RaiseCustomAlerts(kSpot, 1, false);
        quick.EnqueueSpot(kSpot, false);
        EXPECT_TRUE(quick.Speaker().WaitUntilIdle(std::chrono::seconds(5)));
        EXPECT_TRUE(WaitForSound(false));
        std::vector<QByteArray> heard{tone};
        for (const QByteArray& w : spelled("Q1XYZ")) heard.push_back(w);
        EXPECT_TRUE(HeardWholeInOrder(capture.Finish(), heard));
    }
    {
        DiskAudioCapture capture;
        quick.EnqueueSpot(kSpot, false);
        EXPECT_TRUE(WaitForSound(true));  // the first word is on its way
        quick.PlayAnnouncementAlert(false);
        EXPECT_TRUE(quick.Speaker().WaitUntilIdle(std::chrono::seconds(5)));
        EXPECT_TRUE(WaitForSound(false));
        const QByteArray raw = capture.Finish();
        EXPECT_TRUE(HeardWholeInOrder(raw, spelled("Q1XYZ")));
        EXPECT_TRUE(HeardWholeInOrder(raw, {word[voice::WordNumber('Q')], announcement}));
    }
}

}  // namespace

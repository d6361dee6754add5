#include "SoundAlerts.h"

#include <QFileInfo>

#include "platform/SoundOutput.h"
#include "platform/Text.h"

namespace {

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

SoundAlerts::SoundAlerts(SpeechTiming timing) : speaker_(timing) {}

bool SoundAlerts::LoadBuiltinSounds() { return builtins_.Load(); }

void SoundAlerts::LoadAlertSettings() {
    settings_ = ReadAlertSettings();
    // Always rebuilt, so that a list the user cleared stops alerting.
    customCalls_ = CustomCallList::Parse(platform::ToLatin1String(settings_.customCalls));
    const VoiceSettings voice = ReadVoiceSettings();
    spellOn_ = voice.spellOn;
    speaker_.ApplySettings(voice);
}

void SoundAlerts::PlayAlert(const QString& file, bool requireFolder, int builtin) const {
    // The DX-spot file must be given with its folder; a bare name such as "Default Sound" means
    // the built-in sound.
    bool useFile = IsFile(file) && (!requireFolder || file.contains(QLatin1Char('/')));
    if (useFile)
        platform::PlayWaveFile(file, platform::PlayMode::Async);
    else
        builtins_.Play(builtin, false);
}

void SoundAlerts::PlaySpotAlert(bool replaying) const {
    if (replaying || !settings_.spotSoundOn) return;
    PlayAlert(settings_.spotSoundFile, true, BuiltinSounds::DxSpot);
}

void SoundAlerts::PlayAnnouncementAlert(bool replaying) const {
    if (replaying || !settings_.announcementSoundOn) return;
    PlayAlert(settings_.announcementSoundFile, false, BuiltinSounds::Announcement);
}

void SoundAlerts::PlayWwvAlert(bool replaying) const {
    if (replaying || !settings_.wwvSoundOn) return;
    PlayAlert(settings_.wwvSoundFile, false, BuiltinSounds::Wwv);
}

void SoundAlerts::PlayNotedAlert() {
    const Alert alert = noted_;
    noted_ = Alert::None;
    switch (alert) {
        case Alert::Spot:
            PlaySpotAlert(false);
            break;
        case Alert::Announcement:
            PlayAnnouncementAlert(false);
            break;
        case Alert::Wwv:
            PlayWwvAlert(false);
            break;
        case Alert::Need:
            PlayAlert(settings_.spotSoundFile, true, BuiltinSounds::DxSpot);
            break;
        case Alert::None:
            break;
    }
}

bool SoundAlerts::CustomAlertsApply(std::string_view line) const {
    if ((!settings_.customSoundOn && !settings_.customMarkerOn) || customCalls_.Empty())
        return false;
    return !customCalls_.Matches(line).empty();
}

void SoundAlerts::RaiseCustomAlerts(std::string_view line, int terminalLine, bool replaying) {
    if (replaying) return;
    if ((!settings_.customSoundOn && !settings_.customMarkerOn) || customCalls_.Empty()) return;
    if (customCalls_.Matches(line).empty()) return;
    if (settings_.customSoundOn) PlayCustomSound();
    // One marker per line, however many entries matched.
    if (settings_.customMarkerOn && mark_) mark_(terminalLine);
}

// The custom sound never holds up the received text: it plays in the background, and while
// one is still heard further custom alerts are dropped, not queued (a block of watched spots
// would otherwise keep the speaker busy long after the block was shown).
void SoundAlerts::PlayCustomSound() {
    if (customSound_ && platform::SoundPlaying(*customSound_)) return;
    bool started = false;
    if (IsFile(settings_.customSoundFile))
        started = platform::PlayWaveFile(settings_.customSoundFile, platform::PlayMode::Async);
    else if (const QByteArray& sound = builtins_.Sound(BuiltinSounds::Custom); !sound.isEmpty())
        started = platform::PlayWaveData(sound, platform::PlayMode::Async, BuiltinSounds::Custom);
    customSound_.reset();
    if (started) customSound_ = platform::LastSoundStarted();
}

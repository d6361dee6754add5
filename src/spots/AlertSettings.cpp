#include "AlertSettings.h"

#include "platform/Registry.h"

namespace {

void ReadSwitch(const platform::RegistryKey& key, const char* name, bool& value) {
    if (auto v = key.ReadDword(QString::fromLatin1(name))) value = *v != 0;
}

void ReadText(const platform::RegistryKey& key, const char* name, QString& value) {
    if (auto v = key.ReadString(QString::fromLatin1(name), kAlertTextLimit)) value = *v;
}

}  // namespace

AlertSettings ReadAlertSettings() {
    AlertSettings s;
    auto key = platform::RegistryKey::Open(platform::kAlertsKey);
    if (!key) return s;
    ReadSwitch(*key, "DXSpots", s.spotSoundOn);
    ReadSwitch(*key, "Announces", s.announcementSoundOn);
    ReadSwitch(*key, "WWV", s.wwvSoundOn);
    ReadText(*key, "Sound1", s.spotSoundFile);
    ReadText(*key, "Sound2", s.announcementSoundFile);
    ReadText(*key, "Sound3", s.wwvSoundFile);
    ReadSwitch(*key, "EnableSound", s.customSoundOn);
    ReadSwitch(*key, "EnableMarker", s.customMarkerOn);
    ReadText(*key, "Content", s.customCalls);
    ReadText(*key, "Sound4", s.customSoundFile);
    return s;
}

VoiceSettings ReadVoiceSettings() {
    VoiceSettings s;
    auto key = platform::RegistryKey::Open(platform::kAlertsKey);
    if (!key) return s;
    ReadSwitch(*key, "Spell", s.spellOn);
    if (auto mode = key->ReadDword(QStringLiteral("SpellMode")))
        s.spellMode = static_cast<int>(*mode);
    ReadSwitch(*key, "UseCustomVoice", s.useCustomVoice);
    ReadText(*key, "VoiceFolder", s.voiceFolder);
    if (!s.voiceFolder.isEmpty() && !s.voiceFolder.endsWith(QLatin1Char('/')))
        s.voiceFolder += QLatin1Char('/');
    return s;
}

/*
 * Reads and writes the alert and voice settings as DWORD and string values under the one Alerts
 * registry key. The Load methods overwrite a field only when its value is present, so defaults or
 * earlier values stand for missing ones. The Save methods create the key if needed and write every
 * value of their group. They return false when the key cannot be created or any single write
 * fails.
 */
#include "AlertSettings.h"

#include "platform/Registry.h"

namespace {

void ReadSwitch(const platform::RegistryKey& key, const char* name, bool& value) {
    // Any non-zero DWORD counts as on.
    if (auto v = key.ReadDword(QString::fromLatin1(name))) value = *v != 0;
}

void ReadText(const platform::RegistryKey& key, const char* name, QString& value) {
    // Strings longer than kAlertTextLimit are read only up to that limit.
    if (auto v = key.ReadString(QString::fromLatin1(name), kAlertTextLimit)) value = *v;
}

void ReadText(const platform::RegistryKey& key, const QString& name, QString& value) {
    if (auto v = key.ReadString(name, kAlertTextLimit)) value = *v;
}

const QString kSpell = QStringLiteral("Spell");
const QString kSpellMode = QStringLiteral("SpellMode");
const QString kUseCustomVoice = QStringLiteral("UseCustomVoice");
const QString kVoiceFolder = QStringLiteral("VoiceFolder");

}  // namespace

void AlertSettings::Load() {
    auto key = platform::RegistryKey::Open(platform::kAlertsKey);
    if (!key) return;
    ReadSwitch(*key, "DXSpots", spotSoundOn);
    ReadSwitch(*key, "Announces", announcementSoundOn);
    ReadSwitch(*key, "WWV", wwvSoundOn);
    ReadText(*key, "Sound1", spotSoundFile);
    ReadText(*key, "Sound2", announcementSoundFile);
    ReadText(*key, "Sound3", wwvSoundFile);
    ReadSwitch(*key, "EnableSound", customSoundOn);
    ReadSwitch(*key, "EnableMarker", customMarkerOn);
    ReadText(*key, "Content", customCalls);
    ReadText(*key, "Sound4", customSoundFile);
}

bool AlertSettings::SaveSounds() const {
    auto key = platform::RegistryKey::Create(platform::kAlertsKey);
    if (!key) return false;
    // Each later write comes before "&& ok", so every value is still written after an earlier
    // failure, and the result is false if any write failed.
    bool ok = key->WriteDword(QStringLiteral("DXSpots"), spotSoundOn);
    ok = key->WriteString(QStringLiteral("Sound1"), spotSoundFile) && ok;
    ok = key->WriteDword(QStringLiteral("Announces"), announcementSoundOn) && ok;
    ok = key->WriteString(QStringLiteral("Sound2"), announcementSoundFile) && ok;
    ok = key->WriteDword(QStringLiteral("WWV"), wwvSoundOn) && ok;
    ok = key->WriteString(QStringLiteral("Sound3"), wwvSoundFile) && ok;
    return ok;
}

bool AlertSettings::SaveCustom() const {
    auto key = platform::RegistryKey::Create(platform::kAlertsKey);
    if (!key) return false;
    bool ok = key->WriteDword(QStringLiteral("EnableSound"), customSoundOn);
    ok = key->WriteDword(QStringLiteral("EnableMarker"), customMarkerOn) && ok;
    ok = key->WriteString(QStringLiteral("Content"), customCalls) && ok;
    ok = key->WriteString(QStringLiteral("Sound4"), customSoundFile) && ok;
    return ok;
}

AlertSettings AlertSettings::DialogDefaults() {
    AlertSettings s;
    // Only the four sound fields change; the switches keep the member defaults.
    s.spotSoundFile = s.announcementSoundFile = s.wwvSoundFile = s.customSoundFile =
        kDefaultSoundText;
    return s;
}

AlertSettings ReadAlertSettings() {
    AlertSettings s;
    s.Load();
    return s;
}

void VoiceSettings::Load() {
    auto key = platform::RegistryKey::Open(platform::kAlertsKey);
    if (!key) return;
    if (auto v = key->ReadDword(kSpell)) spellOn = *v != 0;
    // The stored number is taken as it is, with no check against the Mode values.
    if (auto mode = key->ReadDword(kSpellMode)) spellMode = static_cast<int>(*mode);
    if (auto v = key->ReadDword(kUseCustomVoice)) useCustomVoice = *v != 0;
    ReadText(*key, kVoiceFolder, voiceFolder);
}

bool VoiceSettings::Save() const {
    auto key = platform::RegistryKey::Create(platform::kAlertsKey);
    if (!key) return false;
    bool ok = key->WriteDword(kSpell, spellOn);
    ok = key->WriteDword(kSpellMode, static_cast<std::uint32_t>(spellMode)) && ok;
    ok = key->WriteDword(kUseCustomVoice, useCustomVoice) && ok;
    // The folder is cut to the same limit that reading applies.
    ok = key->WriteString(kVoiceFolder, voiceFolder.left(kAlertTextLimit)) && ok;
    return ok;
}

VoiceSettings ReadVoiceSettings() {
    VoiceSettings s;
    s.Load();
    // Example: "C:/voices" becomes "C:/voices/". An empty folder stays empty rather than becoming
    // "/".
    if (!s.voiceFolder.isEmpty() && !s.voiceFolder.endsWith(QLatin1Char('/')))
        s.voiceFolder += QLatin1Char('/');
    return s;
}

// The sound alert and voice spelling settings of the Alerts key, with their defaults.
#pragma once

#include <QString>

// What the Sound Alerts and Custom Alerts dialogs edit.
struct AlertSettings {
    bool spotSoundOn = false;
    bool announcementSoundOn = true;
    bool wwvSoundOn = true;
    QString spotSoundFile;
    QString announcementSoundFile;
    QString wwvSoundFile;
    bool customSoundOn = false;
    bool customMarkerOn = false;
    QString customCalls;  // the comma-separated watched callsigns as stored
    QString customSoundFile;

    // What is stored over the values held: a missing value keeps its value.
    void Load();
    // The Sound Alerts dialog's values: the three switches and their sound files.
    bool SaveSounds() const;
    // The Custom Alerts dialog's values: its switches, the watched calls and their sound.
    bool SaveCustom() const;
    // What the dialogs start from and go back to with "Default": the defaults above, with
    // every sound field showing kDefaultSoundText.
    static AlertSettings DialogDefaults();
};

// What the Voice Spell dialog edits.
struct VoiceSettings {
    enum Mode { CallsignOnly = 0, CallsignAndBand = 1, CallsignAndFrequency = 2 };
    bool spellOn = true;
    int spellMode = CallsignOnly;
    bool useCustomVoice = false;
    QString voiceFolder;  // ends with '/' when not empty (once read by ReadVoiceSettings)

    // What is stored over the values held, as it stands (any mode number, the folder as
    // typed); a missing value keeps its value.
    void Load();
    bool Save() const;
};

// Stored strings hold at most this many characters.
inline constexpr int kAlertTextLimit = 259;
// What the dialogs show in a sound field that uses the built-in sound.
inline const QString kDefaultSoundText = QStringLiteral("Default Sound");

// The values of the Alerts key; a missing key or value keeps the default.
AlertSettings ReadAlertSettings();
VoiceSettings ReadVoiceSettings();

// The Cluster page's sound alerts and voice speaker: the alert and voice settings, the
// custom callsign list, the built-in sounds, and the alerts raised by the stream processing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "AlertSettings.h"
#include "BuiltinSounds.h"
#include "CustomCallList.h"
#include "VoiceSpeaker.h"
#include "platform/SoundOutput.h"

class SoundAlerts {
public:
    // Puts the custom-alert marker on a terminal line (shows the marker margin if hidden).
    using MarkLine = std::function<void(int terminalLine)>;

    explicit SoundAlerts(SpeechTiming timing = {});

    // The built-in sounds 143-146 from the resources; false when one is missing.
    bool LoadBuiltinSounds();
    // Reads the Alerts key: alert switches and files, the custom list and the voice values;
    // loads the voice pack when the built-in voice is chosen.
    void LoadAlertSettings();
    void SetCustomMarker(MarkLine mark) { mark_ = std::move(mark); }

    // The alerts of the stream processing; each is silent while a log is replayed.
    void PlaySpotAlert(bool replaying) const;
    void PlayAnnouncementAlert(bool replaying) const;
    void PlayWwvAlert(bool replaying) const;
    // The same three alerts for a burst: while a received text is processed its alerts are
    // only noted, and PlayNotedAlert at its end plays the last one noted, once. Every sound
    // stops the one playing, so this is what the burst would have let the user hear; it
    // spares the sound output a restart per line.
    void NoteSpotAlert(bool replaying) { Note(Alert::Spot, replaying, settings_.spotSoundOn); }
    void NoteAnnouncementAlert(bool replaying) {
        Note(Alert::Announcement, replaying, settings_.announcementSoundOn);
    }
    void NoteWwvAlert(bool replaying) { Note(Alert::Wwv, replaying, settings_.wwvSoundOn); }
    // A spot the operator's logs need asks for the DX spot sound, whatever its switch says
    // (the log book's settings chose it).
    void NoteNeedAlert() { noted_ = Alert::Need; }
    void PlayNotedAlert();
    // Whether RaiseCustomAlerts would sound or mark anything for this line.
    bool CustomAlertsApply(std::string_view line) const;
    // For a shown spot line just appended as `terminalLine` that holds a custom entry: the
    // custom sound (in the background, at most one at a time) and the marker.
    void RaiseCustomAlerts(std::string_view line, int terminalLine, bool replaying);

    // Spelling is on (the page hands new spots to EnqueueSpot only then).
    bool SpellOn() const { return spellOn_; }
    void EnqueueSpot(const std::string& line, bool replaying) {
        speaker_.EnqueueSpot(line, replaying);
    }
    void EnqueueSpots(std::span<const std::string_view> lines, bool replaying) {
        speaker_.EnqueueSpots(lines, replaying);
    }
    // Spots the operator's logs need, spoken whether spelling is on or not.
    void EnqueueNeededSpots(std::span<const std::string_view> lines) {
        speaker_.EnqueueNeededSpots(lines);
    }
    // Ends the voice speaker within a bounded wait; call before the page goes away.
    void Shutdown() { speaker_.Shutdown(); }

    const AlertSettings& Settings() const { return settings_; }
    const CustomCallList& CustomCalls() const { return customCalls_; }
    const BuiltinSounds& Builtins() const { return builtins_; }
    VoiceSpeaker& Speaker() { return speaker_; }

private:
    enum class Alert { None, Spot, Announcement, Wwv, Need };
    void Note(Alert alert, bool replaying, bool on) {
        if (!replaying && on) noted_ = alert;
    }
    void PlayAlert(const QString& file, bool requireFolder, int builtin) const;
    void PlayCustomSound();

    AlertSettings settings_;
    CustomCallList customCalls_;
    BuiltinSounds builtins_;
    VoiceSpeaker speaker_;
    MarkLine mark_;
    Alert noted_ = Alert::None;
    bool spellOn_ = true;  // a copy of the voice setting, read once per spot batch
    std::optional<platform::SoundTicket> customSound_;  // the custom sound started last
};

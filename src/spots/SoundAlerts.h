// The Cluster page's sound alerts and voice speaker: the alert and voice settings, the
// custom callsign list, the built-in sounds, and the alerts raised by the stream processing.
#pragma once

#include <functional>
#include <optional>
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
    // For a shown spot line just appended as `terminalLine` that holds a custom entry: the
    // custom sound (in the background, at most one at a time) and the marker.
    void RaiseCustomAlerts(std::string_view line, int terminalLine, bool replaying);

    // Spelling is on (the page hands new spots to EnqueueSpot only then).
    bool SpellOn() const { return speaker_.Settings().spellOn; }
    void EnqueueSpot(const std::string& line, bool replaying) {
        speaker_.EnqueueSpot(line, replaying);
    }
    // Ends the voice speaker within a bounded wait; call before the page goes away.
    void Shutdown() { speaker_.Shutdown(); }

    const AlertSettings& Settings() const { return settings_; }
    const CustomCallList& CustomCalls() const { return customCalls_; }
    const BuiltinSounds& Builtins() const { return builtins_; }
    VoiceSpeaker& Speaker() { return speaker_; }

private:
    void PlayAlert(const QString& file, bool requireFolder, int builtin) const;
    void PlayCustomSound();

    AlertSettings settings_;
    CustomCallList customCalls_;
    BuiltinSounds builtins_;
    VoiceSpeaker speaker_;
    MarkLine mark_;
    std::optional<platform::SoundTicket> customSound_;  // the custom sound started last
};

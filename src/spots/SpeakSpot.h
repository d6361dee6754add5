// Speaks one spot line: its DX callsign letter by letter, then the band or the frequency.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "AlertSettings.h"

class VoicePack;

// Waits between words; returns false when speaking must stop at once (the program exits).
using SpeechPause = std::function<bool(std::chrono::milliseconds)>;

struct SpeechTiming {
    std::chrono::milliseconds beforeBand{300};  // before the band word or the frequency
    std::chrono::milliseconds afterSpot{1200};  // before the next spot
};

// Plays the words synchronously, from the pack (the built-in voice) or from the custom folder
// of `settings`; with neither, only the pause after the spot remains. Missing words are skipped.
void SpeakSpot(std::string_view line, const VoiceSettings& settings, const VoicePack* pack,
               const SpeechTiming& timing, const SpeechPause& pause);

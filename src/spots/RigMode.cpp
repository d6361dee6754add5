/*
 * Maps spot modes onto the radio's categories: CW, SSB as phone, listed modes as Unknown, and all
 * other modes as digital.
 */
#include "RigMode.h"

station::SpotMode RigModeOf(SpotMode mode) {
    switch (mode) {
        case SpotMode::CW:
            return station::SpotMode::Cw;
        case SpotMode::SSB:
            return station::SpotMode::Phone;
        case SpotMode::None:
        case SpotMode::AM:
        case SpotMode::FM:
        case SpotMode::SSTV:
            return station::SpotMode::Unknown;
        default:
            return station::SpotMode::Digital;
    }
}

station::SpotMode RigModeFromText(std::string_view text) {
    return RigModeOf(ModeFromComment(text));
}

station::SpotModes RigModesOf(std::string_view text, long long kHz) {
    const SpotMode named = ModeFromComment(text);
    // A named mode decides alone, even when it maps to Unknown, so "FM" gives Unknown in both
    // slots.
    if (named != SpotMode::None) return {RigModeOf(named), station::SpotMode::Unknown};
    return {station::SpotMode::Unknown, RigModeOf(ModeFromFrequency(kHz))};
}

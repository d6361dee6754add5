// What a spot says about its mode, and the rigctld command that sets it.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace station {

enum class SpotMode { Unknown, Cw, Phone, Digital };

// The modes a tune can use: the one the spot's text names and, for a spot that names none,
// the one the band plan gives its frequency (what the Spots table's Mode column shows).
struct SpotModes {
    SpotMode named = SpotMode::Unknown;
    SpotMode fromBandPlan = SpotMode::Unknown;
};

// The rigctld command for the mode at that frequency: "M CW 0", "M USB 0" above 10 MHz and
// "M LSB 0" below, "M PKTUSB 0"; empty for an unknown mode.
QByteArray ModeCommand(SpotMode mode, qint64 hz);

// A spot's frequency text in kHz ("14025.0") in Hz; 0 when it is no frequency: anything but
// digits with at most one decimal point (no sign, exponent or decimal comma), nothing that
// rounds to 0 Hz, nothing above 300 GHz.
qint64 KilohertzTextToHz(const QString& text);
// The same for 8-bit text, as a spot line holds it.
qint64 KilohertzBytesToHz(std::string_view text);

// A frequency in kHz as the status line tells it: one decimal at least, and as many more as
// the Hz need ("14025.0", "0.05", "10136.512").
QString KilohertzText(qint64 hz);

}  // namespace station

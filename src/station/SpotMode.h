// What a spot says about its mode, and the rigctld command that sets it.
#pragma once

#include <QByteArray>
#include <QString>

namespace station {

enum class SpotMode { Unknown, Cw, Phone, Digital };

// The rigctld command for the mode at that frequency: "M CW 0", "M USB 0" above 10 MHz and
// "M LSB 0" below, "M PKTUSB 0"; empty for an unknown mode.
QByteArray ModeCommand(SpotMode mode, qint64 hz);

// A spot's frequency text in kHz ("14025.0") in Hz; 0 when it is no frequency.
qint64 KilohertzTextToHz(const QString& text);

}  // namespace station

// What a spot says about its mode, and the rigctld command that sets it.
#pragma once

#include <QByteArray>
#include <QString>

namespace station {

enum class SpotMode { Unknown, Cw, Phone, Digital };

// The mode named by a word of the text (a spot's comment or a table's mode column): CW;
// SSB, USB or LSB; a digital mode such as FT8, RTTY or PSK31. Unknown when none is named.
SpotMode ModeFromText(const QString& text);

// The rigctld command for the mode at that frequency: "M CW 0", "M USB 0" above 10 MHz and
// "M LSB 0" below, "M PKTUSB 0"; empty for an unknown mode.
QByteArray ModeCommand(SpotMode mode, qint64 hz);

// The comment of a cluster spot line ("DX de ..."), where its mode is named: from character
// 39 on; other texts are taken whole.
QString SpotComment(const QString& spotLine);

// A spot's frequency text in kHz ("14025.0") in Hz; 0 when it is no frequency.
qint64 KilohertzTextToHz(const QString& text);

}  // namespace station

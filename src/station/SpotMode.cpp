#include "SpotMode.h"

#include <cmath>

namespace station {

QByteArray ModeCommand(SpotMode mode, qint64 hz) {
    switch (mode) {
        case SpotMode::Cw: return "M CW 0";
        case SpotMode::Phone: return hz > 10'000'000 ? "M USB 0" : "M LSB 0";
        case SpotMode::Digital: return "M PKTUSB 0";
        case SpotMode::Unknown: break;
    }
    return {};
}

qint64 KilohertzTextToHz(const QString& text) {
    bool ok = false;
    const double kHz = text.trimmed().toDouble(&ok);
    // Up to 300 GHz: anything above is no radio frequency, and would not fit the command.
    if (!ok || !std::isfinite(kHz) || kHz <= 0 || kHz > 300e6) return 0;
    return static_cast<qint64>(std::llround(kHz * 1000.0));
}

}  // namespace station

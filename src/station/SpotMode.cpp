#include "SpotMode.h"

#include <QRegularExpression>
#include <cmath>

namespace station {

namespace {
// Up to 300 GHz: anything above is no radio frequency, and would not fit the command.
constexpr double kHighestKilohertz = 300e6;
}  // namespace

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
    // Spot lines write frequencies as plain decimals; a number parser would also take
    // "1e5" (100 MHz), "inf" or a sign, none of which a cluster sends as a frequency.
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (trimmed.size() > 32 || !decimal.match(trimmed).hasMatch()) return 0;
    bool ok = false;
    const double kHz = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(kHz) || kHz > kHighestKilohertz) return 0;
    return static_cast<qint64>(std::llround(kHz * 1000.0));
}

QString KilohertzText(qint64 hz) {
    QString text = QString::number(hz / 1000) + QLatin1Char('.');
    QString fraction = QStringLiteral("%1").arg(std::abs(hz % 1000), 3, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return text + fraction;
}

}  // namespace station

#include "SpotMode.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace station {

namespace {
// Up to 300 GHz: anything above is no radio frequency, and would not fit the command.
constexpr double kHighestKilohertz = 300e6;
}  // namespace

QByteArray ModeCommand(SpotMode mode, qint64 hz) {
    switch (mode) {
        case SpotMode::Cw:
            return "M CW 0";
        case SpotMode::Phone:
            return hz > 10'000'000 ? "M USB 0" : "M LSB 0";
        case SpotMode::Digital:
            return "M PKTUSB 0";
        case SpotMode::Unknown:
            break;
    }
    return {};
}

qint64 KilohertzTextToHz(const QString& text) {
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed)
        if (c.unicode() > 0x7F) return 0;
    return KilohertzBytesToHz(
        std::string_view(trimmed.toLatin1().constData(), static_cast<std::size_t>(trimmed.size())));
}

qint64 KilohertzBytesToHz(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Spot lines write frequencies as plain decimals; a number parser would also take
    // "1e5" (100 MHz), "inf" or a sign, none of which a cluster sends as a frequency.
    if (text.empty() || text.size() > 32) return 0;
    int points = 0, digits = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return 0;
    }
    if (points > 1 || digits == 0) return 0;
    double kHz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kHz);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(kHz) ||
        kHz > kHighestKilohertz)
        return 0;
    return static_cast<qint64>(std::llround(kHz * 1000.0));
}

QString KilohertzText(qint64 hz) {
    QString text = QString::number(hz / 1000) + QLatin1Char('.');
    QString fraction = QStringLiteral("%1").arg(std::abs(hz % 1000), 3, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return text + fraction;
}

}  // namespace station

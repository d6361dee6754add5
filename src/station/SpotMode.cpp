#include "SpotMode.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace station {

SpotMode ModeFromText(const QString& text) {
    static const QSet<QString> phone{QStringLiteral("SSB"), QStringLiteral("USB"),
                                     QStringLiteral("LSB")};
    static const QSet<QString> digital{
        QStringLiteral("FT8"),    QStringLiteral("FT4"),   QStringLiteral("RTTY"),
        QStringLiteral("PSK"),    QStringLiteral("PSK31"), QStringLiteral("PSK63"),
        QStringLiteral("BPSK31"), QStringLiteral("JT65"),  QStringLiteral("JT9"),
        QStringLiteral("JS8"),    QStringLiteral("MSK144"), QStringLiteral("Q65"),
        QStringLiteral("OLIVIA"), QStringLiteral("MFSK"),  QStringLiteral("FSK441"),
        QStringLiteral("WSPR"),   QStringLiteral("DIGI"),  QStringLiteral("DATA")};
    static const QRegularExpression words(QStringLiteral("[A-Za-z0-9]+"));
    // The first mode word wins: "CW" in "CW 23 dB 25 WPM" and "FT8" in "FT8 -12 dB".
    for (const QRegularExpressionMatch& m : words.globalMatch(text)) {
        const QString word = m.captured().toUpper();
        if (word == QLatin1String("CW")) return SpotMode::Cw;
        if (phone.contains(word)) return SpotMode::Phone;
        if (digital.contains(word)) return SpotMode::Digital;
    }
    return SpotMode::Unknown;
}

QByteArray ModeCommand(SpotMode mode, qint64 hz) {
    switch (mode) {
        case SpotMode::Cw: return "M CW 0";
        case SpotMode::Phone: return hz > 10'000'000 ? "M USB 0" : "M LSB 0";
        case SpotMode::Digital: return "M PKTUSB 0";
        case SpotMode::Unknown: break;
    }
    return {};
}

QString SpotComment(const QString& spotLine) {
    if (!spotLine.startsWith(QLatin1String("DX de "))) return spotLine;
    return spotLine.mid(39);
}

qint64 KilohertzTextToHz(const QString& text) {
    bool ok = false;
    const double kHz = text.trimmed().toDouble(&ok);
    // Up to 300 GHz: anything above is no radio frequency, and would not fit the command.
    if (!ok || !std::isfinite(kHz) || kHz <= 0 || kHz > 300e6) return 0;
    return static_cast<qint64>(std::llround(kHz * 1000.0));
}

}  // namespace station

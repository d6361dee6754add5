/*
 * Checks and tidies what the user types for a spot before it is sent. The functions share no
 * state, and each can be called on its own.
 */
#include "SpotInput.h"

#include <QRegularExpression>

namespace spot_input {

namespace {
bool IsControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029;
}
}  // namespace

QString CleanLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inControl = false;
    for (QChar c : text) {
        if (IsControl(c)) {
            // A run such as "\r\n\t" gives one blank, so "a\r\nb" becomes "a b"; line and
            // paragraph separators count as control characters too.
            if (!inControl) out += QLatin1Char(' ');
            inControl = true;
        } else {
            out += c;
            inControl = false;
        }
    }
    return out.trimmed();
}

bool IsPlausibleCallsign(const QString& callsign) {
    static const QRegularExpression kShape(QStringLiteral("^[A-Z0-9]+(/[A-Z0-9]+)*$"));
    // Length comes first, then the shape; the letter-and-digit scan then rules out calls made only
    // of letters or only of digits, such as "ABC" or "123".
    if (callsign.size() < 3 || callsign.size() > kLongestCallsign) return false;
    if (!kShape.match(callsign).hasMatch()) return false;
    bool letter = false, digit = false;
    for (QChar c : callsign) {
        letter = letter || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    return letter && digit;
}

bool IsFrequencyKHz(const QString& text) {
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    // The length cap stops long digit strings before conversion; e.g. "14025.5" is 14025.5 kHz and
    // inside the range, while "50" is below 100 kHz.
    if (text.size() > kLongestFrequency || !kNumber.match(text).hasMatch()) return false;
    const double kHz = text.toDouble();
    return kHz >= kLowestKHz && kHz <= kHighestKHz;
}

QString Characters(qsizetype count) {
    return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
}

QString TooLongToPost(qsizetype over) {
    return QStringLiteral("The text is too long to post (%1 over)").arg(Characters(over));
}

}  // namespace spot_input

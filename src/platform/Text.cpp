/*
 * Small text helpers over 8-bit bytes and Qt strings; the byte functions treat only space and tab
 * through carriage return as white space.
 */
#include "Text.h"

#include <climits>

namespace platform {

namespace {
bool IsSpace(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

long long IntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Checked before multiplying: after 922337203685477580 a digit 8 exceeds (LLONG_MAX - 8) /
        // 10, so the value stops at LLONG_MAX and later digits are ignored.
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    // A saturated negative gives -LLONG_MAX, one above LLONG_MIN.
    return negative ? -value : value;
}

long long IntegerValue(const QString& text) {
    // Characters beyond Latin-1 turn into '?', which ends the digits like any other non-digit.
    return IntegerValue(std::string_view(ToLatin1String(text)));
}

std::string_view Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && IsSpace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

QString Trim(const QString& text) { return text.trimmed(); }

std::size_t LineEnd(std::string_view text) {
    std::size_t lf = text.find('\n');
    // A LF anywhere wins over an earlier CR: for a, CR, b, LF, c the result is 3, not 1.
    if (lf != std::string_view::npos) return lf;
    return text.find('\r');
}

QByteArray ToLatin1(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        // Per UTF-16 unit, so a character outside the Basic Multilingual Plane becomes two '?'.
        out[i] = c < 256 ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string ToLatin1String(const QString& text) {
    QByteArray b = ToLatin1(text);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QString FromLatin1(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FormatTime(const char* pattern, std::time_t when, bool utc) {
    std::tm parts{};
    if (utc)
        gmtime_r(&when, &parts);
    else
        localtime_r(&when, &parts);
    char buffer[256];
    // strftime gives 0 when the text would not fit in 256 bytes, so the result is then empty.
    std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &parts);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n));
}

}  // namespace platform

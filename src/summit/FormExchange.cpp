/*
 * Builds the URL-encoded bodies that the program posts to the DX Summit forms, and gathers the two
 * hidden state fields those bodies must echo back. The fields come from a stored copy of a fetched
 * form page, scanned line by line by ExtractHiddenFields and filtered through Take. The body
 * builders then join fixed field names with FormValue-encoded user text and the hidden values,
 * which go in as they were stored. SpotPostBody wraps a spot or announcement body for posting.
 */
#include "FormExchange.h"

#include <QFile>

#include "HttpUrl.h"
#include "ListingParser.h"
#include "platform/Text.h"

namespace form_exchange {

namespace {

constexpr int kShortestLine = 40;
constexpr int kShortestValue = 11;

// The text between the double quotes that follow the first "value=" of the line.
QString QuotedValue(const QString& line) {
    const qsizetype value = line.indexOf(QLatin1String("value="));
    if (value < 0) return {};
    // Searching from value + 6 skips the six characters of "value=" itself.
    const qsizetype open = line.indexOf(QLatin1Char('"'), value + 6);
    if (open < 0) return {};
    const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) return {};
    // For a line holding value="abc", open and close frame abc, which is returned without the
    // quotes; a missing closing quote gives an empty string.
    return line.mid(open + 1, close - open - 1);
}

void Take(const QString& line, QString& into) {
    QString value = QuotedValue(line);
    if (value.size() < kShortestValue) return;
    // The value goes into a form body without FormValue, so these two are escaped here: a bare "+"
    // would be read as a blank.
    value.replace(QLatin1Char('+'), QLatin1String("%2B"));
    value.replace(QLatin1Char('='), QLatin1String("%3D"));
    into = value;
}

}  // namespace

void ExtractHiddenFields(const QByteArray& page, HiddenFields& fields) {
    const QString text = platform::FromLatin1(std::string_view(page.constData(), page.size()));
    // A line ends at LF; a page without any LF is cut at CR.
    const QChar end = text.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char('\r');
    qsizetype from = 0;
    // The loop runs while from <= size so that a last line without a terminator is still read;
    // after it, from becomes size + 1 and the loop ends.
    while (from <= text.size()) {
        qsizetype to = text.indexOf(end, from);
        if (to < 0) to = text.size();
        const QString line = text.mid(from, to - from);
        from = to + 1;
        if (line.size() < kShortestLine || !line.contains(QLatin1String("value="))) continue;
        // A line naming both fields is taken as __VIEWSTATE only.
        if (line.contains(QLatin1String("__VIEWSTATE")))
            Take(line, fields.viewState);
        else if (line.contains(QLatin1String("__EVENTVALIDATION")))
            Take(line, fields.eventValidation);
    }
}

bool ReadHiddenFields(const QString& formUrl, HiddenFields& fields) {
    QFile file(summit::ArchivePathForUrl(formUrl.trimmed()));
    // An empty path from ArchivePathForUrl fails here instead of opening a file without a name.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    // A file over the listing limit is refused whole rather than parsed from a cut read.
    if (file.size() > ListingParser::kMaxListingBytes) return false;
    ExtractHiddenFields(file.read(ListingParser::kMaxListingBytes), fields);
    return true;
}

QString FormValue(const QString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size());
    // Encoding works on UTF-8 bytes, so "é" (C3 A9) becomes %C3%A9 and "a&b c" becomes a%26b+c.
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '*' || c == '-' || c == '.' || c == '_') {
            out += QLatin1Char(static_cast<char>(c));
        } else if (c == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            // High nibble, then low nibble, in upper-case hex: byte 0x2F gives "%2F".
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0xF]);
        }
    }
    return out;
}

QString SpotFormBody(const HiddenFields& fields, const QString& callsign, const QString& frequency,
                     const QString& comment) {
    // Only the user's text goes through FormValue; the hidden values are added as stored. The body
    // starts with "&" because SpotPostBody puts the callsign field in front of it.
    return QStringLiteral("&__VIEWSTATE=") + fields.viewState +
           QStringLiteral("&ctl00$content$dxCallSign=") + FormValue(callsign) +
           QStringLiteral("&ctl00$content$frequency=") + FormValue(frequency) +
           QStringLiteral("&ctl00$content$info=") + FormValue(comment) +
           QStringLiteral("&ctl00$content$b1=Send") + QStringLiteral("&__EVENTVALIDATION=") +
           fields.eventValidation + QStringLiteral("&__EVENTARGUMENT=") +
           QStringLiteral("&__EVENTTARGET=");
}

QString AnnouncementFormBody(const HiddenFields& fields, const QString& text) {
    // The spot fields are sent empty and the announcement text fills the info field.
    return QStringLiteral(
               "&ctl00$content$dxCallSign=&ctl00$content$frequency=&ctl00$content$info=") +
           FormValue(text) + QStringLiteral("&ctl00$content$b1=Send") +
           QStringLiteral("&__VIEWSTATE=") + fields.viewState +
           QStringLiteral("&__EVENTVALIDATION=") + fields.eventValidation +
           QStringLiteral("&__EVENTARGUMENT=") + QStringLiteral("&__EVENTTARGET=");
}

QString SearchFormBody(const HiddenFields& fields, const SearchChoice& choice) {
    // Any object other than "DX CALL" searches every column.
    const QString radio = choice.object == QLatin1String("DX CALL")
                              ? QStringLiteral("&ctl00$content$radio=radioDxcall")
                              : QStringLiteral("&ctl00$content$radio=radioAnyColumn");
    const QString year = choice.year.isEmpty() ? QStringLiteral("2010") : choice.year;
    const QString band = choice.band == QLatin1String("ALL") ? QString() : choice.band;
    const QString mode = choice.mode == QLatin1String("ALL") ? QString() : choice.mode;
    const QString count = choice.count.isEmpty() ? QStringLiteral("25") : choice.count;
    return QStringLiteral("ctl00$content$dxcall=") + FormValue(choice.text) + radio +
           QStringLiteral("&ctl00$content$year=") + FormValue(year) +
           QStringLiteral("&ctl00$content$band=") + FormValue(band) +
           QStringLiteral("&ctl00$content$mode=") + FormValue(mode) +
           QStringLiteral("&ctl00$content$count=") + FormValue(count) +
           QStringLiteral("&ctl00$content$b1=Search&__EVENTVALIDATION=") + fields.eventValidation +
           QStringLiteral("&__VIEWSTATE=") + fields.viewState;
}

QString SpotPostBody(const QString& callsign, const QString& formBody) {
    // Callsign "ABC" and body "&x=1" give "ctl00$content$callSign=ABC&x=1" followed by CR LF.
    return QStringLiteral("ctl00$content$callSign=") + FormValue(callsign) + formBody +
           QStringLiteral("\r\n");
}

}  // namespace form_exchange

#include "JsonListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "HttpUrl.h"
#include "platform/SafeText.h"
#include "platform/Text.h"
#include "spots/DxSpot.h"
#include "spots/SpotReader.h"

namespace json_listing {

namespace {

// Control characters would break a listing line in two (and the saved file with it), escape
// sequences and direction marks would change what the page shows.
QString CleanText(const QString& text, int maxLength) {
    return platform::WithoutControlCharacters(text).left(maxLength).trimmed();
}

// A text that is a callsign as a spot line holds one; empty for anything else.
QString Callsign(const QString& text) {
    const std::string bytes = platform::ToLatin1String(text);
    return spot_reader::IsCallsign(bytes) && QString::fromLatin1(bytes) == text ? text : QString();
}

QString StringField(const QJsonObject& spot, const char* name, int maxLength) {
    const QJsonValue value = spot.value(QLatin1String(name));
    return value.isString() ? CleanText(value.toString(), maxLength) : QString();
}

// A number beyond what a double holds (1e400, 1e-400) makes the JSON reader refuse the whole
// answer, though it is no frequency of any spot: it becomes null (padded with blanks, so that
// offsets stay), and only its own entry is left out.
QByteArray WithoutNumbersOutOfRange(QByteArray body) {
    auto isNumberCharacter = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    bool inString = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        qsizetype end = i;
        while (end < body.size() && isNumberCharacter(body[end])) ++end;
        double value = 0;
        const char* first = body.constData() + i;
        if (std::from_chars(first, body.constData() + end, value).ec ==
                std::errc::result_out_of_range &&
            end - i >= 4)
            body.replace(i, end - i, QByteArray("null").leftJustified(end - i, ' '));
        i = end - 1;
    }
    return body;
}

bool Digits(const QString& s, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (i >= s.size() || !s[i].isDigit() || s[i].unicode() > 0x7F) return false;
    return true;
}

}  // namespace

bool IsJsonListingUrl(const QString& url) {
    std::optional<summit::HttpUrl> parsed = summit::ParseHttpUrl(url.trimmed());
    if (!parsed) return false;
    QString path = parsed->object;
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0) path.truncate(query);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path.endsWith(QLatin1String("/api/v1/spots"));
}

QString UtcText(const QString& isoTime) {
    // 2024-03-01T12:59:31
    if (isoTime.size() < 16 || !Digits(isoTime, 0, 4) || isoTime[4] != QLatin1Char('-') ||
        isoTime[10] != QLatin1Char('T') || !Digits(isoTime, 11, 2) ||
        isoTime[13] != QLatin1Char(':') || !Digits(isoTime, 14, 2))
        return {};
    return isoTime.mid(11, 2) + isoTime.mid(14, 2) + QLatin1Char('Z');
}

QString SpotLine(const QString& spotter, const QString& frequency, const QString& dxCall,
                 const QString& info, const QString& utc) {
    QString line;
    line.reserve(64 + spotter.size() + frequency.size() + dxCall.size() + info.size());
    auto pad = [&line](qsizetype column) {
        line.append(QString(std::max<qsizetype>(1, column - line.size()), QLatin1Char(' ')));
    };
    line.append(QLatin1String("DX de ")).append(spotter).append(QLatin1Char(':'));
    pad(24 - frequency.size());
    line.append(frequency).append(QLatin1String("  ")).append(dxCall);
    pad(39);
    line.append(info);
    if (!utc.isEmpty()) {
        pad(39 + 31);
        line.append(utc);
    }
    while (!line.isEmpty() && line.back() == QLatin1Char(' ')) line.chop(1);
    return line;
}

ListingResult Parse(const QByteArray& body) {
    ListingResult result;
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::IllegalNumber)
        document = QJsonDocument::fromJson(WithoutNumbersOutOfRange(body), &error);
    if (error.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("The spot list is not valid JSON (%1 at byte %2)")
                           .arg(error.errorString())
                           .arg(error.offset);
        return result;
    }
    if (!document.isArray()) {
        result.error = QStringLiteral("The answer is not a list of spots");
        return result;
    }
    const QJsonArray spots = document.array();
    int skipped = 0;
    for (const QJsonValue& entry : spots) {
        const QJsonObject spot = entry.toObject();
        const QJsonValue call = spot.value(QLatin1String("dx_call"));
        const QJsonValue frequency = spot.value(QLatin1String("frequency"));
        const QString dxCall =
            call.isString() ? Callsign(CleanText(call.toString(), kMaxCallLength + 1)) : QString();
        const double kHz = frequency.isDouble() ? frequency.toDouble() : 0.0;
        if (dxCall.isEmpty() || !std::isfinite(kHz) || kHz <= 0.0 || kHz > kMaxKHz) {
            ++skipped;
            continue;
        }
        ListingRow row;
        row.callsign = dxCall;
        row.frequency = QString::number(kHz, 'f', 1);
        // A spotter that is no callsign would take the frequency's place in the line.
        const QString spotter = Callsign(StringField(spot, "de_call", kMaxCallLength));
        const QString info = StringField(spot, "info", kMaxInfoLength);
        const QString utc = UtcText(StringField(spot, "time", 40));
        const QString line = SpotLine(spotter, row.frequency, row.callsign, info, utc);
        // The line must read back as the spot it is written for, as the spot list reads it:
        // this refuses the frequencies no spot has (a 1e-300 that reads as 0.0 kHz).
        const std::string bytes = platform::ToLatin1String(line);
        const DxSpot readBack = DxSpot::FromLine(bytes);
        if (platform::FromLatin1(readBack.dxCall()) != row.callsign ||
            platform::FromLatin1(readBack.freqText()) != row.frequency) {
            ++skipped;
            continue;
        }
        result.rawLines.append(line);
        result.rows.push_back(std::move(row));
    }
    result.fillTable = !result.rows.empty();
    if (skipped > 0)
        result.note =
            QStringLiteral("%1 of %2 spots could not be read").arg(skipped).arg(spots.size());
    return result;
}

}  // namespace json_listing

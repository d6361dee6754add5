#include "JsonListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

#include "HttpUrl.h"

namespace json_listing {

namespace {

// Control characters would break a listing line in two (and the saved file with it).
bool IsControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

QString CleanText(const QString& text, int maxLength) {
    QStringView view = QStringView(text).left(maxLength).trimmed();
    if (std::none_of(view.begin(), view.end(), IsControl)) return view.toString();
    QString out = view.toString();
    for (QChar& c : out)
        if (IsControl(c)) c = QLatin1Char(' ');
    return out.trimmed();
}

QString StringField(const QJsonObject& spot, const char* name, int maxLength) {
    const QJsonValue value = spot.value(QLatin1String(name));
    return value.isString() ? CleanText(value.toString(), maxLength) : QString();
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
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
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
            call.isString() ? CleanText(call.toString(), kMaxCallLength + 1) : QString();
        const double kHz = frequency.isDouble() ? frequency.toDouble() : 0.0;
        if (dxCall.isEmpty() || dxCall.size() > kMaxCallLength ||
            dxCall.contains(QLatin1Char(' ')) || !std::isfinite(kHz) || kHz <= 0.0 ||
            kHz > kMaxKHz) {
            ++skipped;
            continue;
        }
        ListingRow row;
        row.callsign = dxCall;
        row.frequency = QString::number(kHz, 'f', 1);
        const QString spotter = StringField(spot, "de_call", kMaxCallLength);
        const QString info = StringField(spot, "info", kMaxInfoLength);
        const QString utc = UtcText(StringField(spot, "time", 40));
        result.rawLines.append(SpotLine(spotter, row.frequency, row.callsign, info, utc));
        result.rows.push_back(std::move(row));
    }
    result.fillTable = !result.rows.empty();
    if (skipped > 0)
        result.note =
            QStringLiteral("%1 of %2 spots could not be read").arg(skipped).arg(spots.size());
    return result;
}

}  // namespace json_listing

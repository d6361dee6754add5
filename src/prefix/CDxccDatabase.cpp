#include "CDxccDatabase.h"

#include <QFile>
#include <array>
#include <cstring>

#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace {

// The prefix rules look at character codes, not at what a character means: everything below
// ':' counts as a digit (space, '/' and the NUL past the end included), everything above '@'
// as a letter, and ':' to '@' as neither.
enum class Class { D, L, Neither };

char16_t At(const QString& text, qsizetype pos) {
    return pos < text.size() ? text.at(pos).unicode() : u'\0';
}

Class ClassOf(char16_t c) {
    if (c < 0x3A) return Class::D;
    if (c > 0x40) return Class::L;
    return Class::Neither;
}

// A pattern position: D, L or any.
enum class P { D, L, Any };

bool Matches(const QString& text, qsizetype first, std::initializer_list<P> pattern) {
    qsizetype pos = first;
    for (P p : pattern) {
        const Class c = ClassOf(At(text, pos++));
        if (p == P::D && c != Class::D) return false;
        if (p == P::L && c != Class::L) return false;
    }
    return true;
}

QString PadTo5(QString text) {
    while (text.size() < 5) text += QLatin1Char(' ');
    return text;
}

bool IsPortableSuffix(const QString& part) {
    static const std::array<QString, 10> suffixes = {
        QStringLiteral("A"),   QStringLiteral("B"),  QStringLiteral("D"),  QStringLiteral("M"),
        QStringLiteral("P"),   QStringLiteral("T"),  QStringLiteral("MM"), QStringLiteral("QRP"),
        QStringLiteral("NLD"), QStringLiteral("BCN")};
    for (const QString& s : suffixes)
        if (part == s) return true;
    return false;
}

QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

QString ShortenKey(const QString& key) {
    return key.left(std::max<qsizetype>(0, key.size() - 2)) + QLatin1Char('#');
}

// Hours and minutes of a GMT offset written with a decimal fraction of an hour.
void ConvertGmt(const QString& gmtText, int& hours, int& minutes) {
    const qsizetype dot = gmtText.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        // A whole number of hours: reading it as the fraction would turn 5 into 30 minutes.
        hours = static_cast<int>(platform::IntegerValue(gmtText));
        minutes = 0;
        return;
    }
    const QString before = gmtText.left(dot);
    hours = static_cast<int>(platform::IntegerValue(before));
    // The first two decimals are hundredths of an hour; a single one is tenths.
    int fraction = 0;
    int digits = 0;
    for (qsizetype i = dot + 1; i < gmtText.size() && digits < 2; ++i) {
        const QChar c = gmtText.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        fraction = fraction * 10 + (c.unicode() - u'0');
        ++digits;
    }
    if (digits == 1) fraction *= 10;
    minutes = fraction * 60 / 100;
    // -0.5 has no sign in its hours, so the minutes carry it.
    if (hours == 0 && before.trimmed().startsWith(QLatin1Char('-'))) minutes = -minutes;
}

}  // namespace

void CDxccDatabase::LoadRecords(const QString& programFolder) {
    LoadRecordsFromFile(programFolder + QStringLiteral("/url/DXCC.dat"));
}

void CDxccDatabase::LoadRecordsFromFile(const QString& path) {
    records_.clear();
    platform::FileBytes file = platform::ReadSmallFile(path, platform::kDataFileCap);
    if (!file) return;
    QByteArray bytes = std::move(file.bytes);
    // A NUL byte ends the usable text.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    LoadRecordsFromText(QString::fromLatin1(bytes));
}

void CDxccDatabase::LoadRecordsFromText(const QString& text) {
    records_.clear();
    bytes_.clear();
    bytesExact_ = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype stop = end < 0 ? text.size() : end;
        const qsizetype length = stop - start;
        if (length >= 10 && text.at(start) != QLatin1Char('#'))
            records_.append(text.mid(start, length));
        if (end < 0) break;
        start = end + 1;
    }
    bytes_.reserve(static_cast<std::size_t>(records_.size()));
    for (const QString& record : records_) {
        const QByteArray latin1 = record.toLatin1();
        if (QString::fromLatin1(latin1) != record) bytesExact_ = false;
        bytes_.emplace_back(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
}

QString CDxccDatabase::ExtractPrefix(const QString& callsign) {
    QString text = callsign.trimmed();
    if (text.isEmpty()) return {};
    const qsizetype len = text.size();
    qsizetype s = text.indexOf(QLatin1Char('/'));
    if (s < 0) s = text.indexOf(QLatin1Char('\\'));
    if (s < 0) s = 0;
    text = PadTo5(text);

    if (s == 0) {
        if (Matches(text, 1, {P::D, P::L})) return text.left(2);
        if (Matches(text, 1, {P::D, P::D, P::L})) return text.left(3);
        if (Matches(text, 1, {P::L, P::D, P::L})) return text.left(3);
        if (Matches(text, 3, {P::D})) return text.left(4);
        return {};
    }

    QString w, b;
    if (s <= 3 || (s == 4 && len > 8)) {
        w = text.left(s);
        b = text.mid(s + 1);
    } else {
        const QString suffix = text.mid(s + 1);
        w = IsPortableSuffix(suffix) ? text.left(s) : suffix;
        b = text.left(s);
    }

    // A lone district digit after the slash replaces the home call's district.
    if (w.size() == 1 && ClassOf(w.at(0).unicode()) == Class::D) {
        const QString d = w;
        if (Matches(b, 1, {P::D, P::L}))
            w = b.left(1) + d;
        else if (Matches(b, 1, {P::D, P::D, P::L}))
            w = b.left(2) + d;
        else if (Matches(b, 1, {P::L, P::D, P::L}))
            w = b.left(2) + d + QChar(At(b, 3));
        else if (Matches(b, 1, {P::L, P::D, P::D, P::L}))
            w = b.left(3) + d;
        else if (Matches(b, 1, {P::D, P::D, P::D}))
            w = b.left(3) + d;
        else if (Matches(b, 1, {P::L, P::D, P::D, P::D}))
            w = b.left(4) + d;
    }

    w = PadTo5(w);
    QString prefix = w;
    if (Matches(w, 1, {P::D, P::L}))
        prefix = w.left(2);
    else if (Matches(w, 1, {P::D, P::D, P::L}))
        prefix = w.left(3);
    else if (Matches(w, 1, {P::L, P::D, P::L}))
        prefix = w.left(3);
    else if (Matches(w, 1, {P::L, P::D, P::D, P::L}))
        prefix = w.left(4);
    else if (Matches(w, 1, {P::D, P::D, P::D}))
        prefix = w.left(4);
    else if (Matches(w, 1, {P::L, P::D, P::D, P::D}))
        prefix = w.left(5);
    prefix = prefix.trimmed();
    if (!prefix.isEmpty() && prefix.back().unicode() >= 0x41) prefix += QLatin1Char('0');
    return prefix;
}

qsizetype CDxccDatabase::IndexOf(const QString& key) const {
    const QByteArray needle = key.toLatin1();
    if (!bytesExact_ || QString::fromLatin1(needle) != key) {
        for (qsizetype i = 0; i < records_.size(); ++i)
            if (records_[i].contains(key)) return i;
        return -1;
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        const std::string& record = bytes_[i];
        if (memmem(record.data(), record.size(), needle.constData(),
                   static_cast<std::size_t>(needle.size())))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

QString CDxccDatabase::FindRecord(const QString& key, int attempts) const {
    if (records_.isEmpty()) return {};
    QString current = key;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (const qsizetype i = IndexOf(current); i >= 0)
            return records_[i].left(kRecordFieldLength);
        current = ShortenKey(current);
    }
    return records_.front().left(kRecordFieldLength);
}

QString CDxccDatabase::CallsignKey(const QString& callsign) {
    QString prefix = ExtractPrefix(callsign);
    if (prefix.size() == 1) prefix += QLatin1Char('1');
    prefix = prefix.trimmed();
    QString next;
    const qsizetype at = callsign.indexOf(prefix);
    if (at >= 0 && at + prefix.size() < callsign.size()) next = callsign.at(at + prefix.size());
    return QLatin1Char('#') + prefix + next + QLatin1Char('#');
}

std::optional<QString> CDxccDatabase::LookupCallsign(const QString& callsign) const {
    if (callsign.size() < 3 || records_.isEmpty()) return std::nullopt;
    return FindRecord(CallsignKey(callsign), 4);
}

DxccInfo CDxccDatabase::ParseRecord(const QString& record) {
    const QString r = record.left(kRecordFieldLength);
    DxccInfo info;
    info.country = r.mid(0, 26);
    info.cqZone = r.mid(26, 2);
    info.ituZone = r.mid(30, 2);
    info.location = r.mid(34, 17);
    info.gmtText = r.mid(52, 6);
    info.continent = r.mid(66, 2);
    ConvertGmt(info.gmtText, info.gmtHours, info.gmtMinutes);
    return info;
}

void CDxccDatabase::AppendInfoBlock(QString& text, const QString& record, Variant variant) {
    if (record.size() <= 16) {
        text += variant == Variant::callsign ? QStringLiteral(" - Unknown prefix")
                                             : QStringLiteral("Unknown prefix");
        return;
    }
    const DxccInfo info = ParseRecord(record);
    text = TrimRight(text + QStringLiteral("Country: ") + info.country);
    if (variant == Variant::callsign && text.contains(QStringLiteral("NOT ACCEPTED"))) return;
    text += QStringLiteral("\r\n");
    text += QStringLiteral("Continent: ") + info.continent + QStringLiteral(" (CQ:") + info.cqZone +
            QStringLiteral("   ITU:") + info.ituZone + QStringLiteral(")\r\n");
    text += QStringLiteral("Location: ") + info.location + QStringLiteral("\r\n");
    text += QStringLiteral("GMT time difference: %1hrs %2min\r\n")
                .arg(info.gmtHours)
                .arg(info.gmtMinutes);
}

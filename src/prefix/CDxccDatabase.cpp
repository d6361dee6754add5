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

// Operating designators after a slash say nothing about where the station is: portable,
// mobile, maritime and aeronautical mobile, rover (R: W8LR/R is in Ohio, not in Asiatic
// Russia), low power, beacons and the like.
constexpr std::array<std::string_view, 12> kPortableSuffixes = {
    "A", "B", "D", "M", "P", "R", "T", "AM", "MM", "QRP", "NLD", "BCN"};

bool IsPortableSuffix(const QString& part) {
    for (std::string_view s : kPortableSuffixes)
        if (part == QLatin1String(s.data(), static_cast<qsizetype>(s.size()))) return true;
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

// The same rules on Latin-1 bytes, step for step as on wide text, for the lookups of the
// spots flood: no text is built for a callsign without a slash.

// QChar::isSpace for the Latin-1 codes.
bool IsSpaceByte(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0;
}

std::string_view TrimBytes(std::string_view text) {
    while (!text.empty() && IsSpaceByte(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsSpaceByte(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A text as the prefix rules read it: positions past the end read as NUL.
struct ByteText {
    std::string_view text;
    unsigned char operator[](std::size_t pos) const {
        return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
    }
    bool Matches(std::size_t first, std::initializer_list<P> pattern) const {
        std::size_t pos = first;
        for (P p : pattern) {
            const Class c = ClassOf((*this)[pos++]);
            if (p == P::D && c != Class::D) return false;
            if (p == P::L && c != Class::L) return false;
        }
        return true;
    }
};

std::string PadTo5(std::string_view text) {
    std::string padded(text);
    if (padded.size() < 5) padded.resize(5, ' ');
    return padded;
}

bool IsPortableSuffix(std::string_view part) {
    for (std::string_view s : kPortableSuffixes)
        if (part == s) return true;
    return false;
}

std::string ExtractPrefixBytes(std::string_view callsign) {
    const std::string_view trimmed = TrimBytes(callsign);
    if (trimmed.empty()) return {};
    const std::size_t len = trimmed.size();
    std::size_t s = trimmed.find('/');
    if (s == std::string_view::npos) s = trimmed.find('\\');
    if (s == std::string_view::npos) s = 0;

    if (s == 0) {
        // Padded to 5 characters; positions 1 to 3 decide, at most 4 are taken.
        char padded[5] = {' ', ' ', ' ', ' ', ' '};
        std::memcpy(padded, trimmed.data(), std::min<std::size_t>(len, 4));
        const ByteText text{std::string_view(padded, 5)};
        if (text.Matches(1, {P::D, P::L})) return std::string(padded, 2);
        if (text.Matches(1, {P::D, P::D, P::L})) return std::string(padded, 3);
        if (text.Matches(1, {P::L, P::D, P::L})) return std::string(padded, 3);
        if (text.Matches(3, {P::D})) return std::string(padded, 4);
        return {};
    }

    const std::string text = PadTo5(trimmed);
    const std::string_view view(text);
    std::string w, b;
    if (s <= 3 || (s == 4 && len > 8)) {
        w = view.substr(0, s);
        b = view.substr(s + 1);
    } else {
        const std::string_view suffix = view.substr(s + 1);
        w = IsPortableSuffix(suffix) ? view.substr(0, s) : suffix;
        b = view.substr(0, s);
    }

    // A lone district digit after the slash replaces the home call's district.
    if (w.size() == 1 && ClassOf(static_cast<unsigned char>(w[0])) == Class::D) {
        const char d = w[0];
        const ByteText bt{b};
        auto head = [&](std::size_t n) { return std::string(std::string_view(b).substr(0, n)); };
        if (bt.Matches(1, {P::D, P::L}))
            w = head(1) + d;
        else if (bt.Matches(1, {P::D, P::D, P::L}))
            w = head(2) + d;
        else if (bt.Matches(1, {P::L, P::D, P::L}))
            w = head(2) + d + static_cast<char>(bt[3]);
        else if (bt.Matches(1, {P::L, P::D, P::D, P::L}))
            w = head(3) + d;
        else if (bt.Matches(1, {P::D, P::D, P::D}))
            w = head(3) + d;
        else if (bt.Matches(1, {P::L, P::D, P::D, P::D}))
            w = head(4) + d;
    }

    w = PadTo5(w);
    const ByteText wt{w};
    std::string_view prefix = w;
    if (wt.Matches(1, {P::D, P::L}))
        prefix = prefix.substr(0, 2);
    else if (wt.Matches(1, {P::D, P::D, P::L}))
        prefix = prefix.substr(0, 3);
    else if (wt.Matches(1, {P::L, P::D, P::L}))
        prefix = prefix.substr(0, 3);
    else if (wt.Matches(1, {P::L, P::D, P::D, P::L}))
        prefix = prefix.substr(0, 4);
    else if (wt.Matches(1, {P::D, P::D, P::D}))
        prefix = prefix.substr(0, 4);
    else if (wt.Matches(1, {P::L, P::D, P::D, P::D}))
        prefix = prefix.substr(0, 5);
    std::string result(TrimBytes(prefix));
    if (!result.empty() && static_cast<unsigned char>(result.back()) >= 0x41) result += '0';
    return result;
}

// Columns 58-65 hold the entity's ADIF number, blank-padded; files without one leave them
// blank (or hold anything else there, which is no number).
int AdifNumberOf(const QString& record) {
    const QString field = record.mid(58, 8).trimmed();
    if (field.isEmpty() || field.size() > 3) return 0;
    int number = 0;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

// "# Source version: VER20230502" or "# Source date: 2024-05-01": what comes after the colon.
QString SourceVersionOf(QStringView comment) {
    for (QLatin1String lead : {QLatin1String("# Source version:"), QLatin1String("# Source date:")})
        if (comment.startsWith(lead)) return comment.mid(lead.size()).trimmed().toString();
    return {};
}

}  // namespace

void CDxccDatabase::LoadRecords(const QString& programFolder) {
    LoadRecordsFromFile(programFolder + QStringLiteral("/url/DXCC.dat"));
}

void CDxccDatabase::Clear() {
    records_.clear();
    bytes_.clear();
    infos_.clear();
    adifNumbers_.clear();
    knownAdifNumbers_.clear();
    sourceVersion_.clear();
    entries_.Clear();
    wholeCalls_.Clear();
    bytesExact_ = true;
    indexed_ = false;
}

void CDxccDatabase::LoadRecordsFromFile(const QString& path) {
    Clear();
    platform::FileBytes file = platform::ReadSmallFile(path, platform::kDataFileCap);
    if (!file) return;
    QByteArray bytes = std::move(file.bytes);
    // A NUL byte ends the usable text.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    LoadRecordsFromText(QString::fromLatin1(bytes));
}

void CDxccDatabase::LoadRecordsFromText(const QString& text) {
    Clear();
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype stop = end < 0 ? text.size() : end;
        const qsizetype length = stop - start;
        if (length >= 10 && text.at(start) != QLatin1Char('#'))
            records_.append(text.mid(start, length));
        else if (sourceVersion_.isEmpty() && length > 0 && text.at(start) == QLatin1Char('#'))
            sourceVersion_ = SourceVersionOf(QStringView(text).mid(start, length));
        if (end < 0) break;
        start = end + 1;
    }
    bytes_.reserve(static_cast<std::size_t>(records_.size()));
    for (const QString& record : records_) {
        const QByteArray latin1 = record.toLatin1();
        if (QString::fromLatin1(latin1) != record) bytesExact_ = false;
        bytes_.emplace_back(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
    infos_.reserve(static_cast<std::size_t>(records_.size()));
    for (const QString& record : records_) infos_.push_back(ParseRecord(record));
    adifNumbers_.reserve(static_cast<std::size_t>(records_.size()));
    knownAdifNumbers_.assign(kLargestAdifNumber + 1, false);
    for (const QString& record : records_) {
        const int number = AdifNumberOf(record);
        adifNumbers_.push_back(static_cast<std::uint16_t>(number));
        knownAdifNumbers_[static_cast<std::size_t>(number)] = number > 0;
    }
    BuildIndex();
}

// Every text between two neighbouring '#' of a record is an entry. A key "#X#" without a
// '#' inside occurs in a record exactly when X is one of its entries, so the first record
// listing X is the first record holding the key: the table answers as a scan would.
void CDxccDatabase::BuildIndex() {
    if (!bytesExact_) return;  // keys then compare as wide text, by scanning
    for (std::size_t r = 0; r < bytes_.size(); ++r) {
        const std::string_view record(bytes_[r]);
        std::size_t open = record.find('#');
        while (open != std::string_view::npos) {
            const std::size_t close = record.find('#', open + 1);
            if (close == std::string_view::npos) break;
            const std::string_view entry = record.substr(open + 1, close - open - 1);
            entries_.Add(entry, static_cast<int>(r));
            if (entry.size() > 1 && entry.front() == '=')
                wholeCalls_.Add(entry.substr(1), static_cast<int>(r));
            open = close;
        }
    }
    entries_.Finish();
    wholeCalls_.Finish();
    indexed_ = true;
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
    if (indexed_ && key.size() >= 2 && key.front() == QLatin1Char('#') &&
        key.back() == QLatin1Char('#')) {
        const QStringView inner = QStringView(key).mid(1, key.size() - 2);
        if (!inner.contains(QLatin1Char('#'))) {
            std::string bytes(static_cast<std::size_t>(inner.size()), '\0');
            for (qsizetype i = 0; i < inner.size(); ++i) {
                // Every record is Latin-1: a wider character is in none of them.
                if (inner[i].unicode() > 0xFF) return -1;
                bytes[static_cast<std::size_t>(i)] = static_cast<char>(inner[i].unicode());
            }
            return entries_.Find(bytes);
        }
    }
    const QByteArray needle = key.toLatin1();
    if (!bytesExact_ || QString::fromLatin1(needle) != key) {
        for (qsizetype i = 0; i < records_.size(); ++i)
            if (records_[i].contains(key)) return i;
        return -1;
    }
    return IndexOfBytes(
        std::string_view(needle.constData(), static_cast<std::size_t>(needle.size())));
}

qsizetype CDxccDatabase::IndexOfBytes(std::string_view key) const {
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        const std::string& record = bytes_[i];
        if (memmem(record.data(), record.size(), key.data(), key.size()))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

QString CDxccDatabase::FindRecord(const QString& key, int attempts) const {
    if (records_.isEmpty()) return {};
    QString current = key;
    // Shortening ends at "##" and "#": they name no prefix, and "#" would be found in the first
    // record holding any '#', which would give every unknown callsign that entity.
    for (int attempt = 0; attempt < attempts && current.size() > 2; ++attempt) {
        if (const qsizetype i = IndexOf(current); i >= 0)
            return records_[i].left(kRecordFieldLength);
        current = ShortenKey(current);
    }
    return {};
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

// Every callsign has a digit after its first character (the 0 of 1A0KM, the 1 of K1ABC); a
// text without one is no callsign, whatever its first letters have in common with a prefix.
bool CDxccDatabase::LooksLikeCallsign(const QString& callsign) {
    for (qsizetype i = 1; i < callsign.size(); ++i)
        if (callsign.at(i) >= QLatin1Char('0') && callsign.at(i) <= QLatin1Char('9')) return true;
    return false;
}

bool CDxccDatabase::LooksLikeCallsign(std::string_view callsign) {
    for (std::size_t i = 1; i < callsign.size(); ++i)
        if (callsign[i] >= '0' && callsign[i] <= '9') return true;
    return false;
}

std::optional<QString> CDxccDatabase::LookupCallsign(const QString& callsign) const {
    const int index = LookupIndex(callsign);
    if (index == kNoAnswer) return std::nullopt;
    if (index == kNoEntity) return QString();
    return records_[index].left(kRecordFieldLength);
}

int CDxccDatabase::LookupIndex(const QString& callsign) const {
    if (callsign.size() < 3 || records_.isEmpty()) return kNoAnswer;
    if (indexed_) {
        // Nearly every query is Latin-1: it takes the byte path, without building any text.
        char buffer[64];
        if (callsign.size() <= qsizetype(sizeof buffer)) {
            bool latin1 = true;
            for (qsizetype i = 0; i < callsign.size() && latin1; ++i) {
                const char16_t c = callsign.at(i).unicode();
                latin1 = c <= 0xFF;
                buffer[i] = static_cast<char>(c);
            }
            if (latin1)
                return LookupIndex(
                    std::string_view(buffer, static_cast<std::size_t>(callsign.size())));
        }
    }
    const QString call = callsign.trimmed();
    // The data names some stations by their whole callsign ("=R1FJL", or R1FJ as an entry of
    // its own): such an entry says more than any prefix of the call.
    if (!call.isEmpty() && !call.contains(QLatin1Char('#'))) {
        for (const QString& key : {QStringLiteral("#=") + call + QLatin1Char('#'),
                                   QLatin1Char('#') + call + QLatin1Char('#')})
            if (const qsizetype i = IndexOf(key); i >= 0) return static_cast<int>(i);
    }
    if (!LooksLikeCallsign(call)) return kNoEntity;
    // Each further key is one character shorter, down to the first character: special-event
    // calls carry two digits after a second letter that no prefix of the list has (RY26AB
    // is European Russia by its R, W100AW the USA by its W).
    QString key = CallsignKey(callsign);
    for (; key.size() > 2; key = ShortenKey(key))
        if (const qsizetype i = IndexOf(key); i >= 0) return static_cast<int>(i);
    return kNoEntity;
}

int CDxccDatabase::LookupIndex(std::string_view callsign) const {
    if (callsign.size() < 3 || records_.isEmpty()) return kNoAnswer;
    if (!indexed_)
        return LookupIndex(QString::fromLatin1(callsign.data(), qsizetype(callsign.size())));
    const std::string_view call = TrimBytes(callsign);
    if (!call.empty() && call.find('#') == std::string_view::npos) {
        if (const int r = wholeCalls_.Find(call); r >= 0) return r;
        if (const int r = entries_.Find(call); r >= 0) return r;
    }
    if (!LooksLikeCallsign(call)) return kNoEntity;
    // The key's inner text: the prefix and the character after it in the call; every
    // further attempt drops its last character, down to the first (as above).
    std::string inner = ExtractPrefixBytes(callsign);
    if (inner.size() == 1) inner += '1';
    const std::string_view prefix = TrimBytes(inner);
    const std::size_t at = callsign.find(prefix);
    std::string key(prefix);
    if (at != std::string_view::npos && at + prefix.size() < callsign.size())
        key += callsign[at + prefix.size()];
    const bool plain = key.find('#') == std::string::npos;
    for (std::size_t length = key.size(); length > 0; --length) {
        const std::string_view inside(key.data(), length);
        const int r = plain ? entries_.Find(inside)
                            : static_cast<int>(IndexOfBytes("#" + std::string(inside) + "#"));
        if (r >= 0) return r;
    }
    return kNoEntity;
}

int CDxccDatabase::AdifNumber(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= adifNumbers_.size()) return 0;
    return adifNumbers_[static_cast<std::size_t>(index)];
}

bool CDxccDatabase::KnowsAdifNumber(int number) const {
    return number > 0 && static_cast<std::size_t>(number) < knownAdifNumbers_.size() &&
           knownAdifNumbers_[static_cast<std::size_t>(number)];
}

const DxccInfo* CDxccDatabase::Info(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= infos_.size()) return nullptr;
    return &infos_[static_cast<std::size_t>(index)];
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
        text += kUnknownPrefixText;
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

// The callsign lookup as a plain scan of the records, written out the long way: the rule the
// indexed lookup of CDxccDatabase must answer byte for byte.
#pragma once

#include <QString>
#include <QStringList>
#include <bitset>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace linear_lookup {

enum class Class { D, L, Neither };
enum class P { D, L, Any };

inline char16_t At(const QString& text, qsizetype pos) {
    return pos < text.size() ? text.at(pos).unicode() : u'\0';
}

inline Class ClassOf(char16_t c) {
    if (c < 0x3A) return Class::D;
    if (c > 0x40) return Class::L;
    return Class::Neither;
}

inline bool Matches(const QString& text, qsizetype first, std::initializer_list<P> pattern) {
    qsizetype pos = first;
    for (P p : pattern) {
        const Class c = ClassOf(At(text, pos++));
        if (p == P::D && c != Class::D) return false;
        if (p == P::L && c != Class::L) return false;
    }
    return true;
}

inline QString PadTo5(QString text) {
    while (text.size() < 5) text += QLatin1Char(' ');
    return text;
}

inline bool IsPortableSuffix(const QString& part) {
    for (const char* s : {"A", "B", "D", "M", "P", "T", "MM", "QRP", "NLD", "BCN"})
        if (part == QLatin1String(s)) return true;
    return false;
}

inline QString ExtractPrefix(const QString& callsign) {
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

inline QString CallsignKey(const QString& callsign) {
    QString prefix = ExtractPrefix(callsign);
    if (prefix.size() == 1) prefix += QLatin1Char('1');
    prefix = prefix.trimmed();
    QString next;
    const qsizetype at = callsign.indexOf(prefix);
    if (at >= 0 && at + prefix.size() < callsign.size()) next = callsign.at(at + prefix.size());
    return QLatin1Char('#') + prefix + next + QLatin1Char('#');
}

// The records, scanned in file order for the first one holding a key as a substring.
class Scanner {
public:
    explicit Scanner(const QStringList& records) : records_(records) {
        for (const QString& r : records) {
            const QByteArray latin1 = r.toLatin1();
            latin1_ = latin1_ && QString::fromLatin1(latin1) == r;
            bytes_.emplace_back(latin1.constData(), static_cast<std::size_t>(latin1.size()));
            auto& windows = windows_.emplace_back(std::make_unique<Windows>());
            for (std::size_t i = 0; i + 3 <= bytes_.back().size(); ++i)
                windows->set(Window(bytes_.back().data() + i));
        }
    }
    const QStringList& Records() const { return records_; }

    qsizetype IndexOf(const QString& key) const {
        const QByteArray needle = key.toLatin1();
        if (!latin1_ || QString::fromLatin1(needle) != key) {
            for (qsizetype i = 0; i < records_.size(); ++i)
                if (records_[i].contains(key)) return i;
            return -1;
        }
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            // A record holding the key holds each three bytes of it: where one is missing, the
            // search cannot succeed and is skipped (only a speed-up; memmem decides).
            bool possible = true;
            for (qsizetype j = 0; possible && j + 3 <= needle.size(); ++j)
                possible = windows_[i]->test(Window(needle.constData() + j));
            if (possible && memmem(bytes_[i].data(), bytes_[i].size(), needle.constData(),
                                   static_cast<std::size_t>(needle.size())))
                return static_cast<qsizetype>(i);
        }
        return -1;
    }

private:
    using Windows = std::bitset<1 << 16>;
    static std::size_t Window(const char* p) {
        const auto b = [&](int i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(p[i]));
        };
        return ((b(0) * 131 + b(1)) * 131 + b(2)) & 0xFFFF;
    }
    QStringList records_;
    bool latin1_ = true;
    std::vector<std::string> bytes_;
    std::vector<std::unique_ptr<Windows>> windows_;
};

inline QString FindRecord(const Scanner& records, const QString& key, int attempts) {
    if (records.Records().isEmpty()) return {};
    QString current = key;
    for (int attempt = 0; attempt < attempts && current.size() > 2; ++attempt) {
        if (const qsizetype i = records.IndexOf(current); i >= 0)
            return records.Records()[i].left(68);
        current = current.left(std::max<qsizetype>(0, current.size() - 2)) + QLatin1Char('#');
    }
    return {};
}

inline bool LooksLikeCallsign(const QString& callsign) {
    for (qsizetype i = 1; i < callsign.size(); ++i)
        if (callsign.at(i) >= QLatin1Char('0') && callsign.at(i) <= QLatin1Char('9')) return true;
    return false;
}

// Nothing for short calls or no records; an empty record for a call of no entity.
inline std::optional<QString> LookupCallsign(const Scanner& records, const QString& callsign) {
    if (callsign.size() < 3 || records.Records().isEmpty()) return std::nullopt;
    const QString call = callsign.trimmed();
    if (!call.isEmpty() && !call.contains(QLatin1Char('#'))) {
        for (const QString& key : {QStringLiteral("#=") + call + QLatin1Char('#'),
                                   QLatin1Char('#') + call + QLatin1Char('#')})
            if (const qsizetype i = records.IndexOf(key); i >= 0)
                return records.Records()[i].left(68);
    }
    if (!LooksLikeCallsign(call)) return QString();
    return FindRecord(records, CallsignKey(callsign), 4);
}

}  // namespace linear_lookup

// The callsign lookup as a plain scan of the records, written out the long way: the rule the
// indexed lookup of CDxccDatabase must answer byte for byte. The key of a callsign comes from
// the database's own prefix rules; what differs is only how the records are searched.
#pragma once

#include <QString>
#include <QStringList>
#include <bitset>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "prefix/CDxccDatabase.h"

namespace linear_lookup {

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
    if (!CDxccDatabase::LooksLikeCallsign(call)) return QString();
    // Every key down to the one of the first character.
    const QString key = CDxccDatabase::CallsignKey(callsign);
    return FindRecord(records, key, static_cast<int>(key.size()));
}

}  // namespace linear_lookup

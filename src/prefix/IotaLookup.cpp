/*
 * Turns an IOTA reference into text for the result field. IotaKey reduces the reference to a
 * continent code and at most three digits. LookupIota then reads the whole data file into memory
 * and scans it through a memory stream for the first piece that holds that key. From that piece it
 * appends the island name and main prefix, then the DXCC entity block of the prefix. The database
 * is only read, and the text is only appended to.
 */
#include "IotaLookup.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <memory>

#include "CDxccDatabase.h"
#include "platform/RegularFile.h"

namespace {

const QString kDashedLine = QStringLiteral("---------------------------------------");

// An exact, case-sensitive match against the seven codes, so "eu" or "E" is no continent.
bool IsContinentCode(const QString& code) {
    static const char* const codes[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The first piece of the file that holds the key; empty when none does.
QString FindIslandRecord(std::FILE* file, const QString& key) {
    // The record layout was made for a 100-byte read buffer: longer lines come in pieces.
    char piece[100];
    // fgets stops at a line end or after 99 bytes plus the terminator, and the piece returned is
    // whichever one contains the key.
    while (std::fgets(piece, sizeof piece, file)) {
        const QString text = QString::fromLatin1(piece, static_cast<qsizetype>(std::strlen(piece)));
        if (text.contains(key)) return text;
    }
    return {};
}

}  // namespace

QString IotaKey(const QString& reference) {
    const QString continent = reference.left(2);
    if (!IsContinentCode(continent)) return {};
    QString digits;
    // Example: "EU-005" gives continent "EU"; the '-' is skipped and the digits "005" give
    // "EU005". The loop stops at three digits, so "EU-0051" gives "EU005" as well.
    for (qsizetype i = 2; i < reference.size() && digits.size() < 3; ++i) {
        const QChar c = reference.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    // Both "000" and no digits at all give 0, so either makes the key empty and the lookup appends
    // nothing.
    if (digits.toInt() == 0) return {};
    return continent + digits;
}

IotaOutcome LookupIota(const QString& reference, const QString& iotaPath,
                       const CDxccDatabase& database, QString& text) {
    const QString key = IotaKey(reference);
    if (key.isEmpty()) return IotaOutcome::Done;
    // A missing file is told apart so the caller can report it; an unreadable file only ends the
    // lookup with no text.
    if (!QFileInfo::exists(iotaPath)) return IotaOutcome::FileMissing;
    platform::FileBytes data = platform::ReadSmallFile(iotaPath, platform::kDataFileCap);
    if (!data) return IotaOutcome::Done;
    QString record;
    // An empty file skips the memory stream, leaving the record empty and giving "Unknown prefix".
    if (!data.bytes.isEmpty()) {
        std::unique_ptr<std::FILE, FileCloser> file(
            ::fmemopen(data.bytes.data(), static_cast<std::size_t>(data.bytes.size()), "rb"));
        if (!file) return IotaOutcome::Done;
        record = FindIslandRecord(file.get(), key);
    }

    if (record.isEmpty()) {
        text += QStringLiteral("Unknown prefix");
        return IotaOutcome::Done;
    }

    // Example: the piece "EU005G#Great Britain" gives the body "G#Great Britain", so "G" is the
    // main prefix and "Great Britain" is the name. Without a '#', the whole body is the name and
    // the main prefix is empty.
    const QString body = record.trimmed().mid(5);
    const qsizetype hash = body.indexOf(QLatin1Char('#'));
    const QString mainPrefix = hash < 0 ? QString() : body.left(hash);
    const QString name = hash < 0 ? body : body.mid(hash + 1);
    text += QStringLiteral("Island Name: ") + name + QStringLiteral("\r\n");
    text += QStringLiteral("Main Prefix: ") + mainPrefix + QStringLiteral("\r\n") + kDashedLine +
            QStringLiteral("\r\n");

    // The prefix is cut from the untrimmed record at the first comma. Failing that, it is cut at a
    // '*', which becomes '0'. Failing that, it is cut at '#'. The same example gives "G".
    QString prefix = record.mid(5);
    if (qsizetype comma = prefix.indexOf(QLatin1Char(',')); comma >= 0) {
        prefix.truncate(comma);
    } else if (qsizetype star = prefix.indexOf(QLatin1Char('*')); star >= 0) {
        prefix.truncate(star);
        prefix += QLatin1Char('0');
    } else if (qsizetype h = prefix.indexOf(QLatin1Char('#')); h >= 0) {
        prefix.truncate(h);
    }
    if (prefix.contains(QStringLiteral("Various"))) return IotaOutcome::Done;
    // A prefix ending above '9' and without '/' gets a '1': "G" becomes "G1", while "VK9" and
    // "KH6/K" stay as they are.
    if (!prefix.isEmpty() && prefix.back().unicode() > u'9' && !prefix.contains(QLatin1Char('/')))
        prefix += QLatin1Char('1');
    prefix = prefix.trimmed();
    // With no database, only the island lines are in the text.
    if (database.IsEmpty()) return IotaOutcome::Done;
    // The prefix is searched with '#' on both sides, for example "#G1#".
    const QString entity = database.FindRecord(QLatin1Char('#') + prefix + QLatin1Char('#'), 3);
    CDxccDatabase::AppendInfoBlock(text, entity, CDxccDatabase::Variant::island);
    return IotaOutcome::Done;
}

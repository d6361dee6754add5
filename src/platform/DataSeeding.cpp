#include "DataSeeding.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <optional>

#include "OwnFile.h"
#include "RegularFile.h"

namespace platform {

namespace {

// Nothing larger is read by the program as data, so nothing larger can be a seeded copy:
// a larger file in the user's folder is the user's own and is never read here.
constexpr qint64 kMaxSeededBytes = kDataFileCap;
constexpr qint64 kMaxRecordBytes = kListFileCap;

// What a name in the user's folder is, without following a link or opening anything.
enum class Entry { Missing, Regular, Link, Other };

Entry EntryAt(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Entry::Missing : Entry::Other;
    if (S_ISLNK(info.st_mode)) return Entry::Link;
    return S_ISREG(info.st_mode) ? Entry::Regular : Entry::Other;
}

// The whole of a regular file of at most `cap` bytes; nullopt for anything else. Opened
// without waiting and checked on the open descriptor: a FIFO, a device or a huge file in the
// user's folder must not keep the program from ever reaching its window.
std::optional<QByteArray> ReadCapped(const QString& path, qint64 cap) {
    RegularFile file;
    if (file.OpenQuietly(path) != FileStatus::Ok || file.Size() > cap) return std::nullopt;
    QByteArray bytes;
    char piece[64 * 1024];
    for (qint64 n; (n = file.Read(piece, sizeof piece)) != 0;) {
        if (n < 0 || bytes.size() + n > cap) return std::nullopt;
        bytes.append(piece, static_cast<qsizetype>(n));
    }
    return bytes;
}

QByteArray HashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray HashOfFile(const QString& path) {
    const std::optional<QByteArray> bytes = ReadCapped(path, kMaxSeededBytes);
    return bytes ? HashOf(*bytes) : QByteArray();
}

// "hash  name" lines, as sha256sum writes them; anything else is skipped.
QMap<QString, QByteArray> ReadRecord(const QString& path) {
    QMap<QString, QByteArray> record;
    const std::optional<QByteArray> bytes = ReadCapped(path, kMaxRecordBytes);
    if (!bytes) return record;
    for (QByteArray line : bytes->split('\n')) {
        line = line.trimmed();
        int gap = line.indexOf("  ");
        if (gap != 64) continue;
        QString name = QString::fromUtf8(line.mid(gap + 2));
        if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
        record.insert(name, line.left(gap));
    }
    return record;
}

// The record is the program's alone: whatever is in its place (a link, a FIFO) is replaced,
// never written through.
bool WriteRecord(const QString& path, const QMap<QString, QByteArray>& record) {
    QByteArray content;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        content += it.value() + "  " + it.key().toUtf8() + '\n';
    return WriteOwnFile(path, content, InPlace::Replace);
}

// Whole or not at all (a half-copied DXCC.dat would look like the user's own edit), and only
// as a regular file of the folder: a link put there by the user stays as it is.
bool CopyWhole(const QByteArray& content, const QString& to) {
    return WriteOwnFile(to, content, InPlace::Refuse);
}

}  // namespace

SeedOutcome SeedDataFolder(const QString& shipped, const QString& folder, const QString& record) {
    SeedOutcome outcome;
    QDir().mkpath(folder);
    QMap<QString, QByteArray> seeded = ReadRecord(record);
    const QMap<QString, QByteArray> before = seeded;
    for (const QFileInfo& source : QDir(shipped).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = source.fileName();
        const QString target = folder + QLatin1Char('/') + name;
        const std::optional<QByteArray> content = ReadCapped(source.filePath(), kMaxSeededBytes);
        if (!content) continue;
        const QByteArray shippedHash = HashOf(*content);
        auto copy = [&](QStringList& done) {
            if (CopyWhole(*content, target)) {
                seeded[name] = shippedHash;
                done << name;
            } else {
                outcome.failed << name;
            }
        };
        switch (EntryAt(target)) {
            case Entry::Missing:
                copy(outcome.copied);
                break;
            case Entry::Regular: {
                const QByteArray current = HashOfFile(target);
                if (current == shippedHash)
                    seeded[name] = shippedHash;
                else if (!current.isEmpty() && seeded.value(name) == current)
                    copy(outcome.replaced);
                else
                    outcome.kept << name;
                break;
            }
            case Entry::Link: {
                // The user's link stays. The user hears of it only where seeding would have
                // written: where it points to nothing, or to a copy that newer data replaces.
                const bool dangling = !QFileInfo::exists(target);
                const QByteArray current = dangling ? QByteArray() : HashOfFile(target);
                if (dangling ||
                    (!current.isEmpty() && current != shippedHash && seeded.value(name) == current))
                    ReportFileProblem(LinkLeftAloneText(target));
                outcome.kept << name;
                break;
            }
            case Entry::Other:
                // A FIFO, device or folder: its readers say so when they meet it.
                outcome.kept << name;
                break;
        }
    }
    if (seeded != before && !WriteRecord(record, seeded))
        outcome.failed << QFileInfo(record).fileName();
    return outcome;
}

}  // namespace platform

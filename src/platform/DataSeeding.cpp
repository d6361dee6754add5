#include "DataSeeding.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace platform {

namespace {

// The shipped files are a few megabytes at most; anything far larger is not ours to copy.
constexpr qint64 kMaxShippedBytes = 64LL * 1024 * 1024;

QByteArray HashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

// "hash  name" lines, as sha256sum writes them; anything else is skipped.
QMap<QString, QByteArray> ReadRecord(const QString& path) {
    QMap<QString, QByteArray> record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return record;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(4096).trimmed();
        int gap = line.indexOf("  ");
        if (gap != 64) continue;
        QString name = QString::fromUtf8(line.mid(gap + 2));
        if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
        record.insert(name, line.left(gap));
    }
    return record;
}

bool WriteRecord(const QString& path, const QMap<QString, QByteArray>& record) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        file.write(it.value() + "  " + it.key().toUtf8() + '\n');
    return file.commit();
}

// Whole or not at all: a half-copied DXCC.dat would look like the user's own edit.
bool CopyWhole(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxShippedBytes) return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(in.readAll());
    return out.commit();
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
        const QByteArray shippedHash = HashOf(source.filePath());
        if (shippedHash.isEmpty()) continue;
        if (!QFileInfo::exists(target)) {
            if (CopyWhole(source.filePath(), target)) {
                seeded[name] = shippedHash;
                outcome.copied << name;
            } else {
                outcome.failed << name;
            }
            continue;
        }
        const QByteArray current = HashOf(target);
        if (current == shippedHash) {
            seeded[name] = shippedHash;
        } else if (seeded.contains(name) && seeded.value(name) == current) {
            if (CopyWhole(source.filePath(), target)) {
                seeded[name] = shippedHash;
                outcome.replaced << name;
            } else {
                outcome.failed << name;
            }
        } else {
            outcome.kept << name;
        }
    }
    if (seeded != before && !WriteRecord(record, seeded)) outcome.failed << QFileInfo(record).fileName();
    return outcome;
}

}  // namespace platform

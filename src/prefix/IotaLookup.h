// The IOTA lookup: finds an island group in IOTA.dat and describes its main prefix's entity.
#pragma once

#include <QString>

class CDxccDatabase;

enum class IotaOutcome {
    Done,         // the text got what the file says (possibly nothing)
    FileMissing,  // IOTA.dat does not exist; the caller tells the user
};

// "EU005" for "EU-005"; empty when the reference has no continent code or no number.
QString IotaKey(const QString& reference);

// Appends the island lines and the entity lines of the reference to the text. The file is
// read from the start in pieces of at most 99 bytes every time; nothing is cached.
IotaOutcome LookupIota(const QString& reference, const QString& iotaPath,
                       const CDxccDatabase& database, QString& text);

inline const QString kIotaFileMissingText = QStringLiteral("File IOTA.DAT is not found!");

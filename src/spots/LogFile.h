// The saved text files of the cluster: the log, the spots and the announcements, each with
// its suggested name and footer line, written safely over an old file, and read back.
#pragma once

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>

#include "DxSpot.h"

namespace log_file {

enum class Kind { Log, Spots, Announcements };

// The suggested file name (with ".txt") and the footer line for a save at `when` (local time).
QString SuggestedName(Kind kind, std::time_t when);
QByteArray Footer(Kind kind, std::time_t when);

// One line per entry, each followed by CR LF.
QByteArray SpotsContent(const SpotList& spots);
QByteArray AnnouncementsContent(const AnnouncementList& announcements);

// Writes content and footer through a temporary file that replaces the old one only when
// everything was written. On failure the old file is untouched and `error` says why.
bool Write(const QString& path, const QByteArray& content, const QByteArray& footer,
           QString* error);

// The file's bytes up to the first NUL; nullopt when it cannot be read.
std::optional<QByteArray> Read(const QString& path);

inline const QString kFilter = QStringLiteral("Text files (*.txt)|*.txt");
inline const QString kNothingToSave = QStringLiteral("Sorry, nothing to save...");

}  // namespace log_file

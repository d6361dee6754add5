// The saved text files of the cluster: the log, the spots and the announcements, each with
// its suggested name and footer line, written safely over an old file, and read back.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>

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
// everything was written. On failure the old file is untouched and `error` says why. A
// symbolic link is followed (the file it names gets the text); a target that is not a
// regular file (a FIFO, a device, a folder) is refused.
bool Write(const QString& path, const QByteArray& content, const QByteArray& footer,
           QString* error);

// Hands the file's bytes up to the first NUL to `feed` in pieces of at most kReplayPiece
// bytes, so that a log of any size is replayed in bounded memory; `feed` returns false to
// stop. False when the file cannot be read; one that is not a regular file is refused (and
// the user told) before anything is read from it. With `from`, the bytes from there on: the
// pieces still end at multiples of kReplayPiece, where they end in a replay from the start.
bool Replay(const QString& path, const std::function<bool(std::string_view)>& feed,
            std::uint64_t from = 0);
inline constexpr std::size_t kReplayPiece = 64 * 1024;

// The file's bytes up to the first NUL, read as Replay does; nullopt when it cannot be read.
std::optional<QByteArray> Read(const QString& path);

inline const QString kFilter = QStringLiteral("Text files (*.txt)|*.txt");
inline const QString kNothingToSave = QStringLiteral("Sorry, nothing to save...");
inline const QString kNotRegularFile = QStringLiteral("It is not a regular file.");

}  // namespace log_file

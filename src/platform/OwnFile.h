// Writing the files the program keeps in its own folders (url/, archive/, the seeding record):
// never through a symbolic link and never into a FIFO, device or folder in their place, so
// that a link left there cannot make the program overwrite, create or replace another file.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>

namespace platform {

// What a write does when the name is a symbolic link or not a regular file.
enum class InPlace {
    Refuse,   // leaves it as it is: the user's files (url/*), which the user may have linked
    Replace,  // puts a regular file in its place: files only the program reads and writes
};

// Writes `bytes` as the whole new content of `path`: into a new file in the same folder that
// is then renamed over the name, so that the old content stays whole until the new one is
// complete and a rename replaces a link rather than what it points to. An existing file keeps
// its permissions; a new one gets `newMode` less the umask. On failure `error` says why.
bool WriteOwnFile(const QString& path, const QByteArray& bytes, InPlace inPlace,
                  QString* error = nullptr, mode_t newMode = 0666);

// Opens `path` for writing from its start, for content that arrives in pieces (a download).
// Whatever is in the file's place that is not a regular file with this one name (a link,
// FIFO, device or socket, or a second name of another file) is removed first, so nothing is
// ever written through it. Returns the descriptor, or -1 with `error` set.
int OpenOwnFileForWriting(const QString& path, QString* error = nullptr);

inline const QString kSymbolicLinkText = QStringLiteral("It is a symbolic link.");

// What the user is told about a link in place of one of the program's files that the program
// would have written and did not.
QString LinkLeftAloneText(const QString& path);

}  // namespace platform

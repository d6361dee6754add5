// Reading the program's data and text files safely: only regular files (a FIFO or a device
// given as a data file would block the program or never end), and the small ones only up to
// a size cap, so that a huge or sparse file cannot take all memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace platform {

enum class FileStatus {
    Ok,
    Missing,     // nothing at the path (or a symbolic link to nothing)
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // larger than the cap
    Unreadable,  // exists but cannot be opened or read
};

// The caps of the files the program reads whole.
inline constexpr qint64 kListFileCap = 1024 * 1024;       // clusters.txt, bogus.txt, ...
inline constexpr qint64 kDataFileCap = 16 * 1024 * 1024;  // DXCC.dat, IOTA.dat

struct FileBytes {
    FileStatus status = FileStatus::Missing;
    QByteArray bytes;  // the whole file when status is Ok
    explicit operator bool() const { return status == FileStatus::Ok; }
};

// Reads a regular file of at most `cap` bytes whole. A file that is there but not regular or
// larger than the cap is not read, and the user is told why (see ReportFileProblem); a missing
// or unreadable file is left to the caller, as before.
FileBytes ReadSmallFile(const QString& path, qint64 cap);

// A regular file opened for reading in pieces (the replay of a saved log).
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Never waits: a FIFO or device is refused before anything is read from it. A refused
    // file is reported to the user as ReadSmallFile does.
    FileStatus Open(const QString& path);
    // As Open, without telling the user: for callers that decide themselves what a file
    // they cannot use means.
    FileStatus OpenQuietly(const QString& path);
    // Up to `capacity` bytes; 0 at the end, -1 on an error.
    qint64 Read(char* destination, qint64 capacity);
    qint64 Size() const { return size_; }
    // The next Read starts `offset` bytes into the file.
    bool Seek(qint64 offset);

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// The text the user sees for a file that was not read; empty for Ok, Missing and Unreadable.
QString FileProblemText(const QString& path, FileStatus status, qint64 cap = 0);

// Tells the user about a file that was not read: a message box once the current event has
// been handled (a reader may run inside stream processing or while a page is being built,
// where a nested event loop does harm), the same text only once while it is shown; on
// standard error when the program runs without windows.
void ReportFileProblem(const QString& text);
// As ReportFileProblem, but each text only the first time in the program's run: for a file
// read again and again (at every login, at every use of the settings), where the user has
// heard of the problem once.
void ReportFileProblemOnce(const QString& text);

}  // namespace platform

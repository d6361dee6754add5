/*
 * Reads files that must be regular. OpenRegular opens a path without waiting, checks its type on
 * the open descriptor and returns the descriptor and size; ReadSmallFile and RegularFile both
 * build on it. ReadSmallFile reads a whole file up to a cap into memory, while RegularFile keeps
 * the descriptor for piecewise reads and seeks. Problems become messages through
 * ReportFileProblem, which queues a message box on the application's event loop, shows each text
 * at most once while that box is open, and writes to standard error when there is no GUI
 * application.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "MessageBox.h"

namespace platform {

namespace {

// O_NONBLOCK keeps open() of a FIFO without a writer from waiting; the type is checked on
// the open descriptor, so nothing can be swapped in between a check and the open.
FileStatus OpenRegular(const QString& path, int& fd, qint64& size) {
    fd = -1;
    size = 0;
    // An empty path counts as missing, and no open is tried.
    if (path.isEmpty()) return FileStatus::Missing;
    const QByteArray name = QFile::encodeName(path);
    int opened = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // ENOTDIR means a part of the path is not a folder, which is treated like the file not being
    // there.
    if (opened < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
    struct stat info {};
    if (::fstat(opened, &info) != 0) {
        ::close(opened);
        return FileStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(opened);
        return FileStatus::NotRegular;
    }
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    fd = opened;
    size = info.st_size;
    return FileStatus::Ok;
}

qint64 ReadSome(int fd, char* destination, qint64 capacity) {
    for (;;) {
        ssize_t n = ::read(fd, destination, static_cast<std::size_t>(capacity));
        // A read cut off by a signal is tried again. Any other error returns -1 to the caller.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

void Report(const QString& path, FileStatus status, qint64 cap) {
    const QString text = FileProblemText(path, status, cap);
    if (!text.isEmpty()) ReportFileProblem(text);
}

}  // namespace

QString FileProblemText(const QString& path, FileStatus status, qint64 cap) {
    const QString name = QDir::toNativeSeparators(path);
    switch (status) {
        case FileStatus::NotRegular:
            // Lines are split by \r\n. The standard-error fallback in ReportFileProblem turns each
            // \r\n into a space.
            return QStringLiteral("%1 is not a regular file.\r\nOrvale has not read it.").arg(name);
        case FileStatus::TooLarge:
            return QStringLiteral("%1 is larger than %2 KB.\r\nOrvale has not read it.")
                .arg(name)
                .arg(cap / 1024);
        // Ok, Missing and Unreadable give no text, so Report shows nothing for them.
        default:
            return QString();
    }
}

void ReportFileProblem(const QString& text) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication, for example in command-line use or tests, the text goes to standard
    // error as one line.
    if (!application) {
        std::fprintf(stderr, "Orvale: %s\n", qPrintable(QString(text).replace("\r\n", " ")));
        return;
    }
    // The texts asked for and not yet closed: a reader called again meanwhile (each query,
    // each time a dialog opens) adds no second box. Readers may run on any thread.
    static std::mutex lock;
    static QSet<QString> pending;
    {
        std::lock_guard guard(lock);
        if (pending.contains(text)) return;
        pending.insert(text);
    }
    // Shown later from the event loop, not here, because the caller may be another thread. The
    // text leaves pending only when the box closes, so the same problem can be shown again after
    // that.
    QTimer::singleShot(0, application, [text] {
        ShowMessageBox(nullptr, text, BoxIcon::Exclamation);
        std::lock_guard guard(lock);
        pending.remove(text);
    });
}

void ReportFileProblemOnce(const QString& text) {
    static std::mutex lock;
    // Unlike pending, this set is never emptied, so each text is reported at most once per run.
    static QSet<QString> reported;
    {
        std::lock_guard guard(lock);
        if (reported.contains(text)) return;
        reported.insert(text);
    }
    ReportFileProblem(text);
}

FileBytes ReadSmallFile(const QString& path, qint64 cap) {
    FileBytes result;
    int fd = -1;
    qint64 size = 0;
    result.status = OpenRegular(path, fd, size);
    if (result.status == FileStatus::Ok && size > cap) result.status = FileStatus::TooLarge;
    if (result.status == FileStatus::Ok) {
        // The size may change while we read: never past the cap, whatever stat said.
        result.bytes.resize(static_cast<qsizetype>(std::min(size, cap) + 1));
        qint64 got = 0;
        for (;;) {
            if (got == result.bytes.size()) {
                // A full buffer of cap+1 bytes proves the file holds more than the cap, so reading
                // stops.
                if (got > cap) break;
                result.bytes.resize(static_cast<qsizetype>(std::min(got * 2, cap + 1)));
            }
            qint64 n = ReadSome(fd, result.bytes.data() + got, result.bytes.size() - got);
            if (n < 0) {
                result.status = FileStatus::Unreadable;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        // A file that grew past the cap during the read is refused just like one that was too
        // large at the start.
        if (result.status == FileStatus::Ok && got > cap) result.status = FileStatus::TooLarge;
        result.bytes.truncate(static_cast<qsizetype>(got));
    }
    if (fd >= 0) ::close(fd);
    // On any failure the caller gets no partial bytes.
    if (result.status != FileStatus::Ok) result.bytes.clear();
    Report(path, result.status, cap);
    return result;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileStatus RegularFile::Open(const QString& path) {
    if (fd_ >= 0) ::close(fd_);
    FileStatus status = OpenRegular(path, fd_, size_);
    // Cap 0 is passed because this path never yields TooLarge; only NotRegular produces a message.
    Report(path, status, 0);
    return status;
}

FileStatus RegularFile::OpenQuietly(const QString& path) {
    if (fd_ >= 0) ::close(fd_);
    return OpenRegular(path, fd_, size_);
}

qint64 RegularFile::Read(char* destination, qint64 capacity) {
    // With no descriptor the result is -1, as for a failed read. A capacity below 1 reads nothing
    // and returns 0.
    if (fd_ < 0 || capacity < 1) return fd_ < 0 ? -1 : 0;
    return ReadSome(fd_, destination, capacity);
}

bool RegularFile::Seek(qint64 offset) {
    // True only when lseek lands exactly at the offset asked for.
    return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
}

}  // namespace platform

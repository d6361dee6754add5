#include "OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

const QString kNotRegularText = QStringLiteral("It is not a regular file.");

QString ErrorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The process's umask without changing it (umask() would change it for a moment, and a file
// another thread creates in that moment would get the wrong permissions).
mode_t CurrentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(256); !line.isEmpty(); line = status.readLine(256))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return static_cast<mode_t>(mask & 0777);
            }
    }
    return 022;
}

bool WriteAll(int fd, const QByteArray& bytes, int& code) {
    const char* data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteOwnFile(const QString& path, const QByteArray& bytes, InPlace inPlace, QString* error,
                  mode_t newMode) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return fail(ErrorText(ENOENT));
    mode_t mode = newMode & ~CurrentUmask() & 07777;
    struct stat existing {};
    if (::lstat(name.constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            if (inPlace == InPlace::Refuse) return fail(kSymbolicLinkText);
        } else if (!S_ISREG(existing.st_mode)) {
            // A folder cannot be renamed over; the rest only where the caller allows.
            if (inPlace == InPlace::Refuse || S_ISDIR(existing.st_mode))
                return fail(kNotRegularText);
        } else {
            mode = existing.st_mode & 07777;
        }
    } else if (errno != ENOENT) {
        return fail(ErrorText(errno));
    }
    // mkstemp creates its file anew (O_EXCL): a link made under the temporary name in the
    // meantime makes it fail rather than write through the link.
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray temporary = name.left(slash + 1) + '.' + name.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(ErrorText(errno));
    int code = 0;
    if (::fchmod(fd, mode) != 0) code = errno;
    // Every byte checked: a full disk must fail the write, not leave a cut file in place.
    if (code == 0) WriteAll(fd, bytes, code);
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.constData(), name.constData()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return fail(ErrorText(code));
    }
    return true;
}

int OpenOwnFileForWriting(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return -1;
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return fail(ErrorText(ENOENT));
    // Only the name goes: opening a device to find out what it is may already do something.
    struct stat existing {};
    if (::lstat(name.constData(), &existing) == 0 &&
        (!S_ISREG(existing.st_mode) || existing.st_nlink > 1)) {
        if (S_ISDIR(existing.st_mode)) return fail(kNotRegularText);
        if (::unlink(name.constData()) != 0 && errno != ENOENT) return fail(ErrorText(errno));
    }
    const int fd =
        ::open(name.constData(),
               O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return fail(errno == ELOOP ? kSymbolicLinkText : ErrorText(errno));
    // Something put in the name's place since it was looked at is refused, not written.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
        ::close(fd);
        return fail(kNotRegularText);
    }
    if (::ftruncate(fd, 0) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(ErrorText(code));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString LinkLeftAloneText(const QString& path) {
    return QStringLiteral(
               "%1 is a symbolic link.\r\nOrvale does not write through it and has "
               "left it as it is.")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace platform

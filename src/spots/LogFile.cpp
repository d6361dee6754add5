#include "LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <QFileInfo>

#include "platform/Text.h"

namespace log_file {

namespace {
const char kStamp[] = "%H-%M %B-%d %Y";
}

QString SuggestedName(Kind kind, std::time_t when) {
    QString stamp = platform::FormatLocalTime(kStamp, when);
    switch (kind) {
        case Kind::Log: return stamp + QStringLiteral(".txt");
        case Kind::Spots: return QStringLiteral("DXSpots-") + stamp + QStringLiteral(".txt");
        case Kind::Announcements:
            return QStringLiteral("Announcements-") + stamp + QStringLiteral(".txt");
    }
    return stamp + QStringLiteral(".txt");
}

QByteArray Footer(Kind kind, std::time_t when) {
    QString stamp = platform::FormatLocalTime(kStamp, when);
    QString label;
    switch (kind) {
        case Kind::Log: label = QStringLiteral("Log saved: "); break;
        case Kind::Spots: label = QStringLiteral("DX Spots saved: "); break;
        case Kind::Announcements: label = QStringLiteral("Announcements saved: "); break;
    }
    return platform::ToLatin1(label + stamp) + "\r\n";
}

QByteArray SpotsContent(const SpotList& spots) {
    QByteArray out;
    for (const DxSpot& s : spots) {
        out.append(s.line.data(), static_cast<qsizetype>(s.line.size()));
        out.append("\r\n");
    }
    return out;
}

QByteArray AnnouncementsContent(const AnnouncementList& announcements) {
    QByteArray out;
    for (const std::string& a : announcements) {
        out.append(a.data(), static_cast<qsizetype>(a.size()));
        out.append("\r\n");
    }
    return out;
}

// Every write is checked to the last byte: a short write (a full disk, a size limit) must
// fail the save rather than leave a cut file in place of the old one.
bool Write(const QString& path, const QByteArray& content, const QByteArray& footer,
           QString* error) {
    auto fail = [&](int code) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(errno);
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(target.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    int code = 0;
    for (const QByteArray* part : {&content, &footer}) {
        const char* data = part->constData();
        std::size_t left = static_cast<std::size_t>(part->size());
        while (left > 0 && code == 0) {
            ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) code = n < 0 ? errno : ENOSPC;
            else {
                data += n;
                left -= static_cast<std::size_t>(n);
            }
        }
    }
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return fail(code);
    }
    return true;
}

std::optional<QByteArray> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (qsizetype nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);
    return bytes;
}

}  // namespace log_file

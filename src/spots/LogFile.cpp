#include "LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace log_file {

namespace {
const char kStamp[] = "%H-%M %B-%d %Y";
}

QString SuggestedName(Kind kind, std::time_t when) {
    QString stamp = platform::FormatLocalTime(kStamp, when);
    switch (kind) {
        case Kind::Log:
            return stamp + QStringLiteral(".txt");
        case Kind::Spots:
            return QStringLiteral("DXSpots-") + stamp + QStringLiteral(".txt");
        case Kind::Announcements:
            return QStringLiteral("Announcements-") + stamp + QStringLiteral(".txt");
    }
    return stamp + QStringLiteral(".txt");
}

QByteArray Footer(Kind kind, std::time_t when) {
    QString stamp = platform::FormatLocalTime(kStamp, when);
    QString label;
    switch (kind) {
        case Kind::Log:
            label = QStringLiteral("Log saved: ");
            break;
        case Kind::Spots:
            label = QStringLiteral("DX Spots saved: ");
            break;
        case Kind::Announcements:
            label = QStringLiteral("Announcements saved: ");
            break;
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

namespace {

// The file a save really replaces: symbolic links are followed to the file they name (which
// need not exist yet), so that the link stays and its file gets the new text. Empty with
// `code` set when the chain does not end (a loop).
QByteArray FollowLinks(QByteArray path, int& code) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        QByteArray link(static_cast<qsizetype>(PATH_MAX), '\0');
        ssize_t n = ::readlink(path.constData(), link.data(), static_cast<std::size_t>(PATH_MAX));
        if (n < 0) {
            code = errno;
            return {};
        }
        link.truncate(n);
        if (!link.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            link.prepend(slash < 0 ? QByteArray() : path.left(slash + 1));
        }
        path = link;
    }
    code = ELOOP;
    return {};
}

}  // namespace

// Every write is checked to the last byte: a short write (a full disk, a size limit) must
// fail the save rather than leave a cut file in place of the old one. The new text goes to a
// temporary file beside the target that is renamed over it; a rename would put a regular
// file in place of a FIFO, a device or a link, so links are followed and the rest refused.
bool Write(const QString& path, const QByteArray& content, const QByteArray& footer,
           QString* error) {
    auto fail = [&](int code) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    int linkError = 0;
    QByteArray target = FollowLinks(QFile::encodeName(path), linkError);
    if (target.isEmpty()) return fail(linkError ? linkError : ENOENT);
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (error) *error = kNotRegularFile;
        return false;
    }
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
            if (n <= 0)
                code = n < 0 ? errno : ENOSPC;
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

bool Replay(const QString& path, const std::function<bool(std::string_view)>& feed,
            std::uint64_t from) {
    platform::RegularFile file;
    if (file.Open(path) != platform::FileStatus::Ok) return false;
    if (from > 0 && !file.Seek(static_cast<qint64>(from))) return false;
    std::vector<char> piece(kReplayPiece);
    // Where the pieces end decides how a line cut between two of them is read (a prompt
    // waits for no line end), so every replay of the file cuts it at the same places.
    std::size_t want = kReplayPiece - static_cast<std::size_t>(from % kReplayPiece);
    for (;;) {
        std::size_t got = 0;
        while (got < want) {
            const qint64 n = file.Read(piece.data() + got, static_cast<qint64>(want - got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == 0) break;
        std::string_view text(piece.data(), got);
        // The text ends at the first NUL byte.
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        if (!text.empty() && !feed(text)) break;
        if (nul != std::string_view::npos || got < want) break;
        want = kReplayPiece;
    }
    return true;
}

std::optional<QByteArray> Read(const QString& path) {
    QByteArray bytes;
    if (!Replay(path, [&](std::string_view text) {
            bytes.append(text.data(), static_cast<qsizetype>(text.size()));
            return true;
        }))
        return std::nullopt;
    return bytes;
}

}  // namespace log_file

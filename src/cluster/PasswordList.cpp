#include "PasswordList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "ClusterList.h"
#include "platform/OwnFile.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

namespace password_list {

namespace {

// Passwords are nobody else's business: an existing file that others may read is closed
// to them whenever the program reads or writes it.
void Tighten(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 07777) != 0600)
        ::chmod(name.constData(), 0600);
}

// The login goes on without the password stored; the user is told why it was not.
void ReportNotSaved(const QString& path, const QString& error) {
    platform::ReportFileProblem(QStringLiteral("The file %1 could not be saved.\r\n%2")
                                    .arg(QDir::toNativeSeparators(path), error));
}

std::optional<std::vector<QString>> ReadLines(const QString& path) {
    Tighten(path);
    // A FIFO or a device in its place must neither hang the login nor fill memory.
    platform::FileBytes file = platform::ReadSmallFile(path, platform::kListFileCap);
    if (!file) return std::nullopt;
    return cluster_list::SplitLines(file.bytes);
}

QString WithoutCr(QString line) {
    while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line;
}

QByteArray Content(const std::vector<QString>& lines) {
    QByteArray out;
    for (const QString& line : lines) out += platform::ToLatin1(WithoutCr(line)) + "\r\n";
    return out;
}

// Never through a link: the file is replaced as a whole, owner-only from its first byte.
bool Rewrite(const QString& path, const std::vector<QString>& lines) {
    Tighten(path);
    QString error;
    const bool ok =
        platform::WriteOwnFile(path, Content(lines), platform::InPlace::Refuse, &error, 0600);
    if (!ok) ReportNotSaved(path, error);
    Tighten(path);
    return ok;
}

}  // namespace

QString EntryName(const QString& line, const QStringList& knownNames) {
    if (line.startsWith(QLatin1Char('#'))) return QString();
    const qsizetype first = line.indexOf(QLatin1Char(':'));
    if (first < 0) return QString();
    QString best;
    for (qsizetype colon = first; colon >= 0; colon = line.indexOf(QLatin1Char(':'), colon + 1)) {
        const QString name = line.left(colon).trimmed();
        if (knownNames.contains(name) && name.size() > best.size()) best = name;
    }
    return best.isEmpty() ? line.left(first).trimmed() : best;
}

std::optional<QString> Lookup(const QString& path, const QString& clusterName,
                              const QStringList& knownNames) {
    auto lines = ReadLines(path);
    if (!lines) return std::nullopt;
    const QStringList names = knownNames + QStringList{clusterName};
    for (const QString& raw : *lines) {
        const QString line = WithoutCr(raw);
        if (EntryName(line, names) != clusterName) continue;
        // The password follows the colon that ends the name.
        qsizetype colon = line.indexOf(QLatin1Char(':'));
        while (colon >= 0 && line.left(colon).trimmed() != clusterName)
            colon = line.indexOf(QLatin1Char(':'), colon + 1);
        QString password = line.mid(colon + 1).trimmed();
        if (!password.isEmpty()) return password;
    }
    return std::nullopt;
}

bool Append(const QString& path, const QString& clusterName, const QString& password) {
    Tighten(path);
    QByteArray name = QFile::encodeName(path);
    // Opened without waiting and used only when it is a regular file: a FIFO named pwl.txt
    // would otherwise block the program until someone reads it. A link in its place is the
    // user's and is not written through.
    int fd = ::open(name.constData(),
                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == ELOOP) ReportNotSaved(path, platform::kSymbolicLinkText);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    QByteArray line = platform::ToLatin1(clusterName + QLatin1Char(':') + password) + "\r\n";
    bool ok = ::write(fd, line.constData(), static_cast<std::size_t>(line.size())) == line.size();
    return ::close(fd) == 0 && ok;
}

bool Store(const QString& path, const QString& clusterName, const QString& password,
           const QStringList& knownNames) {
    auto lines = ReadLines(path);
    if (!lines) return Append(path, clusterName, password);
    const QStringList names = knownNames + QStringList{clusterName};
    std::vector<QString> out;
    bool stored = false;
    for (const QString& line : *lines) {
        if (EntryName(WithoutCr(line), names) != clusterName) {
            out.push_back(line);
        } else if (!stored) {
            out.push_back(clusterName + QLatin1Char(':') + password);
            stored = true;
        }
    }
    if (!stored) return Append(path, clusterName, password);
    return Rewrite(path, out);
}

bool Forget(const QString& path, const QStringList& clusterNames, const QStringList& knownNames) {
    auto lines = ReadLines(path);
    if (!lines) return true;
    const QStringList names = knownNames + clusterNames;
    std::vector<QString> out;
    for (const QString& line : *lines)
        if (!clusterNames.contains(EntryName(WithoutCr(line), names))) out.push_back(line);
    if (out.size() == lines->size()) return true;
    return Rewrite(path, out);
}

QStringList Names(const QString& path, const QStringList& knownNames) {
    QStringList result;
    auto lines = ReadLines(path);
    if (!lines) return result;
    for (const QString& line : *lines) {
        const QString name = EntryName(WithoutCr(line), knownNames);
        if (!name.isEmpty() && !result.contains(name)) result << name;
    }
    return result;
}

}  // namespace password_list

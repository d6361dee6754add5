#include "PasswordList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "ClusterList.h"
#include "platform/Text.h"

namespace password_list {

std::optional<QString> Lookup(const QString& path, const QString& clusterName) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QString& raw : cluster_list::SplitLines(f.readAll())) {
        if (raw.startsWith(QLatin1Char('#'))) continue;
        qsizetype colon = raw.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        if (raw.left(colon).trimmed() != clusterName) continue;
        QString password = raw.mid(colon + 1).trimmed();
        if (!password.isEmpty()) return password;
    }
    return std::nullopt;
}

bool Append(const QString& path, const QString& clusterName, const QString& password) {
    QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    QByteArray line = platform::ToLatin1(clusterName + QLatin1Char(':') + password) + "\r\n";
    bool ok = ::write(fd, line.constData(), static_cast<std::size_t>(line.size())) == line.size();
    return ::close(fd) == 0 && ok;
}

}  // namespace password_list

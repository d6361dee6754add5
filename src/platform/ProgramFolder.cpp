#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString& Override() {
    static QString folder;
    return folder;
}

QString DataHome() {
    QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

void SeedFrom(const QString& source, const QString& target) {
    QDir().mkpath(target);
    for (const QFileInfo& f : QDir(source).entryInfoList(QDir::Files)) {
        QString to = target + QLatin1Char('/') + f.fileName();
        if (!QFileInfo::exists(to)) QFile::copy(f.filePath(), to);
    }
}

QString Compute() {
    QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QDir::currentPath();
    QFileInfo url(appDir + QStringLiteral("/url"));
    if (url.isDir() && QFileInfo(appDir).isWritable()) return appDir;
    QString home = DataHome() + QStringLiteral("/Orvale");
    QString installed = QDir::cleanPath(appDir + QStringLiteral("/../share/orvale/url"));
    if (QFileInfo(installed).isDir()) SeedFrom(installed, home + QStringLiteral("/url"));
    else QDir().mkpath(home + QStringLiteral("/url"));
    return home;
}

}  // namespace

QString ProgramFolder() {
    if (Override().isEmpty()) Override() = Compute();
    return Override();
}

void SetProgramFolder(const QString& folder) { Override() = QDir(folder).absolutePath(); }

QString UrlFile(const QString& name) { return ProgramFolder() + QStringLiteral("/url/") + name; }

QString ArchiveFolder() { return ProgramFolder() + QStringLiteral("/archive"); }

}  // namespace platform

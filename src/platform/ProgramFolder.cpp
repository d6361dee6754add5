/*
 * Works out the program's data folder once and keeps it: a folder given to SetProgramFolder wins,
 * otherwise the first ProgramFolder call computes one, and the url, archive and library paths are
 * all built from that kept value. The installed data and library folders are found from the
 * program file's own folder, or from the current folder when there is no application object.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "DataSeeding.h"
#include "InstallLayout.h"

namespace platform {

namespace {

// Holds the folder whether it was set or computed; empty means neither yet, so Compute runs only
// while it is still empty.
QString& Override() {
    static QString folder;
    return folder;
}

QString DataHome() {
    QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString ProgramFileFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

QString FromProgramFileFolder(const char* relative) {
    QString path = QString::fromUtf8(relative);
    // An absolute path is only cleaned. A relative one is taken from the program file's folder:
    // ../share resolved from /usr/bin gives /usr/share.
    if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path);
    return QDir::cleanPath(ProgramFileFolder() + QLatin1Char('/') + path);
}

QString Compute() {
    QString appDir = ProgramFileFolder();
    QFileInfo url(appDir + QStringLiteral("/url"));
    // A url/ beside the program file, in a folder the user can write, makes that folder a
    // self-contained copy that keeps its data there.
    if (url.isDir() && QFileInfo(appDir).isWritable()) return appDir;
    QString home = DataHome() + QStringLiteral("/Orvale");
    QString installed = InstalledDataFolder() + QStringLiteral("/url");
    // Every start, not only the first: an updated package brings newer data, which replaces
    // the copies the user never touched.
    if (QFileInfo(installed).isDir())
        SeedDataFolder(installed, home + QStringLiteral("/url"), home + QStringLiteral("/.seeded"));
    else
        QDir().mkpath(home + QStringLiteral("/url"));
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

QString InstalledDataFolder() { return FromProgramFileFolder(ORVALE_INSTALLED_DATA_FOLDER); }

QStringList LibraryFolders() {
    QStringList folders{ProgramFolder(), ProgramFileFolder(),
                        FromProgramFileFolder(ORVALE_INSTALLED_LIBRARY_FOLDER)};
    // removeDuplicates keeps the first occurrence. When the program folder is the program file's
    // folder, it is tried once, in first place.
    folders.removeDuplicates();
    return folders;
}

}  // namespace platform

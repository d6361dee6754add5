#include "Registry.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <mutex>

#include "RegularFile.h"

namespace platform {

namespace {

std::recursive_mutex& SettingsLock() {
    static std::recursive_mutex lock;
    return lock;
}

QString ConfigHome() {
    QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

// The file may hold a proxy password: keep it owner-only from the first byte on.
bool PrepareFile(const QString& path) {
    QFileInfo info(path);
    QDir dir = info.dir();
    if (!dir.exists()) {
        if (!QDir().mkpath(dir.path())) return false;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!info.exists()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.close();
    }
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QSettings OpenSettings() { return QSettings(SettingsFilePath(), QSettings::IniFormat); }

// A few kilobytes in use; far more is not a settings file of ours.
constexpr qint64 kSettingsFileCap = kDataFileCap;

// QSettings reads and replaces the file by its name and follows a link to it (as dotfile
// managers keep settings, and that stays so). What stands there but is not a regular file
// within the cap is left alone, settings neither read nor saved: a FIFO would hang the program
// before its window, /dev/zero fill its memory, and a save would put a file in a device's
// place. The user hears of it once.
bool SettingsFileUsable() {
    const QString path = SettingsFilePath();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
    FileStatus status = FileStatus::Ok;
    if (!S_ISREG(info.st_mode))
        status = FileStatus::NotRegular;
    else if (info.st_size > kSettingsFileCap)
        status = FileStatus::TooLarge;
    if (status == FileStatus::Ok) return true;
    ReportFileProblemOnce(FileProblemText(path, status, kSettingsFileCap));
    return false;
}

}  // namespace

QString SettingsFilePath() { return ConfigHome() + QStringLiteral("/Orvale/Orvale.conf"); }

QString SettingsGroup(const QString& keyPath) {
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QString prefix = QStringLiteral("SOFTWARE/Orvale/");
    if (path.startsWith(prefix, Qt::CaseInsensitive)) path = path.mid(prefix.size());
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

std::optional<RegistryKey> RegistryKey::Open(const QString& keyPath) {
    std::lock_guard guard(SettingsLock());
    QString group = SettingsGroup(keyPath);
    if (!QFileInfo::exists(SettingsFilePath()) || !SettingsFileUsable()) return std::nullopt;
    QSettings settings = OpenSettings();
    settings.beginGroup(group);
    if (settings.allKeys().isEmpty()) return std::nullopt;
    return RegistryKey(group);
}

std::optional<RegistryKey> RegistryKey::Create(const QString& keyPath) {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable() || !PrepareFile(SettingsFilePath())) return std::nullopt;
    if (!QFileInfo(SettingsFilePath()).isWritable()) return std::nullopt;
    return RegistryKey(SettingsGroup(keyPath));
}

std::optional<std::uint32_t> RegistryKey::ReadDword(const QString& name) const {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable()) return std::nullopt;
    QSettings settings = OpenSettings();
    QVariant v = settings.value(group_ + QLatin1Char('/') + name);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    qulonglong n = v.toString().trimmed().toULongLong(&ok, 0);
    if (!ok || n > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

std::optional<QString> RegistryKey::ReadString(const QString& name, int maxLength) const {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable()) return std::nullopt;
    QSettings settings = OpenSettings();
    QVariant v = settings.value(group_ + QLatin1Char('/') + name);
    if (!v.isValid()) return std::nullopt;
    QString s = v.toString();
    if (s.size() > maxLength) return std::nullopt;
    return s;
}

std::uint32_t RegistryKey::Dword(const QString& name, std::uint32_t fallback) const {
    return ReadDword(name).value_or(fallback);
}

bool RegistryKey::Switch(const QString& name, bool fallback) const {
    auto v = ReadDword(name);
    return v ? *v != 0 : fallback;
}

bool RegistryKey::WriteDword(const QString& name, std::uint32_t value) {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable()) return false;
    QSettings settings = OpenSettings();
    settings.setValue(group_ + QLatin1Char('/') + name, QString::number(value));
    settings.sync();
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    return settings.status() == QSettings::NoError;
}

bool RegistryKey::WriteString(const QString& name, const QString& value) {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable()) return false;
    QSettings settings = OpenSettings();
    settings.setValue(group_ + QLatin1Char('/') + name, value);
    settings.sync();
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    return settings.status() == QSettings::NoError;
}

bool RegistryKey::DeleteValue(const QString& name) {
    std::lock_guard guard(SettingsLock());
    if (!SettingsFileUsable()) return false;
    QSettings settings = OpenSettings();
    settings.remove(group_ + QLatin1Char('/') + name);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace platform

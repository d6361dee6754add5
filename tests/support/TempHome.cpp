/*
 * Points the XDG config, data and runtime variables into a temporary directory, the runtime one
 * with owner-only permissions; ResetSettings deletes whatever file platform::SettingsFilePath
 * names.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>

#include "platform/Registry.h"

TempHome::TempHome() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
    QDir().mkpath(dir_.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(dir_.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path() + QStringLiteral("/runtime")));
}

void TempHome::ResetSettings() { QFile::remove(platform::SettingsFilePath()); }

/*
 * Reads and writes the chooser's last folder through a platform registry key. Load keeps the
 * folder only if it still exists, and Save creates the key when it is missing.
 */
#include "ChooserSettings.h"

#include <QFileInfo>

#include "platform/Registry.h"

namespace dialogs {

namespace {
const QString kChooserKey = QStringLiteral("SOFTWARE\\Orvale\\FileChooser");
const QString kLastFolder = QStringLiteral("LastFolder");
constexpr int kLongestPath = 4096;
}  // namespace

ChooserSettings ChooserSettings::Load() {
    ChooserSettings s;
    auto key = platform::RegistryKey::Open(kChooserKey);
    if (!key) return s;
    const QString folder = key->ReadString(kLastFolder, kLongestPath).value_or(QString());
    // A missing value reads as empty, so only stored text naming an existing directory is kept.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) s.lastFolder = folder;
    return s;
}

bool ChooserSettings::Save() const {
    if (lastFolder.isEmpty()) return false;
    auto key = platform::RegistryKey::Create(kChooserKey);
    return key && key->WriteString(kLastFolder, lastFolder);
}

}  // namespace dialogs

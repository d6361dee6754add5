#include "SoundField.h"

#include <QFileDialog>
#include <QFileInfo>

#include "BuiltinSounds.h"
#include "platform/SoundOutput.h"

namespace {
FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}
}  // namespace

void SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

QString ChooseFile(QWidget* parent, const QString& filter) {
    if (Chooser()) return Chooser()(parent, filter);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
}

QString ChooseWaveFile(QWidget* parent) { return ChooseFile(parent, kWaveFilter); }

void TestSoundField(const QString& fieldText, int builtinId, const BuiltinSounds& builtins) {
    QString text = fieldText.trimmed();
    if (text.isEmpty() || text.toLower().contains(QStringLiteral("default sound"))) {
        builtins.Play(builtinId, false);
        return;
    }
    // File names are case-sensitive here: the path is used as typed.
    if (QFileInfo(text).isFile()) platform::PlayWaveFile(text, platform::PlayMode::Sync);
}

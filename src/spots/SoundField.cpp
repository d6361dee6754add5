#include "SoundField.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include "BuiltinSounds.h"
#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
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
    // The program's own chooser, in open mode; its filter names the pattern after a '|'.
    QString typed = filter;
    if (!typed.contains(QLatin1Char('|'))) {
        qsizetype open = typed.indexOf(QLatin1Char('('));
        qsizetype close = typed.indexOf(QLatin1Char(')'), open);
        if (open >= 0 && close > open)
            typed += QLatin1Char('|') + typed.mid(open + 1, close - open - 1);
    }
    dialogs::CWFileDialog chooser(parent);
    chooser.SetFilter(typed);
    if (chooser.DoModal() != QDialog::Accepted) return QString();
    return chooser.GetPathName();
}

QString ChooseWaveFile(QWidget* parent) { return ChooseFile(parent, kWaveFilter); }

void TestSoundField(QWidget* parent, const QString& fieldText, int builtinId,
                    const BuiltinSounds& builtins) {
    QString text = fieldText.trimmed();
    if (text.isEmpty() || text.toLower().contains(QStringLiteral("default sound"))) {
        builtins.Play(builtinId, false);
        return;
    }
    // File names are case-sensitive here: the path is used as typed. In the background, as
    // every sound: a long file must not freeze the program while it plays.
    const QString shown = QDir::toNativeSeparators(text);
    if (!QFileInfo(text).isFile()) {
        platform::ShowMessageBox(parent,
                                 QStringLiteral("The sound file %1 was not found.").arg(shown),
                                 platform::BoxIcon::Exclamation);
        return;
    }
    if (!platform::PlayWaveFile(text, platform::PlayMode::Async))
        platform::ShowMessageBox(parent,
                                 QStringLiteral("The sound file %1 could not be played: it is not "
                                                "a wave sound, or there is no sound device.")
                                     .arg(shown),
                                 platform::BoxIcon::Exclamation);
}

// What the "..." and "Test" buttons beside a sound field of the alert dialogs do.
#pragma once

#include <QString>
#include <functional>

class BuiltinSounds;
class QWidget;

// Asks for a wav file; an empty result when the user cancels.
QString ChooseWaveFile(QWidget* parent);

// The field's sound: "Default Sound" (or nothing) plays the built-in sound at once; an existing
// file plays to its end. A file that is not there or does not play is reported in a message
// box over `parent`.
void TestSoundField(QWidget* parent, const QString& fieldText, int builtinId,
                    const BuiltinSounds& builtins);

// Tests put a chooser of their own in place of the file dialog (nullptr restores it).
using FileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
void SetFileChooser(FileChooser chooser);
QString ChooseFile(QWidget* parent, const QString& filter);

inline const QString kWaveFilter = QStringLiteral("Wave files (*.wav)");

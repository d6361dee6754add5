// Pieces the appearance dialogs share: a labelled colour button, the row of OK, Cancel and
// Default buttons, and the word that a choice could not be stored.
#pragma once

#include <QString>

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace dialogs {

class CColourPicker;

// Fingers, not a stylus: buttons stay at least this tall.
inline constexpr int kTouchHeight = 36;

// Adds "label" and a colour button to the form; the button is named after what it colours
// (the label without its colon), not after its colour.
CColourPicker* AddColourRow(QFormLayout* form, QWidget* group, const QString& label);

struct OkCancelDefault {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* defaults = nullptr;
    QHBoxLayout* layout = nullptr;
};
OkCancelDefault MakeOkCancelDefault(QWidget* dialog);

// Tells the user that `what` ("font", "colors") could not be stored in the settings file:
// closing as if stored would lose the choice without a word, so the dialog stays open.
void SayNotStored(QWidget* dialog, const QString& what);

}  // namespace dialogs

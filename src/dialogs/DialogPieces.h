// Pieces the appearance dialogs share: a labelled colour button and the row of OK, Cancel
// and Default buttons.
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

}  // namespace dialogs

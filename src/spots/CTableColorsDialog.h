// The tables' "Colors" dialog: background, text and selection colours of the spots tables,
// stored only on OK.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "TableAppearance.h"

namespace dialogs {
class CColourPicker;
}

class CTableColorsDialog : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 163, IDC_BACKGROUND = 1019, IDC_TEXT = 1020, IDC_SELECTION = 1084 };

    explicit CTableColorsDialog(QWidget* parent = nullptr);

    // Runs modally: QDialog::Accepted after OK (the three colours are then stored).
    int DoModal();
    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CTableColorsDialog&)> hook);

    // Background, text, selection.
    dialogs::CColourPicker* Picker(int index) const { return pickers_.at(index); }
    TableColourValues Colours() const;
    void PressOk();
    void PressCancel() { reject(); }
    void PressDefault();

private:
    void ShowColours(const TableColourValues& colours);

    std::array<dialogs::CColourPicker*, 3> pickers_{};
};

// The "Colors" dialog: the terminal's background and text colours, stored only on OK.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "TerminalColours.h"

namespace dialogs {

class CColourPicker;

class CTelnetColorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTelnetColorsDialog(QWidget* parent = nullptr);

    // Runs modally: QDialog::Accepted after OK (the colours are then stored).
    int DoModal();

    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CTelnetColorsDialog&)> hook);

    // In the order of TerminalColourSettings().
    CColourPicker* Picker(int index) const { return pickers_.at(index); }
    TerminalColourValues Colours() const;
    void PressOk();
    void PressCancel() { reject(); }
    void PressDefault();

private:
    void ShowColours(const TerminalColourValues& colours);

    std::array<CColourPicker*, kTerminalColourCount> pickers_{};
};

}  // namespace dialogs

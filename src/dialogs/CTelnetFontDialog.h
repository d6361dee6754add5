// The "Font" dialog: the terminal's font face and size with a live preview, stored only on OK.
#pragma once

#include <functional>

#include "FontDialogBase.h"

namespace dialogs {

class CTelnetFontDialog : public FontDialogBase {
    Q_OBJECT
public:
    explicit CTelnetFontDialog(QWidget* parent = nullptr);

    // Runs modally: QDialog::Accepted after OK (ScreenFont and FontSize are then stored).
    int DoModal();

    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CTelnetFontDialog&)> hook);

    // "Courier New" at 8 points.
    void PressDefault() override;

protected:
    bool Store(const QString& faceText, const QString& sizeText) override;
};

}  // namespace dialogs

// The tables' "Font" dialog: the face and size of the spots tables with a live preview,
// stored as GridFont ("face,size") only on OK.
#pragma once

#include <functional>

#include "dialogs/FontDialogBase.h"

class CTableFontDialog : public dialogs::FontDialogBase {
    Q_OBJECT
public:
    enum : int { IDD = 152 };

    explicit CTableFontDialog(QWidget* parent = nullptr);

    // Runs modally: QDialog::Accepted after OK (GridFont is then stored).
    int DoModal();
    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CTableFontDialog&)> hook);

    // "Tahoma" at 9 points.
    void PressDefault() override;

    // The size in points of a character height in pixels (negative), rounded half up.
    static int PointsForHeight(int height, int dpi);

protected:
    bool Store(const QString& faceText, const QString& sizeText) override;
};

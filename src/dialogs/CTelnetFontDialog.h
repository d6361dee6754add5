// The "Font" dialog: the terminal's font face and size with a live preview, stored only on OK.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "FontChoice.h"

class QComboBox;
class QLabel;

namespace dialogs {

class CTelnetFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTelnetFontDialog(QWidget* parent = nullptr);
    ~CTelnetFontDialog() override;

    // Runs modally: QDialog::Accepted after OK (ScreenFont and FontSize are then stored).
    int DoModal();

    // Tests: while set, DoModal hands the prepared dialog to the hook instead of running it.
    static void SetModalHook(std::function<void(CTelnetFontDialog&)> hook);

    QComboBox* FaceBox() const { return face_; }
    QComboBox* SizeBox() const { return size_; }
    QLabel* Preview() const { return preview_; }
    const FontChoice& Choice() const { return *choice_; }
    void PressOk();
    void PressCancel() { reject(); }
    void PressDefault();

private:
    void UpdatePreview();

    std::unique_ptr<FontChoice> choice_;
    QComboBox* face_ = nullptr;
    QComboBox* size_ = nullptr;
    QLabel* preview_ = nullptr;
};

}  // namespace dialogs

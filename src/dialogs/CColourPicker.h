// A button that shows a colour and drops down a palette of named colours with "Automatic",
// "More Colors..." and "Cancel"; it holds one colour value (0x00BBGGRR or automatic).
#pragma once

#include <QFrame>
#include <QPushButton>
#include <cstdint>

namespace dialogs {

// The drop-down of a colour button: a pop-up window whose swatches and buttons are ordinary
// controls, so that keyboards and screen readers reach each of them.
class ColourPalettePopup : public QFrame {
    Q_OBJECT
public:
    explicit ColourPalettePopup(QWidget* owner);

    // Shows the pop-up below `anchor` with the swatch of `current` focused.
    void Open(QWidget* anchor, std::uint32_t current);

signals:
    void Chosen(std::uint32_t value);
    void MoreChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CColourPicker : public QPushButton {
    Q_OBJECT
public:
    explicit CColourPicker(QWidget* parent = nullptr);

    void SetColour(std::uint32_t value);
    std::uint32_t Colour() const { return colour_; }

    // The drop-down (tests press its swatches and buttons).
    ColourPalettePopup* Palette() const { return palette_; }

signals:
    void ColourChanged(std::uint32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose(std::uint32_t value);
    void ChooseMore();

    std::uint32_t colour_ = 0;
    ColourPalettePopup* palette_ = nullptr;
};

}  // namespace dialogs

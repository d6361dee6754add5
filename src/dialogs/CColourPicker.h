// A button that shows a colour and drops down a palette of named colours with "Automatic",
// "More Colors..." and "Cancel"; it holds one colour value (0x00BBGGRR or automatic).
#pragma once

#include <QPushButton>
#include <cstdint>

class QMenu;

namespace dialogs {

class CColourPicker : public QPushButton {
    Q_OBJECT
public:
    explicit CColourPicker(QWidget* parent = nullptr);

    void SetColour(std::uint32_t value);
    std::uint32_t Colour() const { return colour_; }

    // The drop-down (tests trigger its entries).
    QMenu* Palette() const { return palette_; }

signals:
    void ColourChanged(std::uint32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose(std::uint32_t value);
    void ChooseMore();

    std::uint32_t colour_ = 0;
    QMenu* palette_ = nullptr;
};

}  // namespace dialogs

// The "Ranges" dialog: three frequency ranges whose spots are blocked.
#pragma once

#include <QDialog>
#include <array>

#include "SpotFilterSettings.h"

class QCheckBox;
class QLineEdit;

class CRangesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr std::array<int, kRangeCount> kOnIds{1044, 1046, 1047};
    static constexpr std::array<int, kRangeCount> kFromIds{1048, 1051, 1054};
    static constexpr std::array<int, kRangeCount> kToIds{1049, 1053, 1056};

    explicit CRangesDialog(QWidget* parent = nullptr);

    // The controls of range `index` (0 to 2).
    QCheckBox* OnBox(int index) const { return on_[index]; }
    QLineEdit* FromField(int index) const { return from_[index]; }
    QLineEdit* ToField(int index) const { return to_[index]; }

    // Writes the three switches and "from-to" strings, then closes; the caller reloads.
    void accept() override;

private:
    std::array<QCheckBox*, kRangeCount> on_{};
    std::array<QLineEdit*, kRangeCount> from_{};
    std::array<QLineEdit*, kRangeCount> to_{};
};

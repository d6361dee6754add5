// The "Spots Filter" dialog: which spots the Spots table lists (continents of the DX station
// and of the spotter, modes, skimmer spots) and how long duplicates fold into one row.
#pragma once

#include <QDialog>
#include <vector>

#include "SpotTableSettings.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;
class QPushButton;

class CTableFilterDialog : public QDialog {
    Q_OBJECT
public:
    // myContinent: the continent of the user's callsign, empty when unknown.
    CTableFilterDialog(const SpotTableSettings& settings, const QString& myContinent,
                       QWidget* parent = nullptr);

    // The choices as the dialog shows them.
    SpotTableSettings Settings() const;
    void Show(const SpotTableSettings& settings);

    // Continent boxes: kContinentCount of them and "Unknown" last.
    QCheckBox* DxContinentBox(int index) const { return dxBoxes_[static_cast<std::size_t>(index)]; }
    QCheckBox* SpotterContinentBox(int index) const {
        return spotterBoxes_[static_cast<std::size_t>(index)];
    }
    QCheckBox* ModeBox(int group) const { return modeBoxes_[static_cast<std::size_t>(group)]; }
    QRadioButton* SkimmerChoice(SkimmerFilter choice) const {
        return skimmer_[static_cast<std::size_t>(choice)];
    }
    QSpinBox* MinimumSnr() const { return minimumSnr_; }
    QSpinBox* FoldMinutes() const { return foldMinutes_; }
    QCheckBox* NeededOnlyBox() const { return neededOnly_; }
    // Box of a need status (0 = NEW ... 5 = WKD).
    QCheckBox* NeededStatusBox(int index) const {
        return neededBoxes_[static_cast<std::size_t>(index)];
    }
    QPushButton* MyContinentButton() const { return myContinentButton_; }

    // Writes the choices, then closes; the Spots page applies them.
    void accept() override;

private:
    SpotTableSettings original_;
    QString myContinent_;
    std::vector<QCheckBox*> dxBoxes_;
    std::vector<QCheckBox*> spotterBoxes_;
    std::vector<QCheckBox*> modeBoxes_;
    std::vector<QRadioButton*> skimmer_;
    QSpinBox* minimumSnr_ = nullptr;
    QSpinBox* foldMinutes_ = nullptr;
    QCheckBox* neededOnly_ = nullptr;
    std::vector<QCheckBox*> neededBoxes_;
    QPushButton* myContinentButton_ = nullptr;
};

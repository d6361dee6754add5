// A "Band Map" window: a top-level window (operators keep it on a second screen) with a band
// chooser, "Follow the radio's band", the spot lifetime and the map of one band. It keeps its
// place, size, zoom and choice in the settings.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "BandMapLook.h"
#include "BandMapSpots.h"

class BandMapView;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class LogIndex;
class SpotFeed;
struct SpotTableSettings;

class BandMapWindow : public QWidget {
    Q_OBJECT
public:
    // `slot` 0 or 1: which window's settings it uses.
    BandMapWindow(SpotFeed* feed, int slot, int band, BandMapSpots::Clock clock = {},
                  QWidget* parent = nullptr);
    ~BandMapWindow() override;

    int Slot() const { return slot_; }
    int Band() const { return spots_.Band(); }
    void SetBand(int band);
    BandMapView* View() const { return view_; }
    BandMapSpots& Spots() { return spots_; }
    QComboBox* BandChooser() const { return bands_; }
    QCheckBox* FollowRadioBand() const { return follow_; }
    QSpinBox* Lifetime() const { return lifetime_; }

    // The radio's frequency from the poll, 0 when not known.
    void SetRadioHz(qint64 hz);
    // The table colours and font, read from the settings.
    void ApplyAppearance();
    void ApplyFilters(const SpotTableSettings& settings);
    // The operator's logs (null: none) and the log book's colour of each need status.
    void SetNeeds(std::shared_ptr<const LogIndex> index,
                  const std::array<std::uint32_t, kNeedStatusCount>& colours);
    void SetLifetimeMinutes(int minutes);
    void SaveState() const;

signals:
    // The user chose another lifetime (every map uses the same).
    void LifetimeChanged(int minutes);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();
    void Tune(int index);

    const int slot_;
    BandMapSpots spots_;
    BandMapView* view_ = nullptr;
    QComboBox* bands_ = nullptr;
    QCheckBox* follow_ = nullptr;
    QSpinBox* lifetime_ = nullptr;
    QLabel* radio_ = nullptr;
    std::array<std::uint32_t, kNeedStatusCount> needColours_ = BandMapLook::NoNeedColours();
};

// The main window's band maps: up to two "Band Map" windows over the one spot feed, each on
// its own band. Opens them on the band that matters most, hands them the radio's frequency
// from the poll, and gives them the table colours, font and filters when those change.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>

#include "BandMapSpots.h"

class BandMapWindow;
class LogBook;
class SpotFeed;

class BandMapWindows : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostWindows = 2;
    // A reading older than this is no longer the radio's frequency (the poll asks each second).
    static constexpr int kRadioReadingLifeMs = 5000;
    // Tests shorten it.
    void SetRadioReadingLife(int ms) { radioReadingLifeMs_ = ms; }

    explicit BandMapWindows(SpotFeed& feed, QObject* parent = nullptr);
    ~BandMapWindows() override;

    // Opens a map on the band of `selectedKHz` (the selected Spots row), else the radio's,
    // else the busiest one other maps do not show. With every map open, brings them forward.
    BandMapWindow* Open(std::optional<double> selectedKHz);
    // The open map of a slot, or nullptr.
    BandMapWindow* Window(int slot) const;
    int OpenCount() const;

    // The radio's frequency as the poll reads it (0: not known).
    void RadioFrequencyRead(qint64 hz);
    std::optional<double> RadioKHz() const;
    void ApplyAppearance();
    // Reads the Spots table's filters again.
    void ApplyFilters();
    // The operator's logs, whose need statuses colour the labels (nullptr: none).
    void SetLogBook(LogBook* book);
    // Stores where each open map is.
    void SaveState() const;
    void CloseAll();
    // For tests: the clock of maps opened from now on.
    void SetClock(BandMapSpots::Clock clock) { clock_ = std::move(clock); }

private:
    SpotFeed& feed_;
    std::array<QPointer<BandMapWindow>, kMostWindows> windows_;
    void ApplyNeeds(BandMapWindow* window) const;

    QPointer<LogBook> book_;
    qint64 radioHz_ = 0;
    int radioReadingLifeMs_ = kRadioReadingLifeMs;
    QElapsedTimer radioRead_;
    QTimer radioWatch_;
    BandMapSpots::Clock clock_;
};

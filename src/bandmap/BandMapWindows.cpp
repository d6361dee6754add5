/*
 * Keeps up to kMostWindows band map windows in slots of guarded pointers, which turn null when a
 * window closes and deletes itself, so each loop skips closed windows. The radio's frequency comes
 * from the rig client's FrequencyRead signal, is kept in radioHz_ and passed to every open window;
 * a half-second watch clears it when no reading has come within radioReadingLifeMs_. Open takes
 * the first free slot and lets BandChoice pick the band from the selected row, the radio and the
 * bands already shown. Appearance, filters and the log book's need data are handed to each open
 * window when they change.
 */
#include "BandMapWindows.h"

#include "BandChoice.h"
#include "BandMapWindow.h"
#include "logbook/LogBook.h"
#include "spots/SpotTableSettings.h"
#include "station/RigClient.h"
#include "station/Station.h"

namespace {
constexpr int kRadioWatchMs = 500;
}  // namespace

BandMapWindows::BandMapWindows(SpotFeed& feed, QObject* parent) : QObject(parent), feed_(feed) {
    // Without a rig client no reading ever comes and radioHz_ stays 0, so no cursor is shown.
    if (station::RigClient* rig = station::Rig())
        connect(rig, &station::RigClient::FrequencyRead, this, &BandMapWindows::RadioFrequencyRead);
    // When the poll stops (rig control or the reading turned off), the cursor goes.
    radioWatch_.setInterval(kRadioWatchMs);
    connect(&radioWatch_, &QTimer::timeout, this, [this] {
        // Example: with the 5000 ms life and a 500 ms watch, the cursor goes at most 5.5 s after
        // the last reading; the call sets radioHz_ to 0, so the watch does not repeat it.
        if (radioHz_ > 0 && radioRead_.elapsed() >= radioReadingLifeMs_) RadioFrequencyRead(0);
    });
    radioWatch_.start();
}

BandMapWindows::~BandMapWindows() {
    // Closed windows already deleted themselves and their pointers are null here.
    for (auto& window : windows_) delete window.data();
}

BandMapWindow* BandMapWindows::Window(int slot) const {
    return slot >= 0 && slot < kMostWindows ? windows_[static_cast<std::size_t>(slot)].data()
                                            : nullptr;
}

int BandMapWindows::OpenCount() const {
    int n = 0;
    for (const auto& window : windows_) n += window ? 1 : 0;
    return n;
}

BandMapWindow* BandMapWindows::Open(std::optional<double> selectedKHz) {
    int slot = -1;
    BandChoice::Facts facts;
    for (int s = 0; s < kMostWindows; ++s) {
        if (BandMapWindow* window = Window(s))
            facts.shown.push_back(window->Band());
        else if (slot < 0)
            slot = s;
    }
    // With every slot taken, raising from the last down leaves slot 0's window on top and active,
    // and that is the window returned.
    if (slot < 0) {
        for (int s = kMostWindows - 1; s >= 0; --s) {
            Window(s)->raise();
            Window(s)->activateWindow();
        }
        return Window(0);
    }
    facts.selectedKHz = selectedKHz;
    facts.radioKHz = RadioKHz();
    // Opened with no band; the real one is set once the window is shown.
    auto* window = new BandMapWindow(&feed_, slot, -1, clock_);
    // Closing deletes the window, which nulls its slot's pointer and frees the slot for the next
    // Open.
    window->setAttribute(Qt::WA_DeleteOnClose);
    facts.current = window->Spots().CountPerBand(feed_.Spots());
    ApplyNeeds(window);
    // A lifetime chosen in one map is set in every other open map.
    connect(window, &BandMapWindow::LifetimeChanged, this, [this, window](int minutes) {
        for (const auto& other : windows_)
            if (other && other != window) other->SetLifetimeMinutes(minutes);
    });
    windows_[static_cast<std::size_t>(slot)] = window;
    window->show();
    // Chosen once shown: the scroll to the cursor or the first spot needs the final size.
    window->SetBand(BandChoice::OpeningBand(facts));
    window->SetRadioHz(radioHz_);
    window->raise();
    window->activateWindow();
    return window;
}

void BandMapWindows::RadioFrequencyRead(qint64 hz) {
    // Negative readings are kept as 0; the time restarts on every reading, unknown ones included.
    radioHz_ = hz > 0 ? hz : 0;
    radioRead_.start();
    for (const auto& window : windows_)
        if (window) window->SetRadioHz(radioHz_);
}

std::optional<double> BandMapWindows::RadioKHz() const {
    if (radioHz_ <= 0) return std::nullopt;
    return static_cast<double>(radioHz_) / 1000.0;
}

void BandMapWindows::ApplyAppearance() {
    for (const auto& window : windows_)
        if (window) window->ApplyAppearance();
}

void BandMapWindows::ApplyFilters() {
    const SpotTableSettings settings = ReadSpotTableSettings();
    for (const auto& window : windows_)
        if (window) window->ApplyFilters(settings);
}

void BandMapWindows::SetLogBook(LogBook* book) {
    // Drops every connection from the previous book to these maps before the new book's signals
    // are connected.
    if (book_) disconnect(book_, nullptr, this, nullptr);
    book_ = book;
    auto applyAll = [this] {
        for (const auto& window : windows_)
            if (window) ApplyNeeds(window);
    };
    if (book_) {
        connect(book_, &LogBook::IndexChanged, this, applyAll);
        connect(book_, &LogBook::SettingsChanged, this, applyAll);
    }
    applyAll();
}

void BandMapWindows::ApplyNeeds(BandMapWindow* window) const {
    // Without a log book the labels get no need index and the colours of no needs.
    if (book_)
        window->SetNeeds(book_->Index(), book_->Settings().colours);
    else
        window->SetNeeds(nullptr, BandMapLook::NoNeedColours());
}

void BandMapWindows::SaveState() const {
    for (const auto& window : windows_)
        if (window) window->SaveState();
}

void BandMapWindows::CloseAll() {
    for (const auto& window : windows_)
        if (window) window->close();
}

/*
 * Builds one band map window over its own BandMapSpots, with a tool row for the band chooser and
 * the spot lifetime, a second row for the follow-the-radio check box and the radio's frequency,
 * and the BandMapView below. The spots get their country database, filters and lifetime before the
 * view is made, and their change handler then forwards each change to the view. SetBand is the one
 * path for a band change: it sets the spots' band, shows it in the chooser without a signal,
 * retitles the window and tells the view. SetRadioHz moves the cursor and, when following, the
 * band; SaveState stores geometry, zoom and the follow choice under the window's slot.
 */
#include "BandMapWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "BandChoice.h"
#include "BandMapAccessible.h"
#include "BandMapSettings.h"
#include "BandMapView.h"
#include "platform/AccessibleNames.h"
#include "platform/Text.h"
#include "prefix/CountryDataNews.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/RigMode.h"
#include "spots/SpotTableSettings.h"
#include "spots/TableAppearance.h"
#include "station/Station.h"

namespace {
constexpr int kFirstWidth = 340;
constexpr int kFirstHeight = 640;
}  // namespace

BandMapWindow::BandMapWindow(SpotFeed* feed, int slot, int band, BandMapSpots::Clock clock,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), slot_(slot), spots_(feed, std::move(clock)) {
    BandMapAccessible::Install();
    // Slot 0 is named bandMap1 and slot 1 bandMap2.
    setObjectName(QStringLiteral("bandMap%1").arg(slot + 1));
    const BandMapSettings settings = BandMapSettings::Load(slot);

    auto* bandLabel = new QLabel(QStringLiteral("&Band:"), this);
    bands_ = new QComboBox(this);
    bands_->setAccessibleName(QStringLiteral("Band"));
    bandLabel->setBuddy(bands_);
    for (int b : BandChoice::BandsLowToHigh()) bands_->addItem(BandChoice::Caption(b), b);
    follow_ = new QCheckBox(QStringLiteral("&Follow the radio's band"), this);
    follow_->setChecked(settings.followRadioBand);
    auto* lifetimeLabel = new QLabel(QStringLiteral("&Lifetime:"), this);
    lifetime_ = new QSpinBox(this);
    lifetime_->setAccessibleName(QStringLiteral("Spot lifetime"));
    lifetime_->setRange(0, BandMapSettings::kLongestLifetimeMinutes);
    lifetime_->setSuffix(QStringLiteral(" min"));
    lifetime_->setSpecialValueText(QStringLiteral("Never"));
    lifetime_->setValue(settings.lifetimeMinutes);
    lifetime_->setToolTip(QStringLiteral("How long a spot stays on the map (0: never leaves)"));
    lifetimeLabel->setBuddy(lifetime_);
    radio_ = new QLabel(this);
    radio_->setAccessibleName(QStringLiteral("Radio frequency"));

    spots_.SetDatabase(SharedDxccDatabase());
    // New country data: the spots' countries, continents and needs come from its records.
    connect(&CountryDataNews::Instance(), &CountryDataNews::Replaced, this,
            [this](std::shared_ptr<const CDxccDatabase> database) {
                // The database is swapped in the spots only; the view learns of any change through
                // the change handler set below.
                spots_.SetDatabase(std::move(database));
            });
    spots_.SetFilters(ReadSpotTableSettings());
    spots_.SetLifetimeMinutes(settings.lifetimeMinutes);
    view_ = new BandMapView(spots_, this);
    view_->SetKHzPerRow(settings.kHzPerRow);
    // Set only once view_ exists, since the handler calls through it; the destructor clears it
    // again before deleting the view.
    spots_.SetChangeHandler([this] { view_->SpotsChanged(); });

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 4, 4, 0);
    tools->addWidget(bandLabel);
    tools->addWidget(bands_);
    tools->addWidget(lifetimeLabel);
    tools->addWidget(lifetime_);
    tools->addStretch(1);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(4, 0, 4, 0);
    second->addWidget(follow_);
    second->addStretch(1);
    second->addWidget(radio_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(tools);
    layout->addLayout(second);
    layout->addWidget(view_, 1);

    // activated comes only from the user's choice, so the programmatic setCurrentIndex in SetBand
    // starts no second band change; each item's data holds its band number.
    connect(bands_, &QComboBox::activated, this,
            [this](int item) { SetBand(bands_->itemData(item).toInt()); });
    // valueChanged also fires on SetLifetimeMinutes from the other map, so this map saves and
    // passes the value on as well; the equality check there ends the round.
    connect(lifetime_, &QSpinBox::valueChanged, this, [this](int minutes) {
        spots_.SetLifetimeMinutes(minutes);
        BandMapSettings::SaveLifetime(minutes);
        emit LifetimeChanged(minutes);
    });
    connect(view_, &BandMapView::TuneAsked, this, &BandMapWindow::Tune);

    ApplyAppearance();
    resize(kFirstWidth, kFirstHeight);
    // The fixed first size stands when no geometry was saved.
    if (!settings.geometry.isEmpty()) restoreGeometry(settings.geometry);
    // The band given may be -1 when the caller chooses the band later, once the window is shown.
    SetBand(band);
    platform::NameUnnamedParts(this);
    view_->setFocus();
}

BandMapWindow::~BandMapWindow() {
    // The view reads the spots, which go before the window's children do.
    spots_.SetChangeHandler({});
    delete view_;
    view_ = nullptr;
}

void BandMapWindow::SetBand(int band) {
    spots_.SetBand(band);
    // The chooser shows the band read back from the spots; findData gives -1 when no item holds
    // it, and index -1 leaves the chooser empty.
    const int item = bands_->findData(spots_.Band());
    const QSignalBlocker quiet(bands_);
    bands_->setCurrentIndex(item);
    UpdateTitle();
    view_->BandChanged();
}

void BandMapWindow::UpdateTitle() {
    const QString band = BandChoice::Caption(spots_.Band());
    // A band without a caption gives the bare title "Band Map".
    setWindowTitle(band.isEmpty() ? QStringLiteral("Band Map")
                                  : QStringLiteral("Band Map - %1").arg(band));
}

void BandMapWindow::SetRadioHz(qint64 hz) {
    // Zero or a negative reading means the frequency is not known: the cursor and the label both
    // go.
    if (hz <= 0) {
        view_->SetRadioKHz(std::nullopt);
        radio_->clear();
        return;
    }
    const double kHz = static_cast<double>(hz) / 1000.0;
    radio_->setText(QStringLiteral("Radio %1 kHz").arg(station::KilohertzText(hz)));
    const int band = BandChoice::BandOf(kHz);
    // The cursor is set before SetBand so that the view's BandChanged can bring it into sight on
    // the new band; example: following, on 20 m, a reading of 7025000 Hz is 7025.0 kHz, and the
    // map moves to the band BandOf gives for it. A frequency outside every band (band -1) only
    // moves the cursor.
    if (follow_->isChecked() && band >= 0 && band != spots_.Band()) {
        view_->SetRadioKHz(kHz);
        SetBand(band);
        return;
    }
    view_->SetRadioKHz(kHz);
}

void BandMapWindow::ApplyAppearance() {
    const TableAppearance appearance = ReadTableAppearance(QGuiApplication::palette());
    // Falls back to 96 dpi when the widget reports none.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    view_->SetLook(BandMapLook(appearance, needColours_), FontOfTable(appearance, dpi));
}

void BandMapWindow::ApplyFilters(const SpotTableSettings& settings) { spots_.SetFilters(settings); }

void BandMapWindow::SetNeeds(std::shared_ptr<const LogIndex> index,
                             const std::array<std::uint32_t, kNeedStatusCount>& colours) {
    spots_.SetNeedIndex(std::move(index));
    // The look is rebuilt only when the need colours differ; a new index alone changes which
    // statuses the labels have, so the repaint below is always asked.
    if (colours != needColours_) {
        needColours_ = colours;
        ApplyAppearance();
    }
    view_->viewport()->update();
}

void BandMapWindow::SetLifetimeMinutes(int minutes) {
    if (lifetime_->value() != minutes) lifetime_->setValue(minutes);
}

void BandMapWindow::Tune(int index) {
    const auto& spots = view_->Spots();
    // The index is checked against the list the view draws, as it comes from a signal of that
    // view.
    if (index < 0 || index >= static_cast<int>(spots.size())) return;
    const BandMapSpot& spot = *spots[static_cast<std::size_t>(index)];
    // As the Spots table tunes a row: the frequency as sent, the mode its comment names or
    // the band plan's.
    station::TuneToSpot(platform::FromLatin1(spot.FrequencyText()),
                        RigModesOf(spot.Comment(), platform::IntegerValue(spot.FrequencyText())));
}

// The lifetime is not stored here: it is saved each time the spin box changes.
void BandMapWindow::SaveState() const {
    BandMapSettings settings;
    settings.geometry = saveGeometry();
    settings.kHzPerRow = view_->KHzPerRow();
    settings.followRadioBand = follow_->isChecked();
    settings.Save(slot_);
}

void BandMapWindow::closeEvent(QCloseEvent* event) {
    SaveState();
    QWidget::closeEvent(event);
}

/*
 * Builds the Spots Filter dialog from groups of check boxes, three skimmer radio buttons and two
 * spin boxes, and moves a SpotTableSettings into and out of them with Show and Settings. Each box
 * list maps to a bit mask, box i being bit i of the matching field, through Bits and SetBits.
 * Settings starts from the settings the dialog opened with, so fields it has no control for, such
 * as the hidden columns, pass through unchanged. accept writes the result with
 * WriteSpotTableSettings.
 */
#include "CTableFilterDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "SpotDetails.h"
#include "logbook/NeedStatus.h"

namespace {

// Makes kContinentCount + 1 boxes, with "Unknown" as the extra last one, four to a grid row; box c
// is bit c of a continent mask. The grid becomes the group's layout, which the spotter group later
// extends.
std::vector<QCheckBox*> ContinentBoxes(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    std::vector<QCheckBox*> boxes;
    for (int c = 0; c <= kContinentCount; ++c) {
        const QString text = c < kContinentCount ? QString::fromLatin1(kContinentCodes[c])
                                                 : QStringLiteral("Unknown");
        auto* box = new QCheckBox(text, group);
        grid->addWidget(box, c / 4, c % 4);
        boxes.push_back(box);
    }
    return boxes;
}

// Box i sets bit i: ticked boxes 0 and 2 give binary 101, which is 5.
std::uint32_t Bits(const std::vector<QCheckBox*>& boxes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) bits |= 1u << i;
    return bits;
}

void SetBits(const std::vector<QCheckBox*>& boxes, std::uint32_t bits) {
    // Bits beyond the last box are ignored, and every box whose bit is 0 is cleared.
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked((bits >> i) & 1u);
}

}  // namespace

CTableFilterDialog::CTableFilterDialog(const SpotTableSettings& settings,
                                       const QString& myContinent, QWidget* parent)
    : QDialog(parent), original_(settings), myContinent_(myContinent) {
    setWindowTitle(QStringLiteral("Spots Filter"));
    auto* layout = new QVBoxLayout(this);

    auto* dx = new QGroupBox(QStringLiteral(" DX Continent "), this);
    dxBoxes_ = ContinentBoxes(dx);
    layout->addWidget(dx);

    auto* spotter = new QGroupBox(QStringLiteral(" Spotter Continent "), this);
    spotterBoxes_ = ContinentBoxes(spotter);
    myContinentButton_ = new QPushButton(QStringLiteral("My Continent Only"), spotter);
    myContinentButton_->setEnabled(!myContinent.isEmpty());
    if (myContinent.isEmpty())
        myContinentButton_->setToolTip(
            QStringLiteral("Enter your callsign in the cluster options to use this"));
    connect(myContinentButton_, &QPushButton::clicked, this,
            [this] { SetBits(spotterBoxes_, ContinentBit(myContinent_)); });
    // ContinentBoxes set a QGridLayout on the group, so the cast holds; the button spans all four
    // columns on row 2.
    static_cast<QGridLayout*>(spotter->layout())->addWidget(myContinentButton_, 2, 0, 1, 4);
    layout->addWidget(spotter);

    auto* modes = new QGroupBox(QStringLiteral(" Mode "), this);
    auto* modeGrid = new QGridLayout(modes);
    for (int g = 0; g < kModeGroupCount; ++g) {
        // Box g is bit g of modeGroups and is named for SpotModeGroup g.
        auto* box =
            new QCheckBox(QString::fromLatin1(ModeGroupName(static_cast<SpotModeGroup>(g))), modes);
        modeGrid->addWidget(box, g / 4, g % 4);
        modeBoxes_.push_back(box);
    }
    layout->addWidget(modes);

    auto* skimmers = new QGroupBox(QStringLiteral(" Skimmer Spots "), this);
    auto* skimmerGrid = new QGridLayout(skimmers);
    // The button group makes the three radios exclusive; their order in skimmer_ is the
    // SkimmerFilter value that Show and Settings index by.
    auto* choices = new QButtonGroup(this);
    for (const char* text : {"Show", "Hide", "Only with at least"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), skimmers);
        choices->addButton(radio);
        skimmer_.push_back(radio);
    }
    minimumSnr_ = new QSpinBox(skimmers);
    // Stored values outside -99 to 99 are clamped by the spin box, and Settings then returns the
    // clamped value.
    minimumSnr_->setRange(-99, 99);
    minimumSnr_->setSuffix(QStringLiteral(" dB"));
    minimumSnr_->setAccessibleName(QStringLiteral("Least signal to noise ratio"));
    skimmerGrid->addWidget(skimmer_[0], 0, 0);
    skimmerGrid->addWidget(skimmer_[1], 0, 1);
    skimmerGrid->addWidget(skimmer_[2], 1, 0);
    skimmerGrid->addWidget(minimumSnr_, 1, 1);
    layout->addWidget(skimmers);

    // Which spots the operator's logs call needed; without a log every spot stays.
    auto* needed = new QGroupBox(QStringLiteral(" Needed "), this);
    auto* neededGrid = new QGridLayout(needed);
    neededOnly_ = new QCheckBox(QStringLiteral("Needed only"), needed);
    neededGrid->addWidget(neededOnly_, 0, 0, 1, 3);
    // Status i is bit i of neededStatuses, laid out three boxes to a row under the "Needed only"
    // box.
    for (int i = 0; i < kNeedStatusCount; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(NeedStatusText(NeedStatusAt(i))), needed);
        neededGrid->addWidget(box, 1 + i / 3, i % 3);
        neededBoxes_.push_back(box);
    }
    // The status boxes are usable only while "Needed only" is ticked.
    auto enableStatuses = [this] {
        for (QCheckBox* box : neededBoxes_) box->setEnabled(neededOnly_->isChecked());
    };
    connect(neededOnly_, &QCheckBox::toggled, this, enableStatuses);
    layout->addWidget(needed);

    auto* foldRow = new QHBoxLayout;
    auto* foldLabel = new QLabel(QStringLiteral("Fold duplicates within:"), this);
    foldMinutes_ = new QSpinBox(this);
    // Value 0 shows as "never" instead of "0 min".
    foldMinutes_->setRange(0, kLongestFoldMinutes);
    foldMinutes_->setSuffix(QStringLiteral(" min"));
    foldMinutes_->setSpecialValueText(QStringLiteral("never"));
    foldMinutes_->setAccessibleName(QStringLiteral("Fold duplicates within minutes"));
    foldLabel->setBuddy(foldMinutes_);
    foldRow->addWidget(foldLabel);
    foldRow->addWidget(foldMinutes_);
    layout->addLayout(foldRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* defaults =
        buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // Default resets every choice to a default SpotTableSettings but keeps the hidden columns
        // the dialog opened with; nothing is written until OK.
        SpotTableSettings d;
        d.hiddenColumns = original_.hiddenColumns;
        Show(d);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CTableFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTableFilterDialog::reject);
    layout->addWidget(buttons);

    Show(settings);
}

void CTableFilterDialog::Show(const SpotTableSettings& s) {
    SetBits(dxBoxes_, s.dxContinents);
    SetBits(spotterBoxes_, s.spotterContinents);
    SetBits(modeBoxes_, s.modeGroups);
    // s.skimmer is used directly as an index into the three radios; ticking one unticks the others
    // through the button group.
    skimmer_[static_cast<std::size_t>(s.skimmer)]->setChecked(true);
    minimumSnr_->setValue(s.skimmerMinimumSnr);
    foldMinutes_->setValue(s.foldMinutes);
    neededOnly_->setChecked(s.neededOnly);
    SetBits(neededBoxes_, s.neededStatuses);
    // Set here as well as in the toggled handler, because setChecked emits no toggled signal when
    // the value is unchanged.
    for (QCheckBox* box : neededBoxes_) box->setEnabled(s.neededOnly);
}

SpotTableSettings CTableFilterDialog::Settings() const {
    SpotTableSettings s = original_;
    s.dxContinents = Bits(dxBoxes_);
    s.spotterContinents = Bits(spotterBoxes_);
    s.modeGroups = Bits(modeBoxes_);
    // The ticked radio gives s.skimmer; if none is ticked, the original value stays.
    for (std::size_t i = 0; i < skimmer_.size(); ++i)
        if (skimmer_[i]->isChecked()) s.skimmer = static_cast<SkimmerFilter>(i);
    s.skimmerMinimumSnr = minimumSnr_->value();
    s.foldMinutes = foldMinutes_->value();
    s.neededOnly = neededOnly_->isChecked();
    s.neededStatuses = Bits(neededBoxes_);
    return s;
}

void CTableFilterDialog::accept() {
    // The dialog writes the settings itself; applying them is left to the Spots page.
    WriteSpotTableSettings(Settings());
    QDialog::accept();
}

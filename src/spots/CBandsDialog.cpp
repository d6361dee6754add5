/*
 * Shows one check box per band-plan window, one for frequencies in no band and two filter
 * switches, keeping every box in boxes_ by its control id. The constructor ticks the boxes from
 * the stored filter settings. Accept writes all of them back at once. The Edit button passes the
 * bogus file's path to the open-file hook when one is set; otherwise it opens the file with the
 * program set up for it, or shows a message when there is none.
 */
#include "CBandsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "BandPlan.h"
#include "BogusList.h"
#include "SpotFilterSettings.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"

using namespace platform;

namespace {
// A function-local static that stays empty until SetOpenFileHook gives it a function; an empty
// hook counts as unset.
CBandsDialog::OpenFileHook& Hook() {
    static CBandsDialog::OpenFileHook hook;
    return hook;
}
}  // namespace

// Passing an empty function brings back opening through the shell.
void CBandsDialog::SetOpenFileHook(OpenFileHook hook) { Hook() = std::move(hook); }

CBandsDialog::CBandsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Bands"));
    auto* layout = new QVBoxLayout(this);

    auto* bands = new QGroupBox(QStringLiteral(" Show DX Spots "), this);
    auto* grid = new QGridLayout(bands);
    // Rows of four in band plan order, so that the grid fits a narrow screen; "Other" (spots in
    // no band) last.
    constexpr int kColumns = 4;
    // Example: b = 13 (4M) sits in row 3, column 1. The last band (b = 20) is in row 5, column 0.
    for (int b = 0; b < kBandCount; ++b)
        grid->addWidget(
            AddBox(kBandPlan[b].checkBoxId, QString::fromLatin1(kBandPlan[b].caption), bands),
            b / kColumns, b % kColumns);
    QCheckBox* other = AddBox(kNoBandCheckBoxId, QStringLiteral("Other"), bands);
    other->setToolTip(QStringLiteral("Spots on frequencies outside every band"));
    // 21 / 4 = 5 and 21 % 4 = 1, so "Other" takes row 5, column 1, right after the last band.
    grid->addWidget(other, kBandCount / kColumns, kBandCount % kColumns);
    layout->addWidget(bands);

    auto* switches = new QGroupBox(this);
    auto* switchesLayout = new QVBoxLayout(switches);
    auto* bogusRow = new QHBoxLayout;
    bogusRow->addWidget(AddBox(IDC_BOGUS, QStringLiteral("Enable Bogus Filter"), switches));
    auto* edit = new QPushButton(QStringLiteral("Edit"), switches);
    edit->setObjectName(QStringLiteral("edit"));
    connect(edit, &QPushButton::clicked, this, &CBandsDialog::EditBogusFile);
    bogusRow->addWidget(edit);
    switchesLayout->addLayout(bogusRow);
    switchesLayout->addWidget(
        AddBox(IDC_ANNOUNCEMENTS, QStringLiteral("Show Announcements"), switches));
    layout->addWidget(switches);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBandsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBandsDialog::reject);
    layout->addWidget(buttons);

    // Ticked unless stored as 0, as the filter reads them (older values included).
    const SpotFilterSettings stored = SpotFilterSettings::Load();
    for (int b = 0; b < kBandCount; ++b)
        boxes_[kBandPlan[b].checkBoxId]->setChecked(stored.bands[b]);
    boxes_[kNoBandCheckBoxId]->setChecked(stored.noBand);
    boxes_[IDC_BOGUS]->setChecked(stored.bogusEnabled);
    boxes_[IDC_ANNOUNCEMENTS]->setChecked(stored.showAnnouncements);
}

QCheckBox* CBandsDialog::AddBox(int id, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    // The object name is "box" followed by the id, for example "box1082" for 160M.
    box->setObjectName(QStringLiteral("box%1").arg(id));
    boxes_.insert(id, box);
    return box;
}

void CBandsDialog::EditBogusFile() {
    const QString path = BogusFilePath();
    if (Hook()) {
        // When a hook is set, it gets the path and nothing is opened.
        Hook()(path);
        return;
    }
    if (OpenDocument(path)) return;
    ShowMessageBox(this,
                   QStringLiteral("%1 could not be opened: no program is set up to open it.")
                       .arg(QDir::toNativeSeparators(path)),
                   BoxIcon::Exclamation);
}

void CBandsDialog::accept() {
    SpotFilterSettings settings;
    // Every field is taken from a box, so nothing stored earlier survives the save.
    for (int b = 0; b < kBandCount; ++b)
        settings.bands[b] = boxes_[kBandPlan[b].checkBoxId]->isChecked();
    settings.noBand = boxes_[kNoBandCheckBoxId]->isChecked();
    settings.bogusEnabled = boxes_[IDC_BOGUS]->isChecked();
    settings.showAnnouncements = boxes_[IDC_ANNOUNCEMENTS]->isChecked();
    settings.Save();
    QDialog::accept();
}

/*
 * Builds three matching rows, each with a switch, a file field, a browse button and a test button.
 * The rows come from kRows, whose member pointers tie each row to one switch and one file of
 * AlertSettings. Show copies settings into the rows, and accept copies the rows back and writes
 * them through SaveSounds. Construction shows the defaults first and then the stored values over
 * them.
 */
#include "CAlertsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AlertSettings.h"
#include "BuiltinSounds.h"
#include "SoundField.h"

namespace {

// One row's text, its built-in sound id and the settings members it shows.
struct RowText {
    const char* box;
    const char* name;  // spoken name of the field and its buttons
    int builtin;
    bool AlertSettings::*on;
    QString AlertSettings::*file;
};
// The order must follow the Row enum (spot, announcement, WWV), because the accessors index rows_
// by Row.
constexpr RowText kRows[] = {
    {"Play DX Spot", "DX spot sound", BuiltinSounds::DxSpot, &AlertSettings::spotSoundOn,
     &AlertSettings::spotSoundFile},
    {"Play Announcement", "Announcement sound", BuiltinSounds::Announcement,
     &AlertSettings::announcementSoundOn, &AlertSettings::announcementSoundFile},
    {"Play WWV", "WWV sound", BuiltinSounds::Wwv, &AlertSettings::wwvSoundOn,
     &AlertSettings::wwvSoundFile},
};

}  // namespace

CAlertsDialog::CAlertsDialog(const BuiltinSounds& builtins, QWidget* parent)
    : QDialog(parent), builtins_(builtins) {
    setWindowTitle(QStringLiteral("Sound Alerts"));
    auto* group = new QGroupBox(QStringLiteral(" Sound Alerts "), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 3; ++i) {
        SoundRow& row = rows_[i];
        QString name = QString::fromLatin1(kRows[i].name);
        row.builtin = kRows[i].builtin;
        row.on = new QCheckBox(QString::fromLatin1(kRows[i].box), group);
        row.file = new QLineEdit(group);
        // The field takes no more than is stored or read back.
        row.file->setMaxLength(kAlertTextLimit);
        row.file->setAccessibleName(name);
        row.browse = new QPushButton(QStringLiteral("..."), group);
        row.browse->setAccessibleName(QStringLiteral("Choose ") + name);
        row.test = new QPushButton(QStringLiteral("Test"), group);
        row.test->setAccessibleName(QStringLiteral("Test ") + name);
        grid->addWidget(row.on, i * 2, 0, 1, 3);
        grid->addWidget(row.file, i * 2 + 1, 0);
        grid->addWidget(row.browse, i * 2 + 1, 1);
        grid->addWidget(row.test, i * 2 + 1, 2);
        // The lambdas capture the row index and reach the widgets through rows_. A cancelled
        // choice returns an empty path and leaves the field as it was.
        connect(row.browse, &QPushButton::clicked, this, [this, i] {
            QString path = ChooseWaveFile(this);
            if (!path.isEmpty()) rows_[i].file->setText(path);
        });
        connect(row.test, &QPushButton::clicked, this, [this, i] {
            // The test plays whatever the field holds right now, with the row's built-in sound as
            // the fallback id.
            TestSoundField(this, rows_[i].file->text(), rows_[i].builtin, builtins_);
        });
    }
    default_ = new QPushButton(QStringLiteral("Default"), this);
    connect(default_, &QPushButton::clicked, this, &CAlertsDialog::SetDefaults);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(default_, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    SetDefaults();
    LoadStored();
}

void CAlertsDialog::SetDefaults() { Show(AlertSettings::DialogDefaults()); }

void CAlertsDialog::LoadStored() {
    // Stored values go over the dialog defaults, so a value missing from the key shows its
    // default, while a stored empty field stays empty.
    AlertSettings settings = AlertSettings::DialogDefaults();
    settings.Load();
    Show(settings);
}

void CAlertsDialog::Show(const AlertSettings& settings) {
    for (int i = 0; i < 3; ++i) {
        // The member pointers select, for row i, the same settings members that accept fills.
        rows_[i].on->setChecked(settings.*kRows[i].on);
        rows_[i].file->setText(settings.*kRows[i].file);
    }
}

void CAlertsDialog::accept() {
    // The fields are stored as shown: "Default Sound" is kept as text and means the built-in.
    AlertSettings settings;
    for (int i = 0; i < 3; ++i) {
        settings.*kRows[i].on = rows_[i].on->isChecked();
        settings.*kRows[i].file = rows_[i].file->text();
    }
    settings.SaveSounds();
    // The dialog closes whether or not the values were written.
    QDialog::accept();
}

/*
 * Builds the Custom Alerts dialog: two switches, the callsign list and a sound file row with
 * Browse and Test, plus OK, Cancel and Default. The constructor fills the fields from
 * AlertSettings::DialogDefaults() after Load() has run on them. Default puts back only the
 * switches and the sound file. accept() gathers the fields into a fresh AlertSettings, upper-cases
 * the calls, saves them with SaveCustom() and then closes. Test uses the BuiltinSounds held by
 * reference, so that object must outlive the dialog.
 */
#include "CCustomDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AlertSettings.h"
#include "BuiltinSounds.h"
#include "SoundField.h"

CCustomDialog::CCustomDialog(const BuiltinSounds& builtins, QWidget* parent)
    : QDialog(parent), builtins_(builtins) {
    setWindowTitle(QStringLiteral("Custom Alerts"));
    auto* group = new QGroupBox(QStringLiteral(" Custom Alerts "), this);
    sound_ = new QCheckBox(QStringLiteral("Enable Sound Alert"), group);
    marker_ = new QCheckBox(QStringLiteral("Enable DX Spot Marker"), group);
    auto* label = new QLabel(QStringLiteral("Comma separated callsigns:"), group);
    calls_ = new QPlainTextEdit(group);
    // Tab moves on to the next widget instead of putting a tab character into the list.
    calls_->setTabChangesFocus(true);
    label->setBuddy(calls_);
    calls_->setAccessibleName(label->text());
    file_ = new QLineEdit(group);
    // The sound path is capped at kAlertTextLimit, the same limit accept() applies to the callsign
    // text.
    file_->setMaxLength(kAlertTextLimit);
    file_->setAccessibleName(QStringLiteral("Custom alert sound"));
    browse_ = new QPushButton(QStringLiteral("..."), group);
    browse_->setAccessibleName(QStringLiteral("Choose custom alert sound"));
    test_ = new QPushButton(QStringLiteral("Test"), group);
    test_->setAccessibleName(QStringLiteral("Test custom alert sound"));

    auto* grid = new QGridLayout(group);
    grid->addWidget(sound_, 0, 0, 1, 3);
    grid->addWidget(marker_, 1, 0, 1, 3);
    grid->addWidget(label, 2, 0, 1, 3);
    grid->addWidget(calls_, 3, 0, 1, 3);
    grid->addWidget(file_, 4, 0);
    grid->addWidget(browse_, 4, 1);
    grid->addWidget(test_, 4, 2);

    connect(browse_, &QPushButton::clicked, this, [this] {
        QString path = ChooseWaveFile(this);
        // An empty result from the chooser leaves the typed path as it was.
        if (!path.isEmpty()) file_->setText(path);
    });
    // Test plays from the field's current text, not the stored setting, so a sound can be tried
    // before OK.
    connect(test_, &QPushButton::clicked, this,
            [this] { TestSoundField(this, file_->text(), BuiltinSounds::Custom, builtins_); });
    default_ = new QPushButton(QStringLiteral("Default"), this);
    connect(default_, &QPushButton::clicked, this, &CCustomDialog::SetDefaults);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // With ResetRole the button sits with OK and Cancel but closes nothing; it only refills the
    // fields.
    buttons->addButton(default_, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    AlertSettings settings = AlertSettings::DialogDefaults();
    settings.Load();
    sound_->setChecked(settings.customSoundOn);
    marker_->setChecked(settings.customMarkerOn);
    calls_->setPlainText(settings.customCalls);
    file_->setText(settings.customSoundFile);
}

// The callsign list is the user's own work: "Default" leaves it alone.
void CCustomDialog::SetDefaults() {
    const AlertSettings defaults = AlertSettings::DialogDefaults();
    sound_->setChecked(defaults.customSoundOn);
    marker_->setChecked(defaults.customMarkerOn);
    file_->setText(defaults.customSoundFile);
}

void CCustomDialog::accept() {
    // A fresh object: only the four custom fields are set here before SaveCustom() writes them.
    AlertSettings settings;
    settings.customSoundOn = sound_->isChecked();
    settings.customMarkerOn = marker_->isChecked();
    // Stored as compared: callsigns in upper case (ASCII letters only, so nothing else in
    // the text changes length).
    settings.customCalls = calls_->toPlainText().left(kAlertTextLimit);
    // For example "dl1abc, k1xx/p" is stored as "DL1ABC, K1XX/P"; digits, '/' and separators stay
    // as typed.
    for (QChar& c : settings.customCalls)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
    settings.customSoundFile = file_->text();
    settings.SaveCustom();
    // The base accept() comes last, so the settings are already written when the caller sees
    // Accepted and reloads them.
    QDialog::accept();
}

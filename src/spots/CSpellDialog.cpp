/*
 * Builds the Voice Spell dialog from check boxes, a folder field and two buttons, loads its state
 * from VoiceSettings, and on OK saves all of it back with VoiceSettings::Save. The three mode
 * boxes are kept as one choice by SelectMode, which the constructor also uses to show the stored
 * mode. Browse keeps only the folder of a chosen file. Test, also callable on its own as a static,
 * looks for a.wav in the field's folder and either plays it or shows a message.
 */
#include "CSpellDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AlertSettings.h"
#include "SoundField.h"
#include "platform/MessageBox.h"
#include "platform/SoundOutput.h"

CSpellDialog::CSpellDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Voice Spell"));
    auto* group = new QGroupBox(QStringLiteral(" Voice Spelling Options "), this);
    spell_ = new QCheckBox(QStringLiteral("Enable Voice Spelling"), group);
    const char* modeTexts[] = {"Spell DX Callsign only", "Spell DX Callsign and Band",
                               "Spell DX Callsign and Frequency"};
    // Box index i is the spell mode i that ModeBox, SelectMode and accept use: 0 callsign only, 1
    // with band, 2 with frequency.
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QCheckBox(QString::fromLatin1(modeTexts[i]), group);
        // Three boxes that act as one choice; the ticked one stays ticked when tapped again.
        connect(modes_[i], &QCheckBox::clicked, this, [this, i] { SelectMode(i); });
    }
    custom_ = new QCheckBox(QStringLiteral("Use a Custom Voice from Folder:"), group);
    folder_ = new QLineEdit(group);
    folder_->setMaxLength(kAlertTextLimit);
    folder_->setAccessibleName(QStringLiteral("Custom voice folder"));
    browse_ = new QPushButton(QStringLiteral("..."), group);
    browse_->setAccessibleName(QStringLiteral("Choose custom voice folder"));
    test_ = new QPushButton(QStringLiteral("Test"), group);
    test_->setAccessibleName(QStringLiteral("Test custom voice"));

    auto* grid = new QGridLayout(group);
    // Every row but one spans all three columns; only row 5 splits into the folder field, "..."
    // and "Test".
    grid->addWidget(spell_, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) grid->addWidget(modes_[i], 1 + i, 0, 1, 3);
    grid->addWidget(custom_, 4, 0, 1, 3);
    grid->addWidget(folder_, 5, 0);
    grid->addWidget(browse_, 5, 1);
    grid->addWidget(test_, 5, 2);

    connect(browse_, &QPushButton::clicked, this, [this] {
        // A file is chosen; its folder is what is kept.
        QString path = ChooseFile(this, kWaveFilter);
        // Only a forward slash is searched: "C:/voices/a.wav" keeps "C:/voices/", slash included,
        // while an empty path or one without a slash leaves the field unchanged.
        int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) folder_->setText(path.left(slash + 1));
    });
    connect(test_, &QPushButton::clicked, this, [this] { TestFolder(this, folder_->text()); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    VoiceSettings settings;
    settings.Load();
    spell_->setChecked(settings.spellOn);
    // A mode the dialog does not know shows as the first.
    const bool known = settings.spellMode >= VoiceSettings::CallsignOnly &&
                       settings.spellMode <= VoiceSettings::CallsignAndFrequency;
    // SelectMode uses the stored value directly as a box index, ticking that box and clearing the
    // other two.
    SelectMode(known ? settings.spellMode : VoiceSettings::CallsignOnly);
    custom_->setChecked(settings.useCustomVoice);
    folder_->setText(settings.voiceFolder);
}

void CSpellDialog::SelectMode(int mode) {
    // Ticks only box `mode`; a value outside 0 to 2 clears all three, which accept then reads as
    // mode 0.
    for (int i = 0; i < 3; ++i) modes_[i]->setChecked(i == mode);
}

void CSpellDialog::TestFolder(QWidget* parent, const QString& fieldText) {
    // Surrounding spaces are dropped before the check, so a field holding only spaces counts as
    // empty.
    QString folder = fieldText.trimmed();
    if (folder.isEmpty()) {
        platform::ShowMessageBox(parent,
                                 QStringLiteral("Sound test has failed to start because sound "
                                                "files were not found.\nRe-selecting the folder "
                                                "may fix this problem."),
                                 platform::BoxIcon::Exclamation);
        return;
    }
    // A slash is added only when missing: "C:/v" and "C:/v/" both give "C:/v/a.wav".
    QString path = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                   QStringLiteral("a.wav");
    // isFile is false both for a missing path and for a directory named a.wav; both reach the
    // second message.
    if (QFileInfo(path).isFile()) {
        // In the background: no sound holds up the program.
        platform::PlayWaveFile(path, platform::PlayMode::Async);
        return;
    }
    platform::ShowMessageBox(parent,
                             QStringLiteral("Sound test has failed to start because the 'a.wav' "
                                            "file was not found.\nRe-selecting the folder may "
                                            "fix this problem."),
                             platform::BoxIcon::Exclamation);
}

void CSpellDialog::accept() {
    VoiceSettings settings;
    settings.spellOn = spell_->isChecked();
    // Box 1 is checked before box 2, and no ticked box gives 0; SelectMode normally keeps exactly
    // one ticked.
    settings.spellMode = modes_[1]->isChecked() ? 1 : modes_[2]->isChecked() ? 2 : 0;
    settings.useCustomVoice = custom_->isChecked();
    // The folder is saved as typed, untrimmed, although TestFolder trims it before use.
    settings.voiceFolder = folder_->text();
    settings.Save();
    QDialog::accept();
}

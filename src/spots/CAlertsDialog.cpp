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
#include "platform/Registry.h"

namespace {

struct RowText {
    const char* box;
    const char* switchValue;
    const char* fileValue;
    const char* name;  // spoken name of the field and its buttons
    int builtin;
};
constexpr RowText kRows[] = {
    {"Play DX Spot", "DXSpots", "Sound1", "DX spot sound", BuiltinSounds::DxSpot},
    {"Play Announcement", "Announces", "Sound2", "Announcement sound", BuiltinSounds::Announcement},
    {"Play WWV", "WWV", "Sound3", "WWV sound", BuiltinSounds::Wwv},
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
        connect(row.browse, &QPushButton::clicked, this, [this, i] {
            QString path = ChooseWaveFile(this);
            if (!path.isEmpty()) rows_[i].file->setText(path);
        });
        connect(row.test, &QPushButton::clicked, this,
                [this, i] { TestSoundField(this, rows_[i].file->text(), rows_[i].builtin, builtins_); });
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

void CAlertsDialog::SetDefaults() {
    for (int i = 0; i < 3; ++i) {
        rows_[i].on->setChecked(i != SpotRow);
        rows_[i].file->setText(kDefaultSoundText);
    }
}

void CAlertsDialog::LoadStored() {
    auto key = platform::RegistryKey::Open(platform::kAlertsKey);
    if (!key) return;
    for (int i = 0; i < 3; ++i) {
        if (auto on = key->ReadDword(QString::fromLatin1(kRows[i].switchValue)))
            rows_[i].on->setChecked(*on != 0);
        if (auto file = key->ReadString(QString::fromLatin1(kRows[i].fileValue), kAlertTextLimit))
            rows_[i].file->setText(*file);
    }
}

void CAlertsDialog::accept() {
    // The fields are stored as shown: "Default Sound" is kept as text and means the built-in.
    if (auto key = platform::RegistryKey::Create(platform::kAlertsKey)) {
        for (int i = 0; i < 3; ++i) {
            key->WriteDword(QString::fromLatin1(kRows[i].switchValue), rows_[i].on->isChecked());
            key->WriteString(QString::fromLatin1(kRows[i].fileValue), rows_[i].file->text());
        }
    }
    QDialog::accept();
}

#include "CBandsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "BandPlan.h"
#include "BogusList.h"
#include "SpotFilterSettings.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

using namespace platform;

namespace {
CBandsDialog::OpenFileHook& Hook() {
    static CBandsDialog::OpenFileHook hook;
    return hook;
}
}  // namespace

void CBandsDialog::SetOpenFileHook(OpenFileHook hook) { Hook() = std::move(hook); }

CBandsDialog::CBandsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Bands"));
    auto* layout = new QVBoxLayout(this);

    auto* bands = new QGroupBox(QStringLiteral(" Show DX Spots "), this);
    auto* grid = new QGridLayout(bands);
    // Three columns of four, in band plan order.
    for (int b = 0; b < kBandCount; ++b)
        grid->addWidget(
            AddBox(kBandPlan[b].checkBoxId, QString::fromLatin1(kBandPlan[b].caption), bands),
            b % 4, b / 4);
    layout->addWidget(bands);

    auto* other = new QGroupBox(this);
    auto* otherLayout = new QVBoxLayout(other);
    auto* bogusRow = new QHBoxLayout;
    bogusRow->addWidget(AddBox(IDC_BOGUS, QStringLiteral("Enable Bogus Filter"), other));
    auto* edit = new QPushButton(QStringLiteral("Edit"), other);
    edit->setObjectName(QStringLiteral("edit"));
    connect(edit, &QPushButton::clicked, this, &CBandsDialog::EditBogusFile);
    bogusRow->addWidget(edit);
    otherLayout->addLayout(bogusRow);
    otherLayout->addWidget(AddBox(IDC_ANNOUNCEMENTS, QStringLiteral("Show Announcements"), other));
    layout->addWidget(other);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBandsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBandsDialog::reject);
    layout->addWidget(buttons);

    for (QCheckBox* box : std::as_const(boxes_)) box->setChecked(true);
    if (auto key = RegistryKey::Open(kFilterKey)) {
        auto clearWhenOff = [&](int id, const QString& value) {
            if (auto v = key->ReadDword(value); v && *v == 0) boxes_[id]->setChecked(false);
        };
        for (const BandWindow& band : kBandPlan)
            clearWhenOff(band.checkBoxId, QString::fromLatin1(band.registryValue));
        clearWhenOff(IDC_BOGUS, kBogusValue);
        clearWhenOff(IDC_ANNOUNCEMENTS, kAnnouncementsValue);
    }
}

QCheckBox* CBandsDialog::AddBox(int id, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("box%1").arg(id));
    boxes_.insert(id, box);
    return box;
}

void CBandsDialog::EditBogusFile() {
    const QString path = BogusFilePath();
    if (Hook()) {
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
    if (auto key = RegistryKey::Create(kFilterKey)) {
        auto write = [&](int id, const QString& value) {
            key->WriteDword(value, boxes_[id]->isChecked() ? 1 : 0);
        };
        for (const BandWindow& band : kBandPlan)
            write(band.checkBoxId, QString::fromLatin1(band.registryValue));
        write(IDC_BOGUS, kBogusValue);
        write(IDC_ANNOUNCEMENTS, kAnnouncementsValue);
    }
    QDialog::accept();
}

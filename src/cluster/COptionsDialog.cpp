#include "COptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ClusterSettings.h"
#include "platform/Registry.h"
#include "platform/Text.h"

using platform::RegistryKey;

COptionsDialog::COptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Options "), this);
    auto* form = new QFormLayout(group);
    callsign_ = new QLineEdit(group);
    callsign_->setObjectName(QStringLiteral("callsign"));
    callsign_->setMaxLength(ClusterSettings::kCallsignLength);
    // Callsigns are shown and stored in capitals, whatever is typed.
    connect(callsign_, &QLineEdit::textEdited, this, [this](const QString& text) {
        int cursor = callsign_->cursorPosition();
        callsign_->setText(text.toUpper());
        callsign_->setCursorPosition(cursor);
    });
    form->addRow(QStringLiteral("Callsign:"), callsign_);
    authentication_ = new QCheckBox(QStringLiteral("Automatic Authentication"), group);
    storePasswords_ = new QCheckBox(QStringLiteral("Store Cluster Passwords"), group);
    keepAlive_ = new QCheckBox(QStringLiteral("Send KeepAlive Messages"), group);
    form->addRow(authentication_);
    form->addRow(storePasswords_);
    form->addRow(keepAlive_);
    period_ = new QLineEdit(group);
    period_->setObjectName(QStringLiteral("period"));
    period_->setMaxLength(19);
    period_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), period_));
    form->addRow(QStringLiteral("KeepAlive Period (min):"), period_);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    authentication_->setChecked(true);
    storePasswords_->setChecked(true);
    keepAlive_->setChecked(false);
    period_->setText(QStringLiteral("10"));
    if (auto key = RegistryKey::Open(platform::kClusterKey)) {
        if (auto v = key->ReadString(QStringLiteral("Callsign"), ClusterSettings::kCallsignLength))
            callsign_->setText(*v);
        if (auto v = key->ReadDword(QStringLiteral("Authentication"))) authentication_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("StorePasswords"))) storePasswords_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("KeepAlive"))) keepAlive_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("KeepAlivePeriod")))
            period_->setText(QString::number(std::max(*v, ClusterSettings::kMinimumPeriod)));
    }
}

void COptionsDialog::accept() {
    if (auto key = RegistryKey::Create(platform::kClusterKey)) {
        key->WriteString(QStringLiteral("Callsign"),
                         callsign_->text().toUpper().left(ClusterSettings::kCallsignLength));
        key->WriteDword(QStringLiteral("Authentication"), authentication_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("StorePasswords"), storePasswords_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("KeepAlive"), keepAlive_->isChecked() ? 1 : 0);
        long long period = platform::IntegerValue(period_->text().left(19));
        if (period < ClusterSettings::kMinimumPeriod) period = ClusterSettings::kMinimumPeriod;
        if (period > 0xFFFFFFFFll) period = 0xFFFFFFFFll;
        key->WriteDword(QStringLiteral("KeepAlivePeriod"), static_cast<std::uint32_t>(period));
    }
    QDialog::accept();
}

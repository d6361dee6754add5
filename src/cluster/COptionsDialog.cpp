#include "COptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ClusterList.h"
#include "ClusterSettings.h"
#include "PasswordList.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Text.h"

using platform::RegistryKey;

namespace {
QString PasswordFile() { return platform::UrlFile(QStringLiteral("pwl.txt")); }
QStringList KnownNames() {
    QStringList names;
    for (const ClusterEntry& e : cluster_list::Read(platform::UrlFile(QStringLiteral("clusters.txt"))))
        names << e.name;
    return names;
}
}  // namespace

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
    sendStoredPassword_ =
        new QCheckBox(QStringLiteral("Send stored password automatically"), group);
    // Only a stored password can be sent.
    connect(storePasswords_, &QCheckBox::toggled, sendStoredPassword_, &QWidget::setEnabled);
    keepAlive_ = new QCheckBox(QStringLiteral("Send KeepAlive Messages"), group);
    form->addRow(authentication_);
    form->addRow(storePasswords_);
    form->addRow(sendStoredPassword_);
    form->addRow(keepAlive_);
    period_ = new QLineEdit(group);
    period_->setObjectName(QStringLiteral("period"));
    period_->setMaxLength(19);
    period_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), period_));
    form->addRow(QStringLiteral("KeepAlive Period (min):"), period_);
    echo_ = new QCheckBox(QStringLiteral("Echo Typed Commands"), group);
    form->addRow(echo_);
    reconnect_ = new QCheckBox(QStringLiteral("Reconnect Automatically"), group);
    form->addRow(reconnect_);
    fallbacks_ = new QLineEdit(group);
    fallbacks_->setObjectName(QStringLiteral("fallbacks"));
    fallbacks_->setMaxLength(ClusterSettings::kFallbackLength);
    fallbacks_->setToolTip(QStringLiteral("Cluster names of clusters.txt, in the order to try them"));
    form->addRow(QStringLiteral("Fallback Clusters:"), fallbacks_);
    auto* storedRow = new QHBoxLayout;
    stored_ = new QComboBox(group);
    stored_->setObjectName(QStringLiteral("storedPasswords"));
    stored_->setAccessibleName(QStringLiteral("Stored passwords"));
    stored_->addItems(password_list::Names(PasswordFile(), KnownNames()));
    forget_ = new QPushButton(QStringLiteral("Forget"), group);
    forget_->setAccessibleName(QStringLiteral("Forget the stored password"));
    forget_->setEnabled(stored_->count() > 0);
    connect(forget_, &QPushButton::clicked, this, &COptionsDialog::ForgetPassword);
    storedRow->addWidget(stored_, 1);
    storedRow->addWidget(forget_);
    form->addRow(QStringLiteral("Stored Passwords:"), storedRow);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    authentication_->setChecked(true);
    storePasswords_->setChecked(true);
    sendStoredPassword_->setChecked(true);
    keepAlive_->setChecked(true);
    period_->setText(QStringLiteral("10"));
    echo_->setChecked(true);
    reconnect_->setChecked(true);
    if (auto key = RegistryKey::Open(platform::kClusterKey)) {
        if (auto v = key->ReadString(QStringLiteral("Callsign"), ClusterSettings::kCallsignLength))
            callsign_->setText(*v);
        if (auto v = key->ReadDword(QStringLiteral("Authentication"))) authentication_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("StorePasswords"))) storePasswords_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("SendStoredPassword")))
            sendStoredPassword_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("KeepAlive"))) keepAlive_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("KeepAlivePeriod")))
            period_->setText(QString::number(std::clamp(*v, ClusterSettings::kMinimumPeriod,
                                                        ClusterSettings::kMaximumPeriod)));
        if (auto v = key->ReadDword(QStringLiteral("EchoCommands"))) echo_->setChecked(*v);
        if (auto v = key->ReadDword(QStringLiteral("Reconnect"))) reconnect_->setChecked(*v);
        if (auto v = key->ReadString(QStringLiteral("FallbackClusters"), ClusterSettings::kFallbackLength))
            fallbacks_->setText(*v);
    }
}

void COptionsDialog::ForgetPassword() {
    const int index = stored_->currentIndex();
    if (index < 0) return;
    forgotten_ << stored_->itemText(index);
    stored_->removeItem(index);
    forget_->setEnabled(stored_->count() > 0);
}

void COptionsDialog::accept() {
    long long period = platform::IntegerValue(period_->text().left(19));
    if (period > ClusterSettings::kMaximumPeriod) {
        // A longer period keeps nothing alive; the value is not taken as it stands.
        platform::ShowMessageBox(this,
                                 QStringLiteral("The KeepAlive Period can be at most %1 minutes.")
                                     .arg(ClusterSettings::kMaximumPeriod),
                                 platform::BoxIcon::Exclamation);
        period_->setFocus();
        period_->selectAll();
        return;
    }
    if (period < ClusterSettings::kMinimumPeriod) period = ClusterSettings::kMinimumPeriod;
    if (auto key = RegistryKey::Create(platform::kClusterKey)) {
        key->WriteString(QStringLiteral("Callsign"),
                         callsign_->text().toUpper().left(ClusterSettings::kCallsignLength));
        key->WriteDword(QStringLiteral("Authentication"), authentication_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("StorePasswords"), storePasswords_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("SendStoredPassword"),
                        sendStoredPassword_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("KeepAlive"), keepAlive_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("KeepAlivePeriod"), static_cast<std::uint32_t>(period));
        key->WriteDword(QStringLiteral("EchoCommands"), echo_->isChecked() ? 1 : 0);
        key->WriteDword(QStringLiteral("Reconnect"), reconnect_->isChecked() ? 1 : 0);
        key->WriteString(QStringLiteral("FallbackClusters"),
                         SplitClusterNames(fallbacks_->text()).join(QStringLiteral(", ")));
    }
    if (!forgotten_.isEmpty()) password_list::Forget(PasswordFile(), forgotten_, KnownNames());
    QDialog::accept();
}

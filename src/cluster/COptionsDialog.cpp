/*
 * Edits the stored cluster options and applies them on OK. The constructor builds the form and
 * fills it from the loaded settings. ForgetPassword() only takes names off the combo box and
 * collects them. accept() checks the keep-alive period, loads the settings again, overwrites the
 * fields shown here and saves them. Only after that does it remove the collected passwords from
 * pwl.txt, so Cancel leaves both files as they were.
 */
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
#include "platform/Text.h"

namespace {
QString PasswordFile() { return platform::UrlFile(QStringLiteral("pwl.txt")); }
// The names in the order of clusters.txt, duplicates included. The password list is read and
// edited against them.
QStringList KnownNames() {
    QStringList names;
    for (const ClusterEntry& e :
         cluster_list::Read(platform::UrlFile(QStringLiteral("clusters.txt"))))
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
        // setText() puts the cursor at the end, so the cursor is restored to keep typing in the
        // middle of a callsign in place. textEdited comes only from user edits, never from
        // setText(), so this does not call itself again.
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
    // Digits only, at most 19 of them, so the text always parses as a non-negative whole number.
    period_->setMaxLength(19);
    period_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), period_));
    form->addRow(QStringLiteral("KeepAlive Period (min):"), period_);
    echo_ = new QCheckBox(QStringLiteral("Echo Typed Commands"), group);
    form->addRow(echo_);
    reconnect_ = new QCheckBox(QStringLiteral("Reconnect Automatically"), group);
    form->addRow(reconnect_);
    fallbacks_ = new QLineEdit(group);
    fallbacks_->setObjectName(QStringLiteral("fallbacks"));
    fallbacks_->setMaxLength(ClusterSettings::kFallbackLength);
    fallbacks_->setToolTip(
        QStringLiteral("Cluster names of clusters.txt, in the order to try them"));
    form->addRow(QStringLiteral("Fallback Clusters:"), fallbacks_);
    auto* storedRow = new QHBoxLayout;
    stored_ = new QComboBox(group);
    stored_->setObjectName(QStringLiteral("storedPasswords"));
    stored_->setAccessibleName(QStringLiteral("Stored passwords"));
    // Lists only the clusters known in clusters.txt that have an entry in pwl.txt.
    stored_->addItems(password_list::Names(PasswordFile(), KnownNames()));
    forget_ = new QPushButton(QStringLiteral("Forget"), group);
    forget_->setAccessibleName(QStringLiteral("Forget the stored password"));
    // With no stored passwords, Forget is off from the start.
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

    // What is stored, and the defaults for what is not.
    ClusterSettings settings;
    settings.Load();
    callsign_->setText(settings.callsign);
    authentication_->setChecked(settings.authentication);
    storePasswords_->setChecked(settings.storePasswords);
    sendStoredPassword_->setChecked(settings.sendStoredPassword);
    keepAlive_->setChecked(settings.keepAlive);
    period_->setText(QString::number(settings.keepAlivePeriod));
    echo_->setChecked(settings.echoCommands);
    reconnect_->setChecked(settings.reconnect);
    // The list is shown comma-separated. accept() splits it back with SplitClusterNames().
    fallbacks_->setText(settings.fallbackClusters.join(QStringLiteral(", ")));
}

void COptionsDialog::ForgetPassword() {
    // With nothing chosen the index is -1 and nothing is taken off.
    const int index = stored_->currentIndex();
    if (index < 0) return;
    // Only recorded here; pwl.txt is changed in accept(), so a Cancel keeps the password.
    forgotten_ << stored_->itemText(index);
    stored_->removeItem(index);
    forget_->setEnabled(stored_->count() > 0);
}

void COptionsDialog::accept() {
    // Above the maximum the dialog stays open with the period selected. Below the minimum,
    // including 0 or an empty field, it is raised to the minimum, so typing 0 saves the minimum
    // period.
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
    // Loaded again so that the settings this dialog does not show are saved unchanged.
    ClusterSettings settings;
    settings.Load();
    // Capitalised and cut again, as text set from code skips the edit handler.
    settings.callsign = callsign_->text().toUpper().left(ClusterSettings::kCallsignLength);
    settings.authentication = authentication_->isChecked();
    settings.storePasswords = storePasswords_->isChecked();
    settings.sendStoredPassword = sendStoredPassword_->isChecked();
    settings.keepAlive = keepAlive_->isChecked();
    settings.keepAlivePeriod = static_cast<std::uint32_t>(period);
    settings.echoCommands = echo_->isChecked();
    settings.reconnect = reconnect_->isChecked();
    // Names are stored as typed. Whether they exist in clusters.txt is not checked here.
    settings.fallbackClusters = SplitClusterNames(fallbacks_->text());
    settings.Save();
    if (!forgotten_.isEmpty()) password_list::Forget(PasswordFile(), forgotten_, KnownNames());
    QDialog::accept();
}

/*
 * Builds the connection options dialog for the summit settings: callsign, auto-update interval,
 * access type and proxy details, laid out on a four-column grid. The constructor fills the fields
 * from the stored settings through Load. OK runs Store, which checks the interval, writes the
 * fields over a fresh load of the settings and accepts; Cancel rejects without storing anything.
 */
#include "CConnectionDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "LabelledComboBox.h"
#include "SummitSettings.h"
#include "platform/MessageBox.h"

namespace {

// Makes a child line edit with the given object name and a limit on the characters typed; the
// caller places it in the layout.
QLineEdit* Field(QWidget* parent, const char* id, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setMaxLength(maxLength);
    return edit;
}

// Accepts only ASCII digits, empty text included, so the range check is left to Store; the
// validator is parented to the edit and goes with it.
void DigitsOnly(QLineEdit* edit) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// Gives the field an accessible name from the label text without its colons, so "Proxy Port:"
// names the field "Proxy Port".
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove(QLatin1Char(':')));
    return label;
}

}  // namespace

CConnectionDialog::CConnectionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Connection Options"));
    callsign_ = Field(this, "1011", SummitSettings::kCallsignLength);
    // Callsigns are written in capitals whatever is typed.
    connect(callsign_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only a change of case is rewritten. setText moves the cursor to the end, so it is put
        // back where the user was typing; setText does not emit textEdited, so this does not run
        // again.
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = callsign_->cursorPosition();
        callsign_->setText(upper);
        callsign_->setCursorPosition(cursor);
    });
    interval_ = Field(this, "1015", SummitSettings::kIntervalLength);
    DigitsOnly(interval_);
    // The order of these three items is the stored accessType: index 0, 1 or 2.
    accessType_ = new LabelledComboBox(QStringLiteral("Internet Access Type"), this);
    accessType_->setObjectName(QStringLiteral("1110"));
    accessType_->addItems({QStringLiteral("Preconfigured IE Settings"),
                           QStringLiteral("Direct Connection"),
                           QStringLiteral("Proxy Server Connection")});
    proxyAddress_ = Field(this, "1111", SummitSettings::kAddressLength);
    proxyPort_ = Field(this, "1016", SummitSettings::kPortLength);
    DigitsOnly(proxyPort_);
    login_ = Field(this, "1112", SummitSettings::kLoginLength);
    password_ = Field(this, "1113", SummitSettings::kLoginLength);
    password_->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("Callsign:"), callsign_, this), 0, 0);
    grid->addWidget(callsign_, 0, 1, 1, 3);
    // The long interval label spans columns 0 to 2, and its field sits in column 3.
    grid->addWidget(Label(QStringLiteral("AutoUpdate Interval (minutes):"), interval_, this), 1, 0,
                    1, 3);
    grid->addWidget(interval_, 1, 3);
    grid->addWidget(Label(QStringLiteral("Internet Access Type:"), accessType_, this), 2, 0, 1, 4);
    grid->addWidget(accessType_, 3, 0, 1, 4);
    grid->addWidget(Label(QStringLiteral("Proxy Address:"), proxyAddress_, this), 4, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("Proxy Port:"), proxyPort_, this), 4, 2, 1, 2);
    grid->addWidget(proxyAddress_, 5, 0, 1, 2);
    grid->addWidget(proxyPort_, 5, 2, 1, 2);
    grid->addWidget(Label(QStringLiteral("Login:"), login_, this), 6, 0);
    grid->addWidget(login_, 6, 1);
    grid->addWidget(Label(QStringLiteral("Pwd:"), password_, this), 6, 2);
    grid->addWidget(password_, 6, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // OK does not accept directly: Store accepts only when the interval is valid, so a bad value
    // keeps the dialog open.
    connect(ok, &QPushButton::clicked, this, &CConnectionDialog::Store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    Load();
}

void CConnectionDialog::Load() {
    const SummitSettings settings = SummitSettings::Load();
    callsign_->setText(settings.callsign);
    // The interval shows as a plain whole number, which Store reads back as minutes.
    interval_->setText(QString::number(settings.updateInterval));
    // A type the list does not have shows as the first.
    accessType_->setCurrentIndex(
        settings.accessType >= 0 && settings.accessType < 3 ? settings.accessType : 0);
    proxyAddress_->setText(settings.proxyAddress);
    proxyPort_->setText(settings.proxyPort);
    login_->setText(settings.proxyUser);
    password_->setText(settings.proxyPassword);
}

void CConnectionDialog::Store() {
    // A value the page would not use is not stored as if it were.
    bool number = false;
    // Text that does not parse as a number, such as an empty field, fails the check just like a
    // number out of range.
    const int minutes = interval_->text().trimmed().toInt(&number);
    if (!number || minutes < SummitSettings::kShortestInterval ||
        minutes > SummitSettings::kLongestInterval) {
        // The message names both bounds; focus and selection then go back to the field, so the
        // user can type a new value at once.
        platform::ShowMessageBox(this,
                                 QStringLiteral("The AutoUpdate interval is a number of minutes "
                                                "from %1 to %2.")
                                     .arg(SummitSettings::kShortestInterval)
                                     .arg(SummitSettings::kLongestInterval),
                                 platform::BoxIcon::Exclamation);
        interval_->setFocus();
        interval_->selectAll();
        return;
    }
    // Loads first, then overwrites only what this dialog shows, so stored values that it does not
    // show are written back unchanged.
    SummitSettings settings = SummitSettings::Load();
    settings.callsign = callsign_->text();
    settings.updateInterval = minutes;
    // The combo index is stored as it is; Load shows any stored value outside 0..2 as the first
    // item.
    settings.accessType = accessType_->currentIndex();
    settings.proxyAddress = proxyAddress_->text();
    settings.proxyPort = proxyPort_->text();
    settings.proxyUser = login_->text();
    settings.proxyPassword = password_->text();
    settings.Save();
    accept();
}

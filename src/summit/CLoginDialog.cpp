/*
 * Builds the login dialog: a wrapped question, a user field, a hidden password field and a
 * Remember box, with OK and Cancel buttons. OK goes through Confirm, which accepts only once the
 * user name holds something other than spaces. Cancel rejects at once. Focus starts in the user
 * field when no name is offered, and in the password field otherwise.
 */
#include "CLoginDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "SummitSettings.h"

CLoginDialog::CLoginDialog(const QString& who, const QString& user, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Login"));
    question_ = new QLabel(who, this);
    question_->setWordWrap(true);
    user_ = new QLineEdit(user, this);
    // Both fields are cut at the same login length that the settings use.
    user_->setMaxLength(SummitSettings::kLoginLength);
    password_ = new QLineEdit(this);
    password_->setMaxLength(SummitSettings::kLoginLength);
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox(QStringLiteral("Remember"), this);
    auto* form = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("User:"), this);
    userLabel->setBuddy(user_);
    user_->setAccessibleName(QStringLiteral("User"));
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    passwordLabel->setBuddy(password_);
    password_->setAccessibleName(QStringLiteral("Password"));
    form->addRow(userLabel, user_);
    form->addRow(passwordLabel, password_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Return in either field runs Confirm and never closes the dialog
    // directly.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &CLoginDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addLayout(form);
    layout->addWidget(remember_);
    layout->addLayout(buttons);
    (user.isEmpty() ? user_ : password_)->setFocus();
}

QString CLoginDialog::Question() const { return question_->text(); }

void CLoginDialog::Confirm() {
    // The name is trimmed, so a name of only spaces is refused too. No message is shown: focus
    // goes back to the field and the dialog stays open.
    if (user_->text().trimmed().isEmpty()) {
        user_->setFocus();
        return;
    }
    accept();
}

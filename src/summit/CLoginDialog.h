// "Login": asks for the user name and password that a web server or proxy wants before it
// hands out a page. The password is typed hidden and is kept only when "Remember" is ticked.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class CLoginDialog : public QDialog {
    Q_OBJECT
public:
    // `who` says who asks ("The server ... asks for a login"); `user` is offered as typed.
    CLoginDialog(const QString& who, const QString& user, QWidget* parent = nullptr);

    QLineEdit* User() const { return user_; }
    QLineEdit* Password() const { return password_; }
    QCheckBox* Remember() const { return remember_; }
    QString Question() const;

    // "OK": refused (the dialog stays open) while the user name is empty.
    void Confirm();

private:
    QLabel* question_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

/*
 * Shows the program's message boxes and the confirmations before destructive commands, each titled
 * kProgramTitle. Both functions first hand the call to the hook set by SetMessageBoxHook, which
 * replaces the box entirely. Next they give a fixed answer while the program is ending, and only
 * then build and run a QMessageBox.
 */
#include "MessageBox.h"

#include <QCheckBox>
#include <QMessageBox>

#include "ProgramEnd.h"
#include "Registry.h"

namespace platform {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

BoxAnswer ShowMessageBox(QWidget* parent, const QString& text, BoxIcon icon, BoxButtons buttons) {
    if (Hook()) return Hook()(MessageBoxCall{text, icon, buttons});
    // Ending on a signal: nobody is there to answer.
    if (ProgramEnding()) return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    QMessageBox::Icon qicon = QMessageBox::Information;
    switch (icon) {
        case BoxIcon::Information:
            qicon = QMessageBox::Information;
            break;
        case BoxIcon::Exclamation:
            qicon = QMessageBox::Warning;
            break;
        case BoxIcon::Question:
            qicon = QMessageBox::Question;
            break;
        case BoxIcon::Error:
            qicon = QMessageBox::Critical;
            break;
    }
    QMessageBox box(
        qicon, kProgramTitle, text,
        buttons == BoxButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        parent);
    int r = box.exec();
    // With only an Ok button the result of exec() is not looked at, so closing the box also counts
    // as Ok.
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return r == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

bool ConfirmDestructive(QWidget* parent, const QString& question, const QString& askValue) {
    // When the key opens and Switch reports false for askValue, the question is skipped and the
    // command goes on; the checkbox below is what stores that 0.
    if (auto key = RegistryKey::Open(kClusterKey); key && !key->Switch(askValue, true)) return true;
    // Only a No stops the command: the default answer keeps what the command always did.
    if (Hook())
        return Hook()(MessageBoxCall{question, BoxIcon::Question, BoxButtons::YesNo}) !=
               BoxAnswer::No;
    // Ending on a signal: nobody is there to answer, and nothing is thrown away unasked.
    if (ProgramEnding()) return false;
    QMessageBox box(QMessageBox::Question, kProgramTitle, question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    auto* dontAsk = new QCheckBox(QStringLiteral("Do not ask again"), &box);
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    // The choice is stored only together with Yes: a ticked box with No must not make later
    // commands run unasked.
    if (yes && dontAsk->isChecked())
        if (auto key = RegistryKey::Create(kClusterKey)) key->WriteDword(askValue, 0);
    return yes;
}

}  // namespace platform

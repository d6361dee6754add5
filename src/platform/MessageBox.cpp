#include "MessageBox.h"

#include <QMessageBox>

#include "ProgramEnd.h"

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
        case BoxIcon::Information: qicon = QMessageBox::Information; break;
        case BoxIcon::Exclamation: qicon = QMessageBox::Warning; break;
        case BoxIcon::Question: qicon = QMessageBox::Question; break;
        case BoxIcon::Error: qicon = QMessageBox::Critical; break;
    }
    QMessageBox box(qicon, kProgramTitle, text,
                    buttons == BoxButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                 : QMessageBox::Ok,
                    parent);
    int r = box.exec();
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return r == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace platform

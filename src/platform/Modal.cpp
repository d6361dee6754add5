/*
 * Runs a dialog through the test hook when one is set, rejects it unshown while the program is
 * ending, and otherwise calls exec().
 */
#include "Modal.h"

#include <QDialog>

#include "ProgramEnd.h"

namespace platform {

namespace {
ModalHook& Hook() {
    static ModalHook hook;
    return hook;
}
}  // namespace

void SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

int RunModal(QDialog& dialog) {
    if (Hook()) return Hook()(dialog);
    if (ProgramEnding()) return QDialog::Rejected;
    return dialog.exec();
}

}  // namespace platform

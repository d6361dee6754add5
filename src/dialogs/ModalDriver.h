// Runs a modal dialog, or hands it to a test's hook that drives it without an event loop.
#pragma once

#include <QDialog>
#include <functional>
#include <utility>

#include "platform/ProgramEnd.h"

namespace dialogs {

template <class Dialog>
class ModalDriver {
public:
    using Hook = std::function<void(Dialog&)>;

    // While a hook is set, Run gives it the prepared dialog and returns the dialog's result as
    // the hook left it (Rejected unless the hook pressed OK).
    static void SetHook(Hook hook) { Slot() = std::move(hook); }

    static int Run(Dialog& dialog) {
        if (Slot()) {
            dialog.setResult(QDialog::Rejected);
            Slot()(dialog);
            return dialog.result();
        }
        if (platform::ProgramEnding()) return QDialog::Rejected;
        return dialog.exec();
    }

private:
    static Hook& Slot() {
        static Hook hook;
        return hook;
    }
};

}  // namespace dialogs

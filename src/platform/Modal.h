// Runs modal dialogs through one function, so that tests can fill in and answer them.
#pragma once

#include <functional>

class QDialog;

namespace platform {

// exec() of the dialog, or the hook's answer while a hook is set (the hook may fill in the
// dialog's fields and call accept() itself; its return value is the result).
int RunModal(QDialog& dialog);

using ModalHook = std::function<int(QDialog&)>;
void SetModalHook(ModalHook hook);

}  // namespace platform

#include "ProgramEnd.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <atomic>

namespace platform {

namespace {
// Lock-free, so that a signal handler may set it.
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

bool ProgramEnding() { return ending.load(std::memory_order_relaxed); }

void SetProgramEnding() { ending.store(true, std::memory_order_relaxed); }

void CloseModalWindows() {
    // One at a time from the top: closing one may open none (boxes and dialogs are not shown
    // any more), and a window that refuses to close must not keep us here.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top) return;
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->done(QDialog::Rejected);
        else
            top->close();
        if (QApplication::activeModalWidget() == top) top->hide();
    }
}

}  // namespace platform

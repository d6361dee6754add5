/*
 * Sends every open request to the stored hook while one is set, otherwise to the desktop's handler
 * for the local file URL.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
OpenDocumentHook& Hook() {
    static OpenDocumentHook hook;
    return hook;
}
}  // namespace

void SetOpenDocumentHook(OpenDocumentHook hook) { Hook() = std::move(hook); }

bool OpenDocument(const QString& path) {
    if (Hook()) return Hook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace platform

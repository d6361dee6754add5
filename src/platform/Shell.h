// Opening a document with the desktop's program for it, through one function that tests can
// intercept.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// Opens the file in its default application; false when the desktop has none for it.
bool OpenDocument(const QString& path);

// While a hook is set, nothing is opened: the hook gets the path and gives the answer.
using OpenDocumentHook = std::function<bool(const QString& path)>;
void SetOpenDocumentHook(OpenDocumentHook hook);

}  // namespace platform

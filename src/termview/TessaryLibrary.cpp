// The library's exported entry points: the view factory and the direct message function.
#include <dlfcn.h>

#include <QAccessible>

#include "Tessary.h"
#include "TessaryAccessible.h"

#define TESSARY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// QScintilla installs an accessibility factory with Qt when its first editor is made; if
// unloading this library also unloaded QScintilla, Qt would later call into freed code.
void PinEditorLibrary() {
    static const bool pinned = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&QsciScintillaBase::staticMetaObject), &info) &&
            info.dli_fname) {
            dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return true;
    }();
    (void)pinned;
}

// Our accessibility factory answers for Tessary before QScintilla's is asked for its base
// class. Its code lives in this library, so it leaves Qt's list when the library unloads.
class AccessibleFactory {
public:
    void Install() {
        if (installed_) return;
        QAccessible::installFactory(&TessaryAccessible::Create);
        installed_ = true;
    }
    ~AccessibleFactory() {
        if (installed_) QAccessible::removeFactory(&TessaryAccessible::Create);
    }

private:
    bool installed_ = false;
};
AccessibleFactory accessibleFactory;

}  // namespace

TESSARY_EXPORT QWidget* TessaryCreateView(QWidget* parent, void** instance) noexcept {
    try {
        PinEditorLibrary();
        accessibleFactory.Install();
        auto* view = new Tessary(parent);
        if (instance) {
            *instance = reinterpret_cast<void*>(view->Message(Tessary::SCI_GETDIRECTPOINTER, 0, 0));
        }
        return view;
    } catch (...) {
        return nullptr;
    }
}

TESSARY_EXPORT tessary::sptr_t TerminalFunction(void* instance, unsigned int message,
                                                tessary::uptr_t wParam,
                                                tessary::sptr_t lParam) noexcept {
    try {
        Tessary* view = Tessary::FromInstance(instance);
        return view ? view->Message(message, wParam, lParam) : 0;
    } catch (...) {
        return 0;
    }
}

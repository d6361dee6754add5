#include "CPageSend.h"

#include <QMenu>

#include "platform/Registry.h"

using namespace platform;

CPageSend::CPageSend(QWidget* parent) : CPropertyPage(QStringLiteral(" Send "), parent) {
    if (auto key = RegistryKey::Open(kClusterKey)) {
        sendSettings_ = (key->Dword(QStringLiteral("SendSpots"), 0) & 1) |
                        (key->Dword(QStringLiteral("SendTarget"), 0) & 0xA);
    }
}

void CPageSend::OnCreatePage() {
    CreateCommandBar(false);
    QMenu* m = PageMenu();
    AddCommand(m, 32822, QStringLiteral("Clear"));
    AddCommand(m, 32821, QStringLiteral("Send"));
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    SetCommandEnabled(32822, false);
    SetCommandEnabled(32821, false);
}

void CPageSend::OnSize(int cx, int cy) {
    if (Host()) SendMessage(Host()->PageHandle(0), WM_PAGE_RESIZED, cx, cy);
}

std::intptr_t CPageSend::OnPageMessage(unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == WM_PAGE_QUERYEXIT) return sendSettings_;
    return 0;
}

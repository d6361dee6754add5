#include "CPageInfo.h"

#include <QMenu>

using namespace platform;

CPageInfo::CPageInfo(QWidget* parent) : CPropertyPage(QStringLiteral("DXCC"), parent) {}

void CPageInfo::OnCreatePage() {
    CreateCommandBar(false);
    QMenu* m = PageMenu();
    AddCommand(m, 32822, QStringLiteral("Clear"));
    AddCommand(m, 32823, QStringLiteral("Search"));
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    SetCommandEnabled(32822, false);
    SetCommandEnabled(32823, false);
}

void CPageInfo::OnSize(int cx, int cy) {
    if (Host()) SendMessage(Host()->PageHandle(0), WM_PAGE_RESIZED, cx, cy);
}

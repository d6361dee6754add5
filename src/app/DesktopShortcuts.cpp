#include "DesktopShortcuts.h"

#include <QAction>

#include "cluster/CPageTelnet.h"
#include "platform/PropertyPage.h"
#include "spots/CPageTable.h"
#include "summit/CPageSummit.h"

const std::vector<PageShortcut>& PageShortcuts() {
    static const std::vector<PageShortcut> table = {
        {-1, platform::ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {0, CPageTelnet::ID_EDIT_FIND, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {0, CPageTelnet::ID_SAVE_LOG, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {0, CPageTelnet::ID_OPEN_LOG, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {1, CPageTable::ID_SAVE_SPOTS, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {4, CPageSummit::ID_SAVE_SPOTS, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {4, CPageSummit::ID_SEARCH, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {4, CPageSummit::ID_REFRESH, QKeySequence(Qt::Key_F5)},
    };
    return table;
}

void ApplyPageShortcuts(platform::CPropertyPage& page) {
    for (const PageShortcut& s : PageShortcuts()) {
        if (s.page != -1 && s.page != page.PageIndex()) continue;
        // The menu item and the tool button share the action: one key, shown in the menu.
        if (QAction* action = page.Command(s.command)) action->setShortcut(s.key);
    }
}

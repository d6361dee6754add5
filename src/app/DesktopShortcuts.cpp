/*
 * Holds one fixed table of command keys, built once on first use. A page gets every entry that
 * names it or names no page. The key is set on the page's action for that command, so its menu
 * item and tool button share one key.
 */
#include "DesktopShortcuts.h"

#include <QAction>

#include "cluster/CPageTelnet.h"
#include "platform/PropertyPage.h"
#include "spots/CPageTable.h"
#include "summit/CPageSummit.h"

using platform::PageId;

const std::vector<PageShortcut>& PageShortcuts() {
    static const std::vector<PageShortcut> table = {
        {std::nullopt, platform::ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {PageId::Cluster, CPageTelnet::ID_EDIT_FIND, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {PageId::Cluster, CPageTelnet::ID_SAVE_LOG, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {PageId::Cluster, CPageTelnet::ID_OPEN_LOG, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {PageId::Spots, CPageTable::ID_SAVE_SPOTS, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {PageId::Summit, CPageSummit::ID_SAVE_SPOTS, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {PageId::Summit, CPageSummit::ID_SEARCH, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {PageId::Summit, CPageSummit::ID_REFRESH, QKeySequence(Qt::Key_F5)},
    };
    return table;
}

void ApplyPageShortcuts(platform::CPropertyPage& page) {
    for (const PageShortcut& s : PageShortcuts()) {
        // An entry without a page, such as Ctrl+Q for exit, reaches every page; an entry naming
        // another page is skipped.
        if (s.page && *s.page != page.Id()) continue;
        // The menu item and the tool button share the action: one key, shown in the menu.
        if (QAction* action = page.Command(s.command)) action->setShortcut(s.key);
    }
}

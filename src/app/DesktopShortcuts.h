// The keys a desktop user expects for the pages' commands (Ctrl+Q, Ctrl+F, Ctrl+S, Ctrl+O,
// F5), put on the commands themselves so that the menus show them. A command's key works
// while its page is the active one.
#pragma once

#include <QKeySequence>
#include <optional>
#include <vector>

#include "platform/PageRoutes.h"

namespace platform {
class CPropertyPage;
}

struct PageShortcut {
    std::optional<platform::PageId> page;  // none: every page that has the command
    int command;
    QKeySequence key;
};

// The whole table, in the order the keys are given out.
const std::vector<PageShortcut>& PageShortcuts();

// Gives the commands of a created page their keys (once the page has its command bar).
void ApplyPageShortcuts(platform::CPropertyPage& page);

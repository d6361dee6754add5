#include "CPageTable.h"

#include <QMenu>

#include "platform/Artwork.h"

using namespace platform;

CPageTable::CPageTable(QWidget* parent) : CPropertyPage(QStringLiteral("Spots"), parent) {}

void CPageTable::OnCreatePage() {
    CreateCommandBar(true);
    QMenu* m = PageMenu();
    AddCommand(m, ID_APP_EXIT, QStringLiteral("Exit"));
    m->addSeparator();
    QMenu* setup = AddPopup(m, QStringLiteral("Setup"));
    AddCommand(setup, 32797, QStringLiteral("Font..."));
    AddCommand(setup, 32796, QStringLiteral("Colors..."));
    m->addSeparator();
    AddCommand(m, 32807, QStringLiteral("Save Spots..."));
    AddCommand(m, 32808, QStringLiteral("Clear Table"));
    QMenu* sort = AddPopup(m, QStringLiteral("Sort by"));
    AddCommand(sort, 32829, QStringLiteral("Time"));
    AddCommand(sort, 32827, QStringLiteral("Callsign"));
    AddCommand(sort, 32828, QStringLiteral("Frequency"));
    m->addSeparator();
    AddCommand(m, 32816, QStringLiteral("Auto Scroll"), true);
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    AddToolButton(32807, ToolIcon(Glyph::SaveSpots));
    AddToolButton(32796, ToolIcon(Glyph::Colors));
    AddToolButton(32797, ToolIcon(Glyph::Font));
    // The table arrives with its own work; until then its commands are not offered.
    for (int id : {32797, 32796, 32807, 32808, 32829, 32827, 32828, 32816})
        SetCommandEnabled(id, false);
}

void CPageTable::OnCommand(int id) { CPropertyPage::OnCommand(id); }

void CPageTable::OnSize(int cx, int cy) {
    if (Host()) SendMessage(Host()->PageHandle(0), WM_PAGE_RESIZED, cx, cy);
}

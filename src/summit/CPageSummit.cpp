#include "CPageSummit.h"

#include <QMenu>

#include "platform/Artwork.h"

using namespace platform;

CPageSummit::CPageSummit(QWidget* parent) : CPropertyPage(QStringLiteral("Summit"), parent) {}

void CPageSummit::OnCreatePage() {
    CreateCommandBar(true);
    QMenu* m = PageMenu();
    AddCommand(m, ID_APP_EXIT, QStringLiteral("Exit"));
    m->addSeparator();
    QMenu* summit = AddPopup(m, QStringLiteral("Summit"));
    AddCommand(summit, 32878, QStringLiteral("Connect"));
    AddCommand(summit, 32879, QStringLiteral("Stop"));
    summit->addSeparator();
    AddCommand(summit, 32883, QStringLiteral("Search"));
    AddCommand(summit, 32884, QStringLiteral("Send Spot"));
    AddCommand(m, 32882, QStringLiteral("Refresh"));
    QMenu* setup = AddPopup(m, QStringLiteral("Setup"));
    AddCommand(setup, 32872, QStringLiteral("URLs..."));
    AddCommand(setup, 32873, QStringLiteral("Options..."));
    AddCommand(setup, 32797, QStringLiteral("Font..."));
    AddCommand(setup, 32796, QStringLiteral("Colors..."));
    m->addSeparator();
    AddCommand(m, 32807, QStringLiteral("Save Spots..."));
    AddCommand(m, 32808, QStringLiteral("Clear Table"));
    QMenu* sort = AddPopup(m, QStringLiteral("Sort by"));
    AddCommand(sort, 32829, QStringLiteral("Time"));
    AddCommand(sort, 32827, QStringLiteral("Callsign"));
    AddCommand(sort, 32828, QStringLiteral("Frequency"));
    AddCommand(m, 32876, QStringLiteral("Auto Update"), true);
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    AddToolButton(32878, ToolIcon(Glyph::Connect));
    AddToolButton(32882, ToolIcon(Glyph::Refresh));
    AddToolButton(32879, ToolIcon(Glyph::Stop));
    AddToolButton(0, {});
    AddToolButton(32807, ToolIcon(Glyph::SaveSpots));
    AddToolButton(0, {});
    AddToolButton(32883, ToolIcon(Glyph::Search));
    AddToolButton(32884, ToolIcon(Glyph::SendSpot));
    // The web client arrives with its own work; until then its commands are not offered.
    for (int id : {32878, 32879, 32883, 32884, 32882, 32872, 32873, 32797, 32796, 32807, 32808,
                   32829, 32827, 32828, 32876})
        SetCommandEnabled(id, false);
}

void CPageSummit::OnSize(int cx, int cy) {
    if (Host()) SendMessage(Host()->PageHandle(0), WM_PAGE_RESIZED, cx, cy);
}

std::intptr_t CPageSummit::OnPageMessage(unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == WM_GET_TRAFFIC) return 0;
    return 0;
}

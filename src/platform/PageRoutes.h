// The pages of the main window and what they ask of each other. The main window alone
// implements this; a page never includes, casts to or numbers another page: it asks here.
#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace platform {

// The pages in tab order.
enum class PageId { Cluster, Spots, Send, Dxcc, Summit };
inline constexpr int kPageCount = 5;

// The DX Summit form exchanges a page can start.
enum class SummitForm { Search, Spot };

// What became of a line handed to the cluster, and the node it went to.
enum class ClusterSendResult { NotConnected, Failed, Sent };
struct ClusterSendOutcome {
    ClusterSendResult result = ClusterSendResult::NotConnected;
    QString node;
};
// The node's answer to a line that went: it took it (its own spot came back, or another
// answer), it refused it ("Sorry, this is a duplicate"), it said nothing for a while, or
// the connection ended first.
enum class ClusterReply { Accepted, Refused, NoAnswer, ConnectionLost };

class PageRoutes {
public:
    virtual ~PageRoutes() = default;

    // The window.
    virtual void SetPageCaption(PageId page, const QString& text) = 0;
    virtual void SetActivePage(PageId page) = 0;
    virtual PageId ActivePage() const = 0;
    // Asks the Cluster page whether the program may end, and ends it when it agrees.
    virtual void RequestExit() = 0;
    virtual void ShowAbout() = 0;
    // Tells the window that a pop-up of the active page's menu is about to open.
    virtual void InitMenuPopup(QMenu* menu, int index) = 0;
    // The main window (parent of message boxes).
    virtual QWidget* Window() = 0;

    // The DXCC page comes up with the answer for `callsign` (Cluster, Spots, Summit pages).
    virtual void LookUpCallsign(const QString& callsign) = 0;
    // The Cluster page comes up and finds the text in the terminal (Spots page).
    virtual void FindInLog(const QString& text) = 0;
    // Sends a line to the cluster as if typed on the Cluster page (Send page). When it went,
    // the node's next reply line comes back to the Send page (ClusterReplied).
    virtual ClusterSendOutcome SendClusterCommand(const QString& command) = 0;
    // The Send page comes up with DX Summit as its target (Summit page).
    virtual void ChooseSummitTarget() = 0;
    // The Summit page fetches the spot form and shows `note` meanwhile (Send page).
    virtual void FetchSummitSpotForm(const QString& note) = 0;
    // The Summit page posts a filled-in spot form (Send page).
    virtual void PostSummitSpotForm(const QString& body) = 0;
    // The spot form the Send page asked for is stored under `url` (Summit page).
    virtual void SpotFormFetched(const QString& url) = 0;
    // The Summit page makes sure the user's own DX Summit callsign is set, asking for it
    // when it is not; false when it is still missing (Send page, before a post).
    virtual bool EnsureSummitCallsign() = 0;
    // The post the Send page asked for has ended: posted or not, and why, in words for the
    // user (Summit page).
    virtual void SummitPostEnded(bool posted, const QString& text) = 0;
    // A transfer of the web half starts or ends: the status icon shows it (Summit page).
    virtual void NetworkActivity(bool running) = 0;
};

}  // namespace platform

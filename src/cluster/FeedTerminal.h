// One connection as the Cluster page shows it: its feed and a terminal of its own. What the
// feed says goes to that terminal; what it asks of the user goes to the page, with the
// connection named.
#pragma once

#include <QString>
#include <string_view>

#include "ClusterFeed.h"
#include "TerminalView.h"

class FeedTerminal;

// The Cluster page as a connection's terminal sees it.
class FeedTerminalOwner {
public:
    virtual ~FeedTerminalOwner() = default;
    virtual void ConnectionStateChanged(FeedTerminal& connection) = 0;
    virtual void ConnectionNeedsCallsign(FeedTerminal& connection) = 0;
    virtual void ConnectionCommandLine(FeedTerminal& connection, const QString& text,
                                       bool secret) = 0;
    virtual void ConnectionKeepAliveSent(FeedTerminal& connection) = 0;
};

class FeedTerminal : private FeedObserver, private FeedPrompter {
public:
    FeedTerminal(ClusterFeed& feed, FeedTerminalOwner& owner);
    ~FeedTerminal() override;
    FeedTerminal(const FeedTerminal&) = delete;
    FeedTerminal& operator=(const FeedTerminal&) = delete;

    ClusterFeed& Feed() const { return feed_; }
    TerminalView& Terminal() { return terminal_; }
    const TerminalView& Terminal() const { return terminal_; }
    // The words of the connection's tab: the cluster's name and its state.
    QString Title() const;
    // "connecting", "logged in", "connected", "waiting to reconnect" or "closed".
    QString StateText() const;

    // The command line of the connection while another one is shown: it comes back with the
    // connection's tab (a password typed for one node never goes to another).
    struct CommandLine {
        QString text;
        bool secret = false;
    };
    CommandLine& KeptCommandLine() { return kept_; }

private:
    // FeedObserver
    void TerminalText(std::string_view text) override { terminal_.AppendToTerminal(text); }
    void StateChanged() override { owner_.ConnectionStateChanged(*this); }
    void TextReceived() override { terminal_.RestartScrollTimer(); }
    void KeepAliveSent() override { owner_.ConnectionKeepAliveSent(*this); }
    void CustomAlertMarked() override { terminal_.MarkCustomAlert(); }
    // FeedPrompter
    void CallsignNeeded() override { owner_.ConnectionNeedsCallsign(*this); }
    void SetCommandLine(const QString& text, bool secret) override {
        owner_.ConnectionCommandLine(*this, text, secret);
    }

    ClusterFeed& feed_;
    FeedTerminalOwner& owner_;
    TerminalView terminal_;
    CommandLine kept_;
};

// After the user's spot or announcement went to the cluster: the node's answer to it. The
// next line the node sends is the answer, except the traffic of other stations meanwhile
// (their spots, announcements and talk) and the node's prompt; the user's own spot coming
// back is the node taking it. Only received text counts: the program's own lines (echoed
// commands, connection notices) are not the node's. No answer within a while, or the
// connection ending first, is said as such.
#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "ClusterFeed.h"

class ClusterReplyWatch : private FeedObserver {
public:
    enum class Outcome { Accepted, Refused, NoAnswer, ConnectionLost };
    // The answer line comes with Accepted and Refused; empty otherwise.
    using Callback = std::function<void(Outcome outcome, const QString& line)>;

    ClusterReplyWatch(ClusterFeed& feed, Callback callback);
    ~ClusterReplyWatch() override;
    ClusterReplyWatch(const ClusterReplyWatch&) = delete;
    ClusterReplyWatch& operator=(const ClusterReplyWatch&) = delete;

    // A line has just gone to the node: the next answer is its. `ownCall` is the user's
    // callsign (with or without SSID); `dxCall` the spotted call of a spot, else empty. A
    // watch still waiting for an earlier line gives that one up.
    void Expect(const QString& ownCall, const QString& dxCall);
    bool Waiting() const { return waiting_; }
    ClusterFeed& Feed() const { return feed_; }
    // How long the node has to answer; tests shorten it.
    void SetWaitMs(int ms) { timer_.setInterval(ms); }
    int WaitMs() const { return timer_.interval(); }

    // The sender of a broadcast or talk line ("DX de Q1ABC:", "To ALL de Q1ABC:"), without
    // its SSID; empty for other lines.
    static QString SenderOf(const QString& line);
    // What a line of the node is: traffic of other stations (skipped), the user's own
    // broadcast (taken), a refusal, or another answer.
    static bool IsOtherStationsTraffic(const QString& line, const QString& ownCall,
                                       const QString& dxCall);
    static bool IsRefusal(const QString& line);

    static constexpr int kWaitMs = 15000;

private:
    void TerminalText(std::string_view text) override;
    void StateChanged() override;
    void ReceiveStarted() override { receiving_ = true; }
    void TextReceived() override { receiving_ = false; }
    void Finish(Outcome outcome, const QString& line);

    ClusterFeed& feed_;
    Callback callback_;
    QTimer timer_;
    bool waiting_ = false;
    bool receiving_ = false;  // the terminal text now comes from the node
    QString ownCall_, dxCall_;
    std::string partial_;  // received text after the last line end
};

// Cuts the cluster's text stream into lines, classifies them (announcement, DX spot, other)
// and tells the page what to show, store, play and list. No widgets: the page is the sink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spots/DxSpot.h"

// What the stream processing asks of the Cluster page.
class StreamSink {
public:
    virtual ~StreamSink() = default;
    // Login and password prompts; may rewrite the line. False drops the rest of the text.
    virtual bool HandlePrompts(std::string& line) = 0;
    // While replaying, each line clears the password-prompt state instead.
    virtual void ClearPasswordPrompt() {}
    virtual void AppendToTerminal(std::string_view text) = 0;
    virtual bool AcceptSpot(const DxSpot&) { return true; }
    virtual bool ShowAnnouncements() { return true; }
    virtual void PlayAnnouncementAlert() {}
    virtual void PlaySpotAlert() {}
    virtual void PlayWwvAlert() {}
    // After the line has been appended: it is the terminal's last complete line.
    virtual void RaiseCustomAlerts(std::string_view) {}
    virtual void StartReceiveAnimation() {}
    virtual void EnqueueSpot(const DxSpot&) {}
    virtual void AppendSpotRows(const SpotList&) {}
};

class StreamProcessor {
public:
    explicit StreamProcessor(StreamSink& sink) : sink_(sink) {}

    // Processes one piece of text (8-bit, one character per byte).
    void ProcessText(std::string_view text, bool replaying = false);

    const SpotList& Spots() const { return spotList_; }
    const AnnouncementList& Announcements() const { return announcementList_; }
    void ClearSpotList() { spotList_.clear(); }
    void ClearAnnouncements() { announcementList_.clear(); }
    const std::string& PendingLine() const { return pendingLine_; }
    std::uint64_t TrafficCount() const { return trafficCount_; }
    void AddTraffic(std::uint64_t count) { trafficCount_ += count; }

    // A line that never ends is processed as a line once it is this long.
    static constexpr std::size_t kMaxPendingLine = 64 * 1024;

private:
    // Calls onLine(start, length) for each complete line (or prompt) of `text`, in order,
    // and keeps an unfinished last line in pendingLine_.
    template <typename OnLine>
    void CutLines(std::string& text, OnLine onLine);
    // False when the prompt handling stopped the call.
    bool ProcessLine(std::string& line, bool replaying);
    void FlushTerminal();
    void HandOverSpots(bool replaying);

    StreamSink& sink_;
    std::string pendingLine_;
    SpotList newSpots_;
    SpotList spotList_;
    AnnouncementList announcementList_;
    std::string terminalBuffer_;
    std::uint64_t trafficCount_ = 0;
};

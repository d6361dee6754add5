#include "StreamProcessor.h"

#include "ShowDxAnswer.h"

namespace {

// Terminal text goes out in batches of about this size: few appends, little memory.
constexpr std::size_t kTerminalBatch = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool Contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

bool EndsWith(std::string_view s, std::string_view what) {
    return s.size() >= what.size() && s.substr(s.size() - what.size()) == what;
}

// An unfinished last line that asks for an answer (login, callsign, password).
bool LooksLikePrompt(std::string_view text) {
    std::string_view t = TrimRight(text);
    return EndsWith(t, "n:") || EndsWith(t, "d:") || EndsWith(t, "l:") || Contains(t, "n :") ||
           Contains(t, "d :");
}

}  // namespace

void StreamProcessor::ProcessText(std::string_view piece, bool replaying) {
    if (held_) {
        // Text keeps its order: it waits behind the held line.
        waiting_.push_back(WaitingPiece{std::string(piece), replaying});
        return;
    }
    trafficCount_ += piece.size();
    if (!replaying) sink_.StartReceiveAnimation();

    std::string text;
    text.reserve(pendingLine_.size() + piece.size());
    text.append(pendingLine_);
    text.append(piece);
    pendingLine_.clear();
    ProcessCut(text, replaying);
}

void StreamProcessor::ProcessCut(std::string& text, bool replaying) {
    // Each line is handled right after it is cut, while it is still in the cache.
    std::string line;  // one buffer for every line: no allocation per line
    const std::size_t heldAt = CutLines(text, [&](std::size_t start, std::size_t length) {
        if (length == 0) return true;
        line.assign(text, start, length);
        return ProcessLine(line, replaying);
    });
    if (heldAt != std::string::npos) {
        held_ = true;
        heldText_.assign(text, heldAt);
    }
    // What was handled before a held line is shown and listed now.
    FlushTerminal();
    HandOverSpots(replaying);
    sink_.TextProcessed();
}

void StreamProcessor::ResumeHeld(bool drop) {
    if (!held_) return;
    held_ = false;
    std::string text = std::move(heldText_);
    heldText_.clear();
    if (drop)
        CutLines(text, [](std::size_t, std::size_t) { return true; });
    else
        ProcessCut(text, false);
    while (!held_ && !waiting_.empty()) {
        WaitingPiece next = std::move(waiting_.front());
        waiting_.pop_front();
        ProcessText(next.text, next.replaying);
    }
}

void StreamProcessor::EndOfStream() {
    if (held_ || pendingLine_.empty()) return;
    // Shown as it came, and nothing more: a cut spot line must not join the spot list.
    FlushTerminal();
    std::string line = std::move(pendingLine_);
    pendingLine_.clear();
    line.resize(TrimRight(line).size());
    if (!line.empty()) sink_.AppendToTerminal(line.append("\r\n"));
}

void StreamProcessor::ShowPendingPrompt() {
    if (held_ || !EndsWith(TrimRight(pendingLine_), ">")) return;
    EndOfStream();
}

// Lines end at CR (an LF right after it belongs to it) or at a bare LF; two BELs stand for a
// CR LF. One pass over the text: every search starts where the previous one stopped.
template <typename OnLine>
std::size_t StreamProcessor::CutLines(std::string& text, OnLine onLine) {
    std::size_t pos = 0;
    std::size_t belScan = 0;
    while (pos < text.size()) {
        // The first BEL becomes CR, the next one LF.
        belScan = std::max(belScan, pos);
        std::size_t bel = text.find('\a', belScan);
        if (bel != std::string::npos) {
            text[bel] = '\r';
            std::size_t next = text.find('\a', bel + 1);
            if (next != std::string::npos) text[next] = '\n';
            belScan = next == std::string::npos ? text.size() : next + 1;
        } else {
            belScan = text.size();
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (end == text.size()) {
            std::string_view rest(text.data() + pos, text.size() - pos);
            if (LooksLikePrompt(rest) || rest.size() >= kMaxPendingLine) {
                if (!onLine(pos, rest.size())) return pos;
            } else {
                pendingLine_.assign(rest);
            }
            return std::string::npos;
        }
        const std::size_t length = TrimRight(std::string_view(text.data() + pos, end - pos)).size();
        const std::size_t start = pos;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        if (!onLine(start, length)) return start;
    }
    return std::string::npos;
}

bool StreamProcessor::ProcessLine(std::string& line, bool replaying) {
    if (prompts_) {
        if (replaying) {
            prompts_->ClearPasswordPrompt();
        } else if (prompts_->Listening()) {
            FlushTerminal();  // the prompt handling may write to the terminal itself
            if (prompts_->HandlePrompts(line) == PromptHandler::Answer::Hold) return false;
        }
    }

    if (Contains(line, "To ALL ") || Contains(line, "ALL de ")) {
        if (sink_.ShowAnnouncements()) {
            terminalBuffer_.append(line).append("\r\n");
            if (!replaying) sink_.PlayAnnouncementAlert();
        }
        announcementList_.push_back(line);
        if (announcementLimit_ && announcementList_.size() > announcementLimit_)
            announcementList_.pop_front();
        return true;
    }
    if (Contains(line, "DX de ")) {
        DxSpot spot = DxSpot::FromLine(line);
        if (!sink_.AcceptSpot(spot)) return true;
        if (line.compare(0, 5, "DX de") == 0) {
            if (!replaying) sink_.PlaySpotAlert();
            if (!spot.dxCall().empty()) newSpots_.push_back(std::move(spot));
        }
        terminalBuffer_.append(line).append("\r\n");
        if (terminalBuffer_.size() >= kTerminalBatch) FlushTerminal();
        // The custom marker goes on this line, so it must be the terminal's last one then.
        if (!replaying && sink_.CustomAlertsApply(line)) {
            FlushTerminal();
            sink_.RaiseCustomAlerts(line);
        }
        return true;
    }
    terminalBuffer_.append(line).append("\r\n");
    if (!replaying && Contains(line, "WWV")) sink_.PlayWwvAlert();
    // A line of the node's spot listing (sh/dx) is shown as it came and listed as a spot,
    // silently: these spots are not new.
    if (auto spotLine = show_dx::ToSpotLine(line)) {
        DxSpot spot = DxSpot::FromLine(*spotLine);
        if (!spot.dxCall().empty() && sink_.AcceptSpot(spot)) {
            newSpots_.push_back(std::move(spot));
            listed_.resize(newSpots_.size(), false);
            listed_.back() = true;
        }
    }
    if (terminalBuffer_.size() >= kTerminalBatch) FlushTerminal();
    return true;
}

void StreamProcessor::FlushTerminal() {
    if (terminalBuffer_.empty()) return;
    sink_.AppendToTerminal(terminalBuffer_);
    terminalBuffer_.clear();
}

void StreamProcessor::SetListLimits(std::size_t spots, std::size_t announcements) {
    spotLimit_ = spots;
    announcementLimit_ = announcements;
    if (announcementLimit_ && announcementList_.size() > announcementLimit_)
        announcementList_.erase(announcementList_.begin(),
                                announcementList_.end() - static_cast<std::ptrdiff_t>(announcementLimit_));
    if (spotLimit_ && spotList_.size() > spotLimit_) {
        const std::size_t drop = spotList_.size() - spotLimit_;
        spotList_.erase(spotList_.begin(), spotList_.begin() + static_cast<std::ptrdiff_t>(drop));
        sink_.SpotsDropped(drop);
        sink_.AppendSpotRows(spotList_);
    }
}

void StreamProcessor::HandOverSpots(bool replaying) {
    if (newSpots_.empty()) return;
    listed_.resize(newSpots_.size(), false);
    const std::size_t first = spotList_.size();
    for (DxSpot& spot : newSpots_) spotList_.push_back(std::move(spot));
    // A deque keeps its elements in place as it grows, so these stay valid.
    if (!replaying) {
        spoken_.clear();
        for (std::size_t i = 0; i < newSpots_.size(); ++i)
            if (!listed_[i]) spoken_.push_back(&spotList_[first + i]);
        if (!spoken_.empty()) sink_.EnqueueSpots(spoken_);
    }
    newSpots_.clear();
    listed_.clear();
    if (spotLimit_ && spotList_.size() > spotLimit_) {
        const std::size_t drop = spotList_.size() - spotLimit_;
        spotList_.erase(spotList_.begin(), spotList_.begin() + static_cast<std::ptrdiff_t>(drop));
        sink_.SpotsDropped(drop);
    }
    sink_.AppendSpotRows(spotList_);
}

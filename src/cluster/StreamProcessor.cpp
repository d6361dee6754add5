#include "StreamProcessor.h"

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
    trafficCount_ += piece.size();
    if (!replaying) sink_.StartReceiveAnimation();

    std::string text;
    text.reserve(pendingLine_.size() + piece.size());
    text.append(pendingLine_);
    text.append(piece);
    pendingLine_.clear();

    // Each line is handled right after it is cut, while it is still in the cache. A stop
    // asked by the prompt handling ends the handling, not the cutting: the unfinished last
    // line is still kept for the next text.
    bool stopped = false;
    std::string line;  // one buffer for every line: no allocation per line
    CutLines(text, [&](std::size_t start, std::size_t length) {
        if (stopped || length == 0) return;
        line.assign(text, start, length);
        if (!ProcessLine(line, replaying)) {
            // Nothing more of this text is shown or stored.
            terminalBuffer_.clear();
            stopped = true;
        }
    });
    if (stopped) return;
    FlushTerminal();
    HandOverSpots(replaying);
}

// Lines end at CR (an LF right after it belongs to it) or at a bare LF; two BELs stand for a
// CR LF. One pass over the text: every search starts where the previous one stopped.
template <typename OnLine>
void StreamProcessor::CutLines(std::string& text, OnLine onLine) {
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
            if (LooksLikePrompt(rest) || rest.size() >= kMaxPendingLine)
                onLine(pos, rest.size());
            else
                pendingLine_.assign(rest);
            return;
        }
        const std::size_t length = TrimRight(std::string_view(text.data() + pos, end - pos)).size();
        const std::size_t start = pos;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        onLine(start, length);
    }
}

bool StreamProcessor::ProcessLine(std::string& line, bool replaying) {
    if (replaying) {
        sink_.ClearPasswordPrompt();
    } else {
        FlushTerminal();  // the prompt handling may write to the terminal itself
        if (!sink_.HandlePrompts(line)) return false;
    }

    if (Contains(line, "To ALL ") || Contains(line, "ALL de ")) {
        if (sink_.ShowAnnouncements()) {
            terminalBuffer_.append(line).append("\r\n");
            if (!replaying) sink_.PlayAnnouncementAlert();
        }
        announcementList_.push_back(line);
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
        if (!replaying) {
            FlushTerminal();
            sink_.RaiseCustomAlerts(line);
        }
        return true;
    }
    terminalBuffer_.append(line).append("\r\n");
    if (!replaying && Contains(line, "WWV")) sink_.PlayWwvAlert();
    if (terminalBuffer_.size() >= kTerminalBatch) FlushTerminal();
    return true;
}

void StreamProcessor::FlushTerminal() {
    if (terminalBuffer_.empty()) return;
    sink_.AppendToTerminal(terminalBuffer_);
    terminalBuffer_.clear();
}

void StreamProcessor::HandOverSpots(bool replaying) {
    if (newSpots_.empty()) return;
    for (DxSpot& spot : newSpots_) {
        spotList_.push_back(std::move(spot));
        if (!replaying) sink_.EnqueueSpot(spotList_.back());
    }
    newSpots_.clear();
    sink_.AppendSpotRows(spotList_);
}

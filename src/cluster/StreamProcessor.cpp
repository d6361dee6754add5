#include "StreamProcessor.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "ListedSpots.h"
#include "NodeLines.h"
#include "platform/SafeText.h"
#include "spots/SpotReader.h"
#include "spots/SpotTime.h"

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

// An unfinished last line that asks for an answer (login, callsign, password). Its first
// `seen` characters were an unfinished line that asked nothing: only what came after them
// can make it ask, so a line that grows piece by piece is not searched from its start again.
bool LooksLikePrompt(std::string_view text, std::size_t seen = 0) {
    if (seen > 0 && TrimRight(text.substr(seen)).empty()) return false;
    std::string_view t = TrimRight(text);
    std::string_view tail = t.substr(seen >= 2 ? seen - 2 : 0);
    return EndsWith(t, "n:") || EndsWith(t, "d:") || EndsWith(t, "l:") || Contains(tail, "n :") ||
           Contains(tail, "d :");
}

// A spot as the spot list keeps it: its line no longer than kLongestSpotLine.
DxSpot Listed(DxSpot spot) {
    if (spot.line.size() > StreamProcessor::kLongestSpotLine)
        spot.line = TrimRight(spot.line.substr(0, StreamProcessor::kLongestSpotLine));
    return spot;
}

}  // namespace

void StreamProcessor::BeginReplay(const ReplayPlan& plan) {
    replayPlanned_ = true;
    replayAt_ = plan.start;
    shownFrom_ = plan.shownFrom;
}

void StreamProcessor::ProcessText(std::string_view piece, bool replaying) {
    if (replaying && replayPlanned_ && !held_ && replayAt_ < shownFrom_) {
        // The part before the shown lines is handled with the terminal quiet. It ends at a
        // line boundary, so the cutting into lines is the same as in one piece.
        const std::size_t quiet =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), shownFrom_ - replayAt_));
        replayAt_ += quiet;
        terminalQuiet_ = true;
        ProcessPiece(piece.substr(0, quiet), true);
        terminalQuiet_ = false;
        piece.remove_prefix(quiet);
        if (piece.empty()) return;
    }
    if (replaying && replayPlanned_) replayAt_ += piece.size();
    ProcessPiece(piece, replaying);
}

void StreamProcessor::ProcessPiece(std::string_view piece, bool replaying) {
    if (held_) {
        // Text keeps its order: it waits behind the held line.
        waiting_.push_back(WaitingPiece{std::string(piece), replaying});
        return;
    }
    trafficCount_ += piece.size();
    if (!replaying) sink_.StartReceiveAnimation();

    // The pending line moves into the text instead of being copied: a line that grows over
    // many pieces is never copied whole for each of them.
    const std::size_t known = pendingLine_.size();
    std::string text = std::move(pendingLine_);
    pendingLine_.clear();
    text.append(piece);
    ProcessCut(text, replaying, known);
}

void StreamProcessor::ProcessCut(std::string& text, bool replaying, std::size_t known) {
    // Each line is handled right after it is cut, while it is still in the cache.
    std::string line;  // one buffer for every line: no allocation per line
    const std::size_t heldAt = CutLines(
        text, pendingLine_,
        [&](std::size_t start, std::size_t length) {
            if (length == 0) return true;
            line.assign(text, start, length);
            return ProcessLine(line, replaying);
        },
        known);
    if (heldAt != std::string::npos) {
        held_ = true;
        heldText_.assign(text, heldAt);
    }
    // What was handled before a held line is shown and listed now.
    FlushTerminal();
    if (skippedInText_ > 0 && !replaying) sink_.SpotLinesSkipped(skippedInText_);
    skippedInText_ = 0;
    HandOverSpots(replaying);
    sink_.TextProcessed();
}

void StreamProcessor::ResumeHeld(bool drop) {
    if (!held_) return;
    held_ = false;
    std::string text = std::move(heldText_);
    heldText_.clear();
    if (drop)
        CutLines(text, pendingLine_, [](std::size_t, std::size_t) { return true; });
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
    platform::RemoveControlCharacters(line);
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
std::size_t StreamProcessor::CutLines(std::string& text, std::string& pending, OnLine onLine,
                                      std::size_t known) {
    std::size_t pos = 0;
    std::size_t belScan = known;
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
        std::size_t end = std::max(pos, known);
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (end == text.size()) {
            std::string_view rest(text.data() + pos, text.size() - pos);
            if (LooksLikePrompt(rest, known > pos ? known - pos : 0) ||
                rest.size() >= kMaxPendingLine) {
                if (!onLine(pos, rest.size())) return pos;
            } else if (pos == 0) {
                pending.swap(text);  // all of it waits: taken over, not copied
            } else {
                pending.assign(rest);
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
    // What a node sends is shown and listed as text: escape sequences and other control
    // characters would recolour or hide it, and would end up in the table's cells.
    if (platform::RemoveControlCharacters(line)) {
        line.resize(TrimRight(line).size());
        if (line.empty()) return true;
    }
    if (prompts_) {
        if (replaying) {
            prompts_->ClearPasswordPrompt();
        } else if (prompts_->Listening()) {
            FlushTerminal();  // the prompt handling may write to the terminal itself
            if (prompts_->HandlePrompts(line) == PromptHandler::Answer::Hold) return false;
        }
    }

    DxSpot spot;
    const LineKind kind = Classify(line, spot, spotLine_);
    switch (kind) {
        case LineKind::Announcement:
        case LineKind::Talk:
            // Talk to the user is shown whatever "Show Announcements" says: it is no
            // broadcast, and nobody else will repeat it.
            if (kind == LineKind::Talk || sink_.ShowAnnouncements()) {
                terminalBuffer_.append(line).append("\r\n");
                if (!replaying) sink_.PlayAnnouncementAlert();
            }
            if (kind == LineKind::Talk && !replaying) {
                FlushTerminal();
                sink_.TalkReceived(line);
            }
            if (kind == LineKind::Announcement && !replaying) sink_.AnnouncementListed(line);
            announcementList_.push_back(line);
            announcementBytes_ += line.size();
            TrimAnnouncements();
            return true;
        case LineKind::RefusedSpot:
            return true;
        case LineKind::NewSpot:
        case LineKind::SpotLine: {
            StreamSink::SpotFate fate = StreamSink::SpotFate::New;
            if (kind == LineKind::NewSpot) {
                if (!spot.dxCall().empty()) fate = sink_.FateOf(spot);
                if (!replaying && fate == StreamSink::SpotFate::New) sink_.PlaySpotAlert();
                if (spot.dxCall().empty())
                    ++skippedInText_;
                else if (fate != StreamSink::SpotFate::Repeat)
                    ListNewSpot(spot, fate == StreamSink::SpotFate::Ignored);
            }
            terminalBuffer_.append(line).append("\r\n");
            if (terminalBuffer_.size() >= kTerminalBatch) FlushTerminal();
            // The custom marker goes on this line, so it must be the terminal's last one then.
            if (!replaying && fate == StreamSink::SpotFate::New && sink_.CustomAlertsApply(line)) {
                FlushTerminal();
                sink_.RaiseCustomAlerts(line);
            }
            return true;
        }
        case LineKind::ListedSpot:
        case LineKind::UnreadListing:
        case LineKind::Other:
            break;
    }
    terminalBuffer_.append(line).append("\r\n");
    if (!replaying && Contains(line, "WWV")) sink_.PlayWwvAlert();
    // A line of the node's spot listing (sh/dx) is shown as it came and listed as a spot,
    // silently: these spots are not new.
    if (kind == LineKind::ListedSpot) {
        if (sink_.FateOf(spot) != StreamSink::SpotFate::Repeat) {
            // The listing's date goes with the spot: the list is ordered by it, the table
            // shows it.
            const DxSpot listed = Listed(spot);
            if (const std::string_view date = spot_time::FindDate(line); !date.empty())
                newSpots_.AppendLine(spot_time::WithDate(listed.line, date));
            else
                newSpots_.push_back(listed);
            listed_.resize(newSpots_.size(), false);
            listed_.back() = true;
        }
    } else if (kind == LineKind::UnreadListing) {
        ++skippedInText_;
    }
    if (terminalBuffer_.size() >= kTerminalBatch) FlushTerminal();
    return true;
}

void StreamProcessor::ListNewSpot(const DxSpot& spot, bool unspoken) {
    newSpots_.push_back(Listed(spot));
    if (unspoken) {
        unspoken_.resize(newSpots_.size(), false);
        unspoken_.back() = true;
    }
}

StreamProcessor::LineKind StreamProcessor::Classify(std::string_view line, DxSpot& spot,
                                                    std::string& spotLine) const {
    // Most lines are spots: no announcement or talk begins like one.
    const bool startsAsSpot = line.starts_with("DX de ");
    if (!startsAsSpot) {
        if (node_lines::IsAnnouncement(line)) return LineKind::Announcement;
        if (node_lines::IsTalkTo(line, ownCallsign_)) return LineKind::Talk;
    }
    if (startsAsSpot || Contains(line, "DX de ")) {
        spot = DxSpot::FromLine(line);
        if (!sink_.AcceptSpot(spot)) return LineKind::RefusedSpot;
        return startsAsSpot ? LineKind::NewSpot : LineKind::SpotLine;
    }
    // CC Cluster's CC11 lines are new spots, and the rows of a node's listing (sh/dx) spots
    // it had: each is listed as the "DX de" line the node would have sent for it.
    spot_reader::SpotFields fields;
    const spot_reader::Reading cc11 = spot_reader::ReadCc11Line(line, fields);
    if (cc11 != spot_reader::Reading::NotASpot) {
        spot = DxSpot::FromLine(line);
        if (cc11 == spot_reader::Reading::Spot) {
            spotLine = spot_reader::WriteDxDeLine(fields);
            spot = DxSpot::FromLine(spotLine);
        }
        return sink_.AcceptSpot(spot) ? LineKind::NewSpot : LineKind::RefusedSpot;
    }
    switch (spot_reader::ReadListingRow(line, fields)) {
        case spot_reader::Reading::Spot:
            spotLine = spot_reader::WriteDxDeLine(fields);
            spot = DxSpot::FromLine(spotLine);
            return sink_.AcceptSpot(spot) ? LineKind::ListedSpot : LineKind::Other;
        case spot_reader::Reading::Unreadable:
            return LineKind::UnreadListing;
        case spot_reader::Reading::NotASpot:
            break;
    }
    return LineKind::Other;
}

bool StreamProcessor::AnnouncementOrTalk(std::string_view line) const {
    if (platform::HasControlCharacters(line)) {
        std::string cleaned(line);
        platform::RemoveControlCharacters(cleaned);
        return AnnouncementOrTalk(cleaned);
    }
    return !line.starts_with("DX de ") &&
           (node_lines::IsAnnouncement(line) || node_lines::IsTalkTo(line, ownCallsign_));
}

void StreamProcessor::SetOwnCallsign(std::string_view callsign) {
    while (!callsign.empty() && IsBlank(callsign.front())) callsign.remove_prefix(1);
    ownCallsign_.assign(TrimRight(callsign));
}

void StreamProcessor::FlushTerminal() {
    if (terminalBuffer_.empty()) return;
    if (!terminalQuiet_) sink_.AppendToTerminal(terminalBuffer_);
    terminalBuffer_.clear();
}

void StreamProcessor::SetListLimits(std::size_t spots, std::size_t announcements) {
    spotLimit_ = spots;
    announcementLimit_ = announcements;
    TrimAnnouncements();
    if (const std::size_t drop = SpotsOverLimits()) {
        spotList_->DropFront(drop);
        sink_.SpotsDropped(drop);
        sink_.AppendSpotRows(*spotList_);
    }
}

std::size_t StreamProcessor::SpotsOverLimits() const {
    if (!spotLimit_) return 0;
    const std::size_t over = spotList_->size() > spotLimit_ ? spotList_->size() - spotLimit_ : 0;
    return std::max(over, spotList_->OldestBeyond(spotLimit_ * kListBytesPerEntry));
}

void StreamProcessor::TrimAnnouncements() {
    if (!announcementLimit_) return;
    const std::size_t byteLimit = announcementLimit_ * kListBytesPerEntry;
    while (!announcementList_.empty() &&
           (announcementList_.size() > announcementLimit_ || announcementBytes_ > byteLimit)) {
        announcementBytes_ -= announcementList_.front().size();
        announcementList_.pop_front();
    }
}

void StreamProcessor::HandOverSpots(bool replaying) {
    if (newSpots_.empty()) return;
    listed_.resize(newSpots_.size(), false);
    // New spots join at the end, as they came; the listing's go where their times put them.
    const std::size_t first = spotList_->size();
    for (std::size_t i = 0; i < newSpots_.size(); ++i) {
        if (listed_[i])
            listedSpots_.push_back(newSpots_[i]);
        else
            spotList_->push_back(newSpots_[i]);
    }
    // A deque keeps its elements in place as it grows, so these stay valid until the
    // listing's spots go in; the speaker copies the lines at once.
    if (!replaying) {
        spoken_.clear();
        unspoken_.resize(newSpots_.size(), false);
        std::size_t at = first;
        for (std::size_t i = 0; i < newSpots_.size(); ++i) {
            if (listed_[i]) continue;
            if (!unspoken_[i]) spoken_.push_back(&(*spotList_)[at]);
            ++at;
        }
        if (!spoken_.empty()) sink_.EnqueueSpots(spoken_);
    }
    newSpots_.clear();
    listed_.clear();
    unspoken_.clear();
    listed_spots::Placed placed;
    placed.from = spotList_->size();
    if (!listedSpots_.empty()) {
        const std::int64_t now =
            (utcNow_ ? utcNow_() : static_cast<std::int64_t>(std::time(nullptr))) / 60;
        placed = listed_spots::Place(*spotList_, listedSpots_, now, spotLimit_);
        listedSpots_.clear();
    }
    std::size_t from = std::min(first, placed.from);
    if (const std::size_t drop = SpotsOverLimits()) {
        spotList_->DropFront(drop);
        sink_.SpotsDropped(drop);
        from -= std::min(from, drop);
    }
    if (placed.moved)
        sink_.SpotsReordered(*spotList_, from);
    else
        sink_.AppendSpotRows(*spotList_);
}

StreamProcessor::LineEffect StreamProcessor::ReplayEffect(std::string_view line) const {
    LineEffect effect;
    std::string cleaned;  // as ProcessLine cleans it
    if (platform::HasControlCharacters(line)) {
        cleaned.assign(line);
        platform::RemoveControlCharacters(cleaned);
        line = TrimRight(cleaned);
    }
    if (line.empty()) return effect;
    DxSpot spot;
    std::string spotLine;
    switch (Classify(line, spot, spotLine)) {
        case LineKind::Announcement:
            effect.announcement = true;
            effect.shown = sink_.ShowAnnouncements();
            break;
        case LineKind::Talk:
            effect.announcement = true;
            effect.shown = true;
            break;
        case LineKind::RefusedSpot:
            break;
        case LineKind::NewSpot:
            effect.shown = true;
            effect.spot = !spot.dxCall().empty();
            break;
        case LineKind::ListedSpot:
            effect.shown = true;
            effect.spot = true;
            break;
        case LineKind::SpotLine:
        case LineKind::UnreadListing:
        case LineKind::Other:
            effect.shown = true;
            break;
    }
    return effect;
}

// Cuts replayed pieces into lines exactly as ProcessText does, without processing them, and
// tells for each line where in the text it starts and whether the cutting could start afresh
// there: with nothing of an earlier line pending. (Whether a BEL there would become a CR or
// an LF makes no difference: either ends a line, and the empty lines between are skipped.)
class ReplayLines {
public:
    explicit ReplayLines(std::uint64_t offset) : offset_(offset) {}

    template <typename OnLine>  // onLine(start, line, fresh)
    void Feed(std::string_view piece, OnLine onLine) {
        const std::size_t pendingSize = pending_.size();
        text_.assign(pending_).append(piece);
        pending_.clear();
        const std::uint64_t base = offset_ - pendingSize;
        StreamProcessor::CutLines(
            text_, pending_,
            [&](std::size_t start, std::size_t length) {
                onLine(base + start, std::string_view(text_).substr(start, length),
                       start > 0 || pendingSize == 0);
                return true;
            },
            pendingSize);
        offset_ += piece.size();
    }

private:
    std::uint64_t offset_;  // of the next piece in the text
    std::string pending_;
    std::string text_;
};

StreamProcessor::ReplayPlan StreamProcessor::ReplayStart(const ReadText& read,
                                                         std::size_t terminalLines) const {
    // A text that joins a waiting line, or waits itself, is replayed whole.
    if (terminalLines == 0 || spotLimit_ == 0 || announcementLimit_ == 0 || held_ ||
        !pendingLine_.empty())
        return {};
    // First the places where a replay could begin: the first of every piece (read and cut
    // only, nothing decided). And the first announcement: fewer than the list keeps must all
    // be replayed.
    std::vector<std::uint64_t> starts;
    ReplayLines scan(0);
    std::uint64_t end = 0;
    std::uint64_t firstAnnouncement = UINT64_MAX;
    bool whole = read(0, [&](std::string_view piece) {
        const std::uint64_t pieceStart = end;
        end += piece.size();
        bool found = false;
        scan.Feed(piece, [&](std::uint64_t start, std::string_view line, bool fresh) {
            if (fresh && !found && start >= pieceStart) {
                starts.push_back(start);
                found = true;
            }
            // The first letters tell most lines apart, so every line can be looked at.
            if (firstAnnouncement == UINT64_MAX && AnnouncementOrTalk(line))
                firstAnnouncement = start;
        });
        return true;
    });
    if (!whole || starts.size() < 2) return {};
    // Then back from the end, a stretch at a time, what the lines leave, until the part read
    // fills the terminal and both lists: what lies before it would be dropped again.
    // On the way, the latest place from which the terminal still fills: the lines before
    // it need not be shown, even when the lists need all of the text.
    std::size_t shown = 0, spots = 0, announcements = 0;
    std::uint64_t shownFrom = 0;
    for (std::size_t i = starts.size(); i-- > 0;) {
        const std::uint64_t stretchEnd = i + 1 < starts.size() ? starts[i + 1] : end;
        ReplayLines lines(starts[i]);
        bool past = false;
        if (!read(starts[i], [&](std::string_view piece) {
                lines.Feed(piece, [&](std::uint64_t start, std::string_view line, bool) {
                    if (start >= stretchEnd) {
                        past = true;
                        return;
                    }
                    const LineEffect effect = ReplayEffect(line);
                    shown += effect.shown;
                    spots += effect.spot;
                    announcements += effect.announcement;
                });
                return !past;
            }))
            return {};
        if (shown >= terminalLines && shownFrom == 0) shownFrom = starts[i];
        if (shown >= terminalLines && spots >= spotLimit_ &&
            (announcements >= announcementLimit_ || starts[i] <= firstAnnouncement))
            return {starts[i], shownFrom};
    }
    return {0, shownFrom};
}

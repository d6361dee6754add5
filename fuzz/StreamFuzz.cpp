// The stream processing must give the same lines whether a text arrives whole or in pieces
// of any size (a node's text is cut wherever TCP pleases).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/StreamProcessor.h"

namespace {

// Sees every live line (as the login conversation does) and what reaches the terminal.
struct Recorder : StreamSink, PromptHandler {
    std::string terminal;
    std::vector<std::string> lines;
    Answer HandlePrompts(std::string& line) override {
        lines.push_back(line);
        return Answer::Go;
    }
    void AppendToTerminal(std::string_view text) override { terminal.append(text); }
};

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\a'; }

// An unfinished line that ends a piece and looks like a login or password prompt is answered
// at once (a node sends its prompt without a line end): a cut there changes the lines by
// design, so cuts go elsewhere.
bool LooksLikePrompt(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || (t.back() >= '\t' && t.back() <= '\r')))
        t.remove_suffix(1);
    auto ends = [&](std::string_view w) {
        return t.size() >= w.size() && t.substr(t.size() - w.size()) == w;
    };
    return ends("n:") || ends("d:") || ends("l:") || t.find("n :") != t.npos ||
           t.find("d :") != t.npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the cuts; the rest is the text.
    unsigned seed = data[0] | (data[1] << 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    // A line that never ends is let through at this length: whole and cut texts differ there.
    if (text.size() >= StreamProcessor::kMaxPendingLine) return 0;

    Recorder whole;
    StreamProcessor one(whole);
    one.SetPromptHandler(&whole);
    one.ProcessText(text);

    Recorder cut;
    StreamProcessor many(cut);
    many.SetPromptHandler(&cut);
    std::size_t pos = 0;
    std::size_t lineStart = 0;
    while (pos < text.size()) {
        seed = seed * 1103515245u + 12345u;
        std::size_t end = std::min(text.size(), pos + 1 + (seed >> 16) % 1100);
        for (std::size_t i = pos; i < end; ++i)
            if (IsLineEnd(text[i])) lineStart = i + 1;
        // Move a cut that would leave a prompt-like unfinished line to that line's end.
        while (end < text.size() && lineStart < end &&
               LooksLikePrompt(text.substr(lineStart, end - lineStart))) {
            while (end < text.size() && !IsLineEnd(text[end])) ++end;
            if (end < text.size()) lineStart = ++end;
        }
        many.ProcessText(text.substr(pos, end - pos));
        pos = end;
    }

    if (whole.lines != cut.lines || whole.terminal != cut.terminal ||
        one.PendingLine() != many.PendingLine() || one.Spots().size() != many.Spots().size() ||
        one.Announcements() != many.Announcements() || one.TrafficCount() != many.TrafficCount())
        std::abort();
    for (std::size_t i = 0; i < one.Spots().size(); ++i)
        if (one.Spots()[i].line != many.Spots()[i].line) std::abort();
    return 0;
}

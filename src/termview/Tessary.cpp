#include "Tessary.h"

#include <QAccessible>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "ClusterLexer.h"

extern "C" tessary::sptr_t TerminalFunction(void* instance, unsigned int message,
                                            tessary::uptr_t wParam, tessary::sptr_t lParam);

namespace {

// Styling works through the text in pieces of about this size so that restyling a long log
// never needs a style buffer as large as the log.
constexpr long kStylingPiece = 256 * 1024;
constexpr const char* kNullLexerName = "null";

std::unordered_set<const Tessary*>& LiveViews() {
    static std::unordered_set<const Tessary*> views;
    return views;
}

}  // namespace

Tessary::Tessary(QWidget* parent) : QsciScintillaBase(parent) {
    // Scintilla asks the container for styles; the container is this view's ClusterViewer.
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &Tessary::OnStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &Tessary::OnUpdateUi);
    LiveViews().insert(this);
}

Tessary::~Tessary() { LiveViews().erase(this); }

Tessary* Tessary::FromInstance(void* instance) {
    auto* view = static_cast<Tessary*>(instance);
    return LiveViews().count(view) ? view : nullptr;
}

tessary::sptr_t Tessary::Message(unsigned int message, tessary::uptr_t wParam,
                                 tessary::sptr_t lParam) {
    switch (message) {
        case SCI_SETLEXER:
            SelectLexer(wParam == tessary::kClusterViewerLexer ? Lexer::ClusterViewer
                                                               : Lexer::None);
            return 0;
        case SCI_SETLEXERLANGUAGE: {
            const char* name = reinterpret_cast<const char*>(lParam);
            bool ours = name && std::strcmp(name, tessary::kClusterViewerName) == 0;
            SelectLexer(ours ? Lexer::ClusterViewer : Lexer::None);
            return 0;
        }
        case SCI_GETLEXER:
            return lexer_ == Lexer::ClusterViewer ? tessary::kClusterViewerLexer
                                                  : tessary::kNoLexer;
        case SCI_GETLEXERLANGUAGE:
            return LexerLanguage(reinterpret_cast<char*>(lParam));
        case SCI_SETSTYLEBITS:
        case SCI_LOADLEXERLIBRARY:
        case SCI_PRIVATELEXERCALL:
            return 0;
        case SCI_GETDIRECTPOINTER:
            return reinterpret_cast<tessary::sptr_t>(this);
        case SCI_GETDIRECTFUNCTION:
            return reinterpret_cast<tessary::sptr_t>(&TerminalFunction);
        default:
            return SendScintilla(message, static_cast<unsigned long>(wParam),
                                 static_cast<long>(lParam));
    }
}

tessary::sptr_t Tessary::LexerLanguage(char* buffer) const {
    const char* name =
        lexer_ == Lexer::ClusterViewer ? tessary::kClusterViewerName : kNullLexerName;
    if (buffer) std::strcpy(buffer, name);
    return static_cast<tessary::sptr_t>(std::strlen(name));
}

void Tessary::paintEvent(QPaintEvent* event) {
    // Styles made by the other lexer are stale: let the paint ask for all of them again.
    if (styledWith_ != lexer_) SendScintilla(SCI_STARTSTYLING, 0UL, 0xffL);
    QsciScintillaBase::paintEvent(event);
}

void Tessary::OnUpdateUi(int) {
    // Screen readers follow the caret; with single-byte text its offset is its position.
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(this, static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)));
    QAccessible::updateAccessibility(&event);
}

void Tessary::OnStyleNeeded(int position) {
    try {
        long length = SendScintilla(SCI_GETLENGTH);
        long target = std::clamp<long>(position, 0, length);
        long from = styledWith_ == lexer_ ? SendScintilla(SCI_GETENDSTYLED) : 0;
        styledWith_ = lexer_;
        // Text appended since the last styling may complete a pattern that the lexer looked
        // for near the old end, so back up over the look-ahead and restart at a line start.
        from = std::max(0L, from - static_cast<long>(termview::kLookAhead));
        long start =
            SendScintilla(SCI_POSITIONFROMLINE,
                          static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, from)));
        long lastLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(target));
        long end =
            lastLine + 1 < SendScintilla(SCI_GETLINECOUNT)
                ? SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1))
                : length;
        while (start < end) {
            long stop = end;
            if (stop - start > kStylingPiece) {
                long line = SendScintilla(SCI_LINEFROMPOSITION,
                                          static_cast<unsigned long>(start + kStylingPiece));
                stop = std::min(
                    end, SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)));
                if (stop <= start) stop = end;
            }
            StyleRange(start, stop, length);
            start = stop;
        }
    } catch (...) {
        // Out of memory for the style buffer: the text stays as it was styled.
    }
}

void Tessary::StyleRange(long start, long end, long documentLength) {
    long count = end - start;
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0xffL);
    if (lexer_ != Lexer::ClusterViewer) {
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(count), 0L);
        return;
    }
    int initial =
        start > 0
            ? static_cast<int>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(start - 1)))
            : tessary::kStylePlain;
    long window = std::min(documentLength, end + static_cast<long>(termview::kLookAhead)) - start;
    const char* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), window));
    if (!text) return;
    styles_.resize(static_cast<std::size_t>(count));
    termview::ColouriseClusterDoc(std::string_view(text, static_cast<std::size_t>(window)),
                                  styles_.size(), initial, styles_.data());
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(count),
                  reinterpret_cast<const char*>(styles_.data()));
}

#include "TerminalView.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/ContextMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "termview/TessaryApi.h"

using namespace tessary;

namespace {

constexpr int kMarkerMargin = 1;
constexpr int kMarkerMarginWidth = 15;
// Margin 1 shows markers 25 to 31 only.
constexpr std::uint32_t kMarkerMarginMask = 0xFE000000u;
constexpr std::uint32_t kMarginBackground = 0x00FFFF;
constexpr int kScrollWidth = 550;
constexpr long kNoStyleBits = 3;

struct MarkerLook {
    int number;
    int symbol;
    std::uint32_t fore;
    std::uint32_t back;
};
constexpr MarkerLook kMarkers[] = {
    {TerminalView::kCustomAlertMarker, SC_MARK_ARROW, 0x003200, 0x0000FF},
    {TerminalView::kFindMarker, SC_MARK_SHORTARROW, 0x320000, 0xC8E6C8},
};

}  // namespace

TerminalView::TerminalView(QObject* parent) : QObject(parent) {
    scrollTimer_.setSingleShot(true);
    connect(&scrollTimer_, &QTimer::timeout, this, &TerminalView::OnScrollTimer);
    followTimer_.setSingleShot(true);
    followTimer_.setInterval(kFollowIntervalMs);
    connect(&followTimer_, &QTimer::timeout, this, &TerminalView::ScrollToEnd);
    appendTimer_.setSingleShot(true);
    appendTimer_.setInterval(kAppendIntervalMs);
    connect(&appendTimer_, &QTimer::timeout, this, [this] { TakeInPending(); });
}

TerminalView::~TerminalView() {
    scrollTimer_.stop();
    followTimer_.stop();
    appendTimer_.stop();
    delete view_.data();
    if (library_ && library_->isLoaded()) library_->unload();
}

bool TerminalView::Load(QWidget* parent) {
    if (view_) return true;
    // By absolute path: a bare name would be looked up from QtCore's place, not ours. The
    // program folder first, then the program file's own folder, then an installed copy's
    // private library folder.
    for (const QString& folder : platform::LibraryFolders()) {
        library_ =
            std::make_unique<QLibrary>(folder + QLatin1Char('/') + QLatin1String(kLibraryFileName));
        // The library stays mapped once loaded: Qt keeps pointers into it (widget and
        // accessibility classes) beyond any one view, and a second view may still live.
        library_->setLoadHints(QLibrary::PreventUnloadHint);
        if (library_->load()) break;
        library_.reset();
    }
    if (!library_) return false;
    auto create = reinterpret_cast<CreateViewFunction>(library_->resolve(kCreateViewSymbol));
    function_ = reinterpret_cast<TerminalFunctionType>(library_->resolve(kTerminalFunctionSymbol));
    QWidget* view = nullptr;
    if (create && function_) view = create(parent, &instance_);
    if (!view || !instance_) {
        delete view;
        instance_ = nullptr;
        function_ = nullptr;
        library_->unload();
        library_.reset();
        return false;
    }
    view_ = view;
    view->setObjectName(QStringLiteral("Terminal"));
    view->setAccessibleName(QStringLiteral("Terminal"));
    view->setProperty("controlId", static_cast<int>(IDC_TERMINAL));

    // Cluster text is one byte per character, and with modification notices on every append
    // would cost in proportion to the whole log.
    Send(SCI_SETCODEPAGE, 0);
    Send(SCI_SETMODEVENTMASK, 0);
    Send(SCI_USEPOPUP, 0);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { emit ContextMenuRequested(view->mapToGlobal(at)); });
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) {
        QWidget* viewport = area->viewport();
        platform::EnableContextMenu(viewport);
        // The Menu key opens the menu at the caret, on the line it is on.
        platform::SetKeyboardMenuPosition(viewport, [this, viewport] {
            const auto pos = static_cast<std::uintptr_t>(CurrentPos());
            const QPoint caret(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, pos)),
                               static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, pos)));
            const int half =
                static_cast<int>(Send(SCI_TEXTHEIGHT, Send(SCI_LINEFROMPOSITION, pos))) / 2;
            const QRect shown = viewport->rect();
            return QPoint(std::clamp(caret.x(), shown.left(), shown.right()),
                          std::clamp(caret.y() + half, shown.top(), shown.bottom()));
        });
        viewport->installEventFilter(this);
        connect(viewport, &QWidget::customContextMenuRequested, this,
                [this, viewport](const QPoint& at) {
                    emit ContextMenuRequested(viewport->mapToGlobal(at));
                });
    }
    if (parent) view->show();
    return true;
}

std::intptr_t TerminalView::Send(unsigned int message, std::uintptr_t wParam,
                                 std::intptr_t lParam) const {
    if (!view_ || !function_) return 0;
    if (!pending_.empty()) TakeInPending();
    return function_(instance_, message, wParam, lParam);
}

void TerminalView::SetupTerminal(const TerminalStyles& styles) {
    if (!view_) return;
    Send(SCI_SETREADONLY, 1);
    Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_SETMARGINWIDTHN, 0, 0);
    Send(SCI_SETMARGINWIDTHN, kMarkerMargin, 0);
    Send(SCI_SETMARGINMASKN, kMarkerMargin, kMarkerMarginMask);
    Send(SCI_SETEOLMODE, 0);
    Send(SCI_SETFOLDMARGINCOLOUR, 1, kMarginBackground);
    for (const MarkerLook& m : kMarkers) {
        Send(SCI_MARKERDEFINE, m.number, m.symbol);
        Send(SCI_MARKERSETFORE, m.number, m.fore);
        Send(SCI_MARKERSETBACK, m.number, m.back);
    }
    ApplyTerminalStyles(styles);
}

void TerminalView::SetStyle(int style, std::uint32_t fore, std::uint32_t back, int size,
                            const QByteArray& font) {
    Send(SCI_STYLESETFORE, style, fore);
    Send(SCI_STYLESETBACK, style, back);
    if (size > 0) Send(SCI_STYLESETSIZE, style, size);
    if (!font.isEmpty()) {
        Send(SCI_STYLESETFONT, style, reinterpret_cast<std::intptr_t>(font.constData()));
    }
}

void TerminalView::ApplyTerminalStyles(const TerminalStyles& styles) {
    if (!view_) return;
    const QByteArray font = platform::ToLatin1(styles.screenFont);
    Send(SCI_SETVIEWEOL, 0);
    Send(SCI_SETVIEWWS, 0);
    Send(SCI_SETSCROLLWIDTH, kScrollWidth);
    Send(SCI_SETLEXER, kNoLexer);
    SetStyle(STYLE_DEFAULT, styles.textColor, styles.backColor, styles.fontSize, font);
    Send(SCI_STYLECLEARALL);
    Send(SCI_SETLEXER, kClusterViewerLexer);
    Send(SCI_SETSTYLEBITS, kNoStyleBits);
    Send(SCI_SETWRAPMODE, wordWrap_ ? 1 : 0);
    SetStyle(kStylePlain, styles.textColor, styles.backColor, styles.fontSize, font);
    Send(SCI_STYLESETUNDERLINE, STYLE_DEFAULT, 0);
    Send(SCI_STYLECLEARALL);
    SetStyle(kStyleSpot, styles.spotsColor, styles.backColor, 0, {});
    SetStyle(kStyleReport, styles.wwvColor, styles.backColor, 0, {});
    SetStyle(kStyleAnnouncement, styles.announcesColor, styles.backColor, 0, {});
    SetStyle(kStyleMessage, styles.messageColor, styles.backColor, 0, {});
    Send(SCI_SETCARETFORE, styles.textColor);
    // A found text and any selection show in reverse video: readable on every kind of line,
    // where the platform's light grey vanished on the plain text's light grey.
    Send(SCI_SETSELFORE, 1, styles.backColor & 0xFFFFFFu);
    Send(SCI_SETSELBACK, 1, styles.textColor & 0xFFFFFFu);
}

void TerminalView::AppendToTerminal(std::string_view bytes) {
    if (!view_ || bytes.empty()) return;
    AddPending(bytes);
    if (appendTimer_.isActive() && pending_.size() < kAppendBatchBytes) return;
    // Text after a quiet spell goes in at once; a stream goes in every kAppendIntervalMs.
    const qint64 since = lastTakeIn_.isValid() ? lastTakeIn_.elapsed() : kAppendIntervalMs;
    if (since >= kAppendIntervalMs || pending_.size() >= kAppendBatchBytes)
        TakeInPending();
    else
        appendTimer_.start(static_cast<int>(kAppendIntervalMs - since));
}

void TerminalView::AddPending(std::string_view bytes) {
    // Every CR and LF ends a line for the view. Each of the two searches runs ahead over the
    // text once, so that ordinary text costs a memchr and one append.
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    auto next = [&](char c, std::size_t from) {
        const void* at = from < size ? std::memchr(data + from, c, size - from) : nullptr;
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : size;
    };
    const auto width = static_cast<std::size_t>(lineWidth_);
    std::size_t nextCr = next('\r', 0), nextLf = next('\n', 0);
    std::size_t copied = 0;  // bytes before this are in pending_
    std::size_t start = 0;   // of the current piece of a line
    while (true) {
        if (nextCr < start) nextCr = next('\r', start);
        if (nextLf < start) nextLf = next('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        // A break where the line reaches the width: after `width` characters of it in all.
        while (width > 0 && column_ + (end - start) > width) {
            const std::size_t at = start + (column_ < width ? width - column_ : 0);
            pending_.append(data + copied, at - copied).append("\r\n");
            copied = start = at;
            column_ = 0;
        }
        if (end == size) {
            column_ += end - start;
            break;
        }
        column_ = 0;
        start = end + 1;
    }
    pending_.append(data + copied, size - copied);
}

void TerminalView::TakeInPending() const {
    if (pending_.empty() || !view_ || !function_) return;
    const std::string text = std::move(pending_);
    pending_.clear();
    auto* self = const_cast<TerminalView*>(this);
    self->appendTimer_.stop();
    self->lastTakeIn_.start();
    Send(SCI_SETREADONLY, 0);
    Send(SCI_APPENDTEXT, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
    if (autoScroll_) {
        // Scrolling repaints the whole view, so the caret moves now and the view follows soon.
        Send(SCI_SETEMPTYSELECTION, static_cast<std::uintptr_t>(TextLength()));
        if (!followTimer_.isActive()) self->followTimer_.start();
    }
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETREADONLY, 1);
    if (lineLimit_ > 0) self->CutToLimit(false);
}

void TerminalView::SetLineLimit(long lines) {
    lineLimit_ = std::max(lines, 0L);
    if (lineLimit_ > 0) CutToLimit(true);
}

long TerminalView::TextLines() const {
    const long lines = LineCount();
    // The text ends with a line end, so Scintilla counts an empty last line.
    return TextLength() > 0 && Send(SCI_POSITIONFROMLINE, lines - 1) == TextLength() ? lines - 1
                                                                                     : lines;
}

void TerminalView::CutToLimit(bool exact) {
    if (!view_ || lineLimit_ <= 0) return;
    const long linesOver = TextLines() - lineLimit_;
    const long bytesOver = TextLength() - ByteLimit();
    if (linesOver <= 0 && bytesOver <= 0) return;
    if (!exact && linesOver < std::max(lineLimit_ / 10, 1L) && bytesOver < ByteLimit() / 10) return;
    // Whole lines go: as many as the line limit asks, or those that hold the bytes over.
    long over = std::max(linesOver, 0L);
    if (bytesOver > 0) {
        long line =
            static_cast<long>(Send(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(bytesOver)));
        if (Send(SCI_POSITIONFROMLINE, line) < bytesOver) ++line;
        over = std::max(over, line);
    }
    // An unfinished last line stays (it is the one that text still joins).
    over = std::min(over, LineCount() - 1);
    if (over <= 0) return;
    const long end = static_cast<long>(Send(SCI_POSITIONFROMLINE, over));
    // A reader who scrolled back keeps the lines in front of him.
    const long topLine =
        static_cast<long>(Send(SCI_DOCLINEFROMVISIBLE, Send(SCI_GETFIRSTVISIBLELINE)));
    // The lines that stay keep their styles: telling the view so spares a styling pass over
    // the whole text at the next paint (it would restart from the cut).
    const long styled = static_cast<long>(Send(SCI_GETENDSTYLED));
    Send(SCI_SETREADONLY, 0);
    Send(SCI_DELETERANGE, 0, end);
    if (styled > end) Send(SCI_STARTSTYLING, static_cast<std::uintptr_t>(styled - end), 0xff);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETREADONLY, 1);
    if (!autoScroll_)
        Send(SCI_SETFIRSTVISIBLELINE, Send(SCI_VISIBLEFROMDOCLINE, std::max(topLine - over, 0L)));
    findPos_ = std::max(findPos_ - end, 0L);
}

void TerminalView::RestartScrollTimer(int milliseconds) { scrollTimer_.start(milliseconds); }

void TerminalView::OnScrollTimer() {
    scrollTimer_.stop();
    CutToLimit(true);  // the text has come to rest: back to the limits exactly
    ScrollToEnd();
}

void TerminalView::ScrollToEnd() {
    if (autoScroll_) Send(SCI_SETSEL, static_cast<std::uintptr_t>(-1), -1);
}

void TerminalView::SetWordWrap(bool on) {
    wordWrap_ = on;
    Send(SCI_SETWRAPMODE, on ? 1 : 0);
}

bool TerminalView::ToggleWordWrap() {
    bool wrapped = view_ ? Send(SCI_GETWRAPMODE) != 0 : wordWrap_;
    Send(SCI_SETWRAPMODE, wrapped ? 0 : 1);
    wordWrap_ = !wrapped;
    RestartScrollTimer();
    return wordWrap_;
}

bool TerminalView::FindInLog(std::string_view text, bool wholeWord) {
    if (!view_ || text.empty()) return false;
    long end = TextLength();
    if (findPos_ < 1) findPos_ = CurrentPos();
    // After Clear Text the old position can lie past the end, which would search backwards.
    if (findPos_ >= end) findPos_ = 0;
    if (text != lastFindText_) {
        Send(SCI_GOTOPOS, 0);
        findPos_ = 0;
    }
    lastFindText_ = std::string(text);
    Send(SCI_SETSELECTIONEND, Send(SCI_GETSELECTIONSTART));

    TextToFind find{findPos_, end, lastFindText_.c_str(), 0, 0};
    std::intptr_t found = Send(SCI_FINDTEXT, wholeWord ? SCFIND_WHOLEWORD : 0,
                               reinterpret_cast<std::intptr_t>(&find));
    if (found < 0) {
        Send(SCI_GOTOLINE, Send(SCI_GETLINECOUNT));
        findPos_ = 0;
        return false;
    }
    Send(SCI_SETMARGINWIDTHN, kMarkerMargin, kMarkerMarginWidth);
    Send(SCI_GOTOPOS, find.foundMin);
    Send(SCI_MARKERADD, Send(SCI_LINEFROMPOSITION, CurrentPos()), kFindMarker);
    Send(SCI_SETSEL, find.foundMin, find.foundMax);
    findPos_ = find.foundMax;
    return true;
}

void TerminalView::ShowMarkerMargin() {
    if (Send(SCI_GETMARGINWIDTHN, kMarkerMargin) == 0) {
        Send(SCI_SETMARGINWIDTHN, kMarkerMargin, kMarkerMarginWidth);
    }
}

void TerminalView::MarkCustomAlert() {
    if (!view_) return;
    ShowMarkerMargin();
    // The text ends with a line break, so the last complete line is the one before the last.
    long line = LineCount() - 2;
    if (line >= 0) Send(SCI_MARKERADD, line, kCustomAlertMarker);
}

void TerminalView::ClearText() {
    if (!view_) return;
    Send(SCI_SETREADONLY, 0);
    Send(SCI_CLEARALL);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETREADONLY, 1);
    column_ = 0;
}

void TerminalView::ClearBookmarks() {
    if (!view_) return;
    Send(SCI_MARKERDELETEALL, static_cast<std::uintptr_t>(-1));
    Send(SCI_SETMARGINWIDTHN, kMarkerMargin, 0);
}

std::string TerminalView::Text() const {
    long length = TextLength();
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Send(SCI_GETTEXT, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string TerminalView::SelectedText() const {
    if (Send(SCI_GETSELECTIONEND) == Send(SCI_GETSELECTIONSTART)) return {};
    // With no buffer Scintilla answers the size the text needs, its terminating zero included.
    std::intptr_t size = Send(SCI_GETSELTEXT);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    Send(SCI_GETSELTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}

long TerminalView::TextLength() const { return static_cast<long>(Send(SCI_GETTEXTLENGTH)); }

long TerminalView::LineCount() const { return static_cast<long>(Send(SCI_GETLINECOUNT)); }

long TerminalView::CurrentPos() const { return static_cast<long>(Send(SCI_GETCURRENTPOS)); }

unsigned TerminalView::MarkersOnLine(long line) const {
    return static_cast<unsigned>(Send(SCI_MARKERGET, line));
}

bool TerminalView::MarkerMarginShown() const {
    return Send(SCI_GETMARGINWIDTHN, kMarkerMargin) > 0;
}

std::vector<int> TerminalView::StylesOf(long start, long end) const {
    std::vector<int> styles;
    if (!view_) return styles;
    StyleToEnd();
    for (long p = start; p < end; ++p) styles.push_back(static_cast<int>(Send(SCI_GETSTYLEAT, p)));
    return styles;
}

void TerminalView::StyleToEnd() const {
    // What a paint of the end would ask for: the text not yet styled, and nothing before it.
    Send(SCI_COLOURISE, Send(SCI_GETENDSTYLED), -1);
}

bool TerminalView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* widget = static_cast<QWidget*>(watched);
        emit DoubleClicked(
            widget->mapToGlobal(static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    return QObject::eventFilter(watched, event);
}

std::string TerminalView::LineAt(const QPoint& globalPosition) const {
    if (!view_) return {};
    QWidget* surface = view_;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view_.data())) surface = area->viewport();
    const QPoint at = surface->mapFromGlobal(globalPosition);
    const std::intptr_t position =
        Send(SCI_POSITIONFROMPOINT, static_cast<std::uintptr_t>(std::max(at.x(), 0)),
             std::max(at.y(), 0));
    const std::intptr_t line = Send(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(position));
    const std::intptr_t length = Send(SCI_LINELENGTH, static_cast<std::uintptr_t>(line));
    // A cluster line is short; a huge one is no spot and not worth copying.
    if (length <= 0 || length > 4096) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    Send(SCI_GETLINE, static_cast<std::uintptr_t>(line),
         reinterpret_cast<std::intptr_t>(text.data()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

bool TerminalView::CopySelectionAsText() const {
    std::string text = SelectedText();
    if (text.empty()) return false;
    QGuiApplication::clipboard()->setText(platform::FromLatin1(text));
    return true;
}

std::vector<TerminalMenuItem> TerminalView::ContextMenuItems(bool haveSpots,
                                                             bool haveAnnouncements) const {
    if (!view_) return {};
    long selection = static_cast<long>(Send(SCI_GETSELECTIONEND) - Send(SCI_GETSELECTIONSTART));
    return ContextMenuItems(TextLength(), selection, haveSpots, haveAnnouncements);
}

std::vector<TerminalMenuItem> TerminalView::ContextMenuItems(long textLength, long selectionLength,
                                                             bool haveSpots,
                                                             bool haveAnnouncements) {
    std::vector<TerminalMenuItem> items;
    if (textLength <= 0) return items;
    if (selectionLength > 0) {
        // A callsign is 3 to 15 characters long; anything else is not worth looking up.
        if (selectionLength >= 3 && selectionLength <= 15) {
            items.push_back({ID_DXCC, QStringLiteral("DXCC")});
            items.push_back({});
        }
        items.push_back({ID_COPY_AS_TEXT, QStringLiteral("Copy as text")});
        return items;
    }
    items.push_back({ID_CLEAR_TEXT, QStringLiteral("Clear Window")});
    items.push_back({});
    if (haveSpots) items.push_back({ID_SAVE_SPOTS, QStringLiteral("Save DX Spots...")});
    if (haveAnnouncements) {
        items.push_back({ID_SAVE_ANNOUNCEMENTS, QStringLiteral("Save Announces...")});
    }
    items.push_back({ID_SAVE_LOG, QStringLiteral("Save Full Log...")});
    return items;
}

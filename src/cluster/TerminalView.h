// The Cluster page's terminal: loads libTessary.so, makes its one view and drives it with
// Scintilla messages only (set-up, colours, appending, scrolling, find, markers, clearing).
#pragma once

#include <QElapsedTimer>
#include <QLibrary>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The terminal's colours (0x00BBGGRR) and font, with the values used when none are stored.
struct TerminalStyles {
    std::uint32_t backColor = 0x000000;
    std::uint32_t textColor = 0xC0C0C0;
    std::uint32_t spotsColor = 0x00FF00;
    std::uint32_t wwvColor = 0xFF80FF;
    std::uint32_t announcesColor = 0xFF8080;
    std::uint32_t messageColor = 0x00FFFF;
    QString screenFont = QStringLiteral("Courier New");
    int fontSize = 8;
};

// One item of the terminal's context menu; id 0 is a separator.
struct TerminalMenuItem {
    int id = 0;
    QString text;
    bool operator==(const TerminalMenuItem&) const = default;
};

class TerminalView : public QObject {
    Q_OBJECT
public:
    enum : int {
        IDC_TERMINAL = 1000,
        ID_SAVE_LOG = 32784,
        ID_CLEAR_TEXT = 32794,
        ID_SAVE_SPOTS = 32807,
        ID_SAVE_ANNOUNCEMENTS = 32810,
        ID_COPY_AS_TEXT = 32813,
        ID_DXCC = 32814,
    };
    enum : int { kCustomAlertMarker = 26, kFindMarker = 27 };
    static constexpr int kScrollDelayMs = 1000;
    // While text streams in, the view scrolls to the end at most this often.
    static constexpr int kFollowIntervalMs = 50;

    explicit TerminalView(QObject* parent = nullptr);
    // Destroys the view before it unloads the library that holds the view's code.
    ~TerminalView() override;

    // Loads libTessary.so from the program folder and makes the view a child of `parent`
    // (shown with it; the caller places it). False when the library or the view is missing;
    // every other operation then does nothing.
    bool Load(QWidget* parent);
    bool IsLoaded() const { return view_ != nullptr; }
    QWidget* View() const { return view_; }

    // A Scintilla message to the view; 0 without a view.
    std::intptr_t Send(unsigned int message, std::uintptr_t wParam = 0,
                       std::intptr_t lParam = 0) const;

    // Once, right after Load: read-only, no undo, hidden marker margin, markers 26 and 27,
    // then the styles.
    void SetupTerminal(const TerminalStyles& styles);
    void ApplyTerminalStyles(const TerminalStyles& styles);

    // Adds 8-bit text at the end; with auto scroll on the caret goes to the end and the view
    // follows it within kFollowIntervalMs. Text that streams in reaches the view at most
    // every kAppendIntervalMs (every append makes it lay out and paint itself again), and at
    // once for anything that asks the view (every message sent first takes the text in).
    void AppendToTerminal(std::string_view bytes);
    static constexpr int kAppendIntervalMs = 40;
    static constexpr std::size_t kAppendBatchBytes = 1 << 20;
    // Timer 1: a second after the last received text, the caret goes to the end once more
    // (when auto scroll is on). Restarting it coalesces bursts into one scroll.
    void RestartScrollTimer(int milliseconds = kScrollDelayMs);
    bool ScrollTimerActive() const { return scrollTimer_.isActive(); }
    bool FollowPending() const { return followTimer_.isActive(); }

    // The scrollback: at most `lines` lines are kept, and at most kBytesPerLine bytes a line
    // on average (lines that are all long would otherwise make a limit of lines no limit of
    // memory); the oldest leave first; 0 keeps all. Removing lines from the top moves the
    // whole text, so while text streams in the view lets the text grow a tenth past either
    // limit and then cuts it back to both; a second after the last text (timer 1) it cuts
    // back exactly.
    void SetLineLimit(long lines);
    long LineLimit() const { return lineLimit_; }
    long ByteLimit() const { return lineLimit_ * kBytesPerLine; }
    static constexpr long kBytesPerLine = 128;

    // A line longer than `characters` goes on over as many continuation lines as it needs, so
    // that no line costs the view more to lay out than a screenful of ordinary ones and every
    // character the node sent stays readable; 0 leaves lines as they come.
    void SetLineWidth(long characters) { lineWidth_ = std::max(characters, 0L); }
    long LineWidth() const { return lineWidth_; }
    // Lines of text (the empty line after the last line end is not counted).
    long TextLines() const;

    void SetAutoScroll(bool on) { autoScroll_ = on; }
    bool AutoScroll() const { return autoScroll_; }
    void SetWordWrap(bool on);
    bool WordWrap() const { return wordWrap_; }
    // Word Wrap command: flips the view's wrap mode and restarts timer 1; the new state.
    bool ToggleWordWrap();

    // Searches for `text` (letter case ignored) from where the last hit ended, selects and
    // marks the hit; after the last hit the caret goes to the end and the next search starts
    // at the top. True when found.
    bool FindInLog(std::string_view text, bool wholeWord);
    // Custom alert: marker 26 on the last complete line.
    void MarkCustomAlert();
    void ClearText();
    void ClearBookmarks();

    std::string Text() const;
    std::string SelectedText() const;
    long TextLength() const;
    long LineCount() const;
    long CurrentPos() const;
    // Marker bit set of a line (bit n = marker n).
    unsigned MarkersOnLine(long line) const;
    bool MarkerMarginShown() const;
    // Styling is lazy (only what is painted): this styles the rest of the text the way a
    // paint at the end would. StylesOf reads styles after it (for checks, not the page).
    void StyleToEnd() const;
    std::vector<int> StylesOf(long start, long end) const;

    // The text of the line under a global position of the view, without its line end.
    std::string LineAt(const QPoint& globalPosition) const;

    // Puts the selection on the clipboard as text; one byte per character.
    bool CopySelectionAsText() const;

    // The context menu's items for the current text and selection; empty means no menu.
    std::vector<TerminalMenuItem> ContextMenuItems(bool haveSpots, bool haveAnnouncements) const;
    static std::vector<TerminalMenuItem> ContextMenuItems(long textLength, long selectionLength,
                                                          bool haveSpots, bool haveAnnouncements);

signals:
    // A right click or a press-and-hold on the view, at this global position.
    void ContextMenuRequested(const QPoint& globalPosition);
    // A double click on the view, at this global position (the view still selects the word).
    void DoubleClicked(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnScrollTimer();
    // Adds text to what waits for the view, lines longer than the width broken up.
    void AddPending(std::string_view bytes);
    // Hands the text waiting for the view to it.
    void TakeInPending() const;
    // Removes the oldest lines beyond the limits; unless `exact`, only once the text is a
    // tenth past one of them.
    void CutToLimit(bool exact);
    void ScrollToEnd();
    void SetStyle(int style, std::uint32_t fore, std::uint32_t back, int size,
                  const QByteArray& font);
    void ShowMarkerMargin();

    std::unique_ptr<QLibrary> library_;
    QPointer<QWidget> view_;
    void* instance_ = nullptr;
    std::intptr_t (*function_)(void*, unsigned int, std::uintptr_t, std::intptr_t) = nullptr;

    QTimer scrollTimer_;
    QTimer followTimer_;
    QTimer appendTimer_;
    QElapsedTimer lastTakeIn_;
    mutable std::string pending_;  // appended text the view has not taken in yet
    bool autoScroll_ = true;
    bool wordWrap_ = false;
    long findPos_ = 0;
    long lineLimit_ = 0;
    long lineWidth_ = 0;
    // Characters since the last line end of all the text appended, the waiting text included.
    std::size_t column_ = 0;
    std::string lastFindText_;
};

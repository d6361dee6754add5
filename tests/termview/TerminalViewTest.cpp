// The program's side of the terminal: appending, scrolling, find, markers, clearing and the
// context menu through Scintilla messages to the real library, and working on without it.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TerminalFixture.h"
#include "termview/TessaryApi.h"

namespace {

using tessary::SCI_GETREADONLY;
using tessary::SCI_GETWRAPMODE;
using tessary::SCI_GOTOPOS;
using tessary::SCI_SETSEL;

// Five CR LF lines: three begin with DX de in either case, one is plain and one a WWV report; the
// last holds a byte above 127.
const std::string kSpots =
    "DX de K1ABC:     14025.0  JA1XYZ       CQ   1200Z\r\n"
    "hello there\r\n"
    "DX de W1AW:      7010.0  VK2ABC       tnx  1201Z\r\n"
    "WWV de W1AW <18>: SFI=150\r\n"
    "dx de G3XYZ:     3510.0  Q1XYZ\xE9       1202Z\r\n";

class TerminalViewTest : public TerminalFixture {
protected:
    // Byte position where the given line starts.
    long LineStart(long line) {
        return static_cast<long>(terminal_.Send(tessary::SCI_POSITIONFROMLINE, line));
    }
    // Markers come back as a bit mask, bit n for marker n; this reads one bit.
    bool Marked(long line, int marker) { return (terminal_.MarkersOnLine(line) >> marker) & 1u; }
    std::pair<long, long> Selection() {
        return {terminal_.Send(tessary::SCI_GETSELECTIONSTART),
                terminal_.Send(tessary::SCI_GETSELECTIONEND)};
    }
};

TEST_F(TerminalViewTest, AppendedBytesReadBackUnchangedAndViewStaysReadOnly) {
    // The text arrives in two pieces and then an empty one, which must change nothing.
    terminal_.AppendToTerminal(kSpots.substr(0, 20));
    terminal_.AppendToTerminal(kSpots.substr(20));
    terminal_.AppendToTerminal("");
    EXPECT_EQ(terminal_.Text(), kSpots);  // the Latin-1 byte too: code page 0
    // Five lines ended by CR LF, plus the empty line after the last, make 6.
    EXPECT_EQ(terminal_.LineCount(), 6);
    EXPECT_EQ(terminal_.Send(SCI_GETREADONLY), 1);
    EXPECT_EQ(terminal_.View()->objectName(), "Terminal");
    EXPECT_EQ(terminal_.View()->accessibleName(), "Terminal");
}

TEST_F(TerminalViewTest, AutoScrollFollowsTheEndOnlyWhenOn) {
    std::string many;
    for (int i = 0; i < 40; ++i) many += kSpots;
    // 40 copies make 200 lines; with auto scroll on, the caret is at the end as soon as the append
    // returns.
    terminal_.AppendToTerminal(many);
    EXPECT_EQ(terminal_.CurrentPos(), terminal_.TextLength());
    // The view follows the end later; the test waits until nothing is pending.
    QTRY_VERIFY(!terminal_.FollowPending());
    const auto firstVisible = [this] { return terminal_.Send(tessary::SCI_GETFIRSTVISIBLELINE); };
    EXPECT_GT(firstVisible(), 150);

    terminal_.SetAutoScroll(false);
    // With auto scroll off, a caret near the top must stay there through more text.
    terminal_.Send(SCI_GOTOPOS, 5);
    ASSERT_EQ(firstVisible(), 0);
    terminal_.AppendToTerminal(many);
    // A 1 ms timer run lets any deferred scroll happen before the checks.
    terminal_.RestartScrollTimer(1);
    QTRY_VERIFY(!terminal_.ScrollTimerActive());
    EXPECT_EQ(terminal_.CurrentPos(), 5);
    EXPECT_EQ(firstVisible(), 0);

    terminal_.SetAutoScroll(true);
    // Turned back on, the next timer run moves to the end of the 400 lines.
    terminal_.RestartScrollTimer(1);
    QTRY_VERIFY(!terminal_.ScrollTimerActive());
    EXPECT_EQ(terminal_.CurrentPos(), terminal_.TextLength());
    EXPECT_GT(firstVisible(), 350);
}

// Cutting the oldest lines leaves the others styled: the next paint does not style the whole
// scrollback again from the top.
TEST_F(TerminalViewTest, CuttingToTheLimitKeepsTheStylesOfTheLinesThatStay) {
    std::string many;
    for (int i = 0; i < 40; ++i) many += kSpots;  // 200 lines
    terminal_.AppendToTerminal(many);
    // Styles the whole text, so the styled end equals the length before the cut.
    terminal_.Send(tessary::SCI_COLOURISE, 0, static_cast<std::intptr_t>(-1));
    ASSERT_EQ(terminal_.Send(tessary::SCI_GETENDSTYLED), terminal_.TextLength());
    terminal_.SetLineLimit(100);
    ASSERT_EQ(terminal_.TextLines(), 100);
    EXPECT_EQ(terminal_.Text(), many.substr(many.size() / 2));
    // The styled end still equals the length: the kept lines keep their styles.
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETENDSTYLED), terminal_.TextLength());
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETSTYLEAT, 0), tessary::kStyleSpot);
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETSTYLEAT, static_cast<std::uintptr_t>(LineStart(1))),
              tessary::kStylePlain);
}

// A line longer than the width goes on over continuation lines: every character stays, in
// order, and no line of the view is longer than the width, however the text was cut into
// appends and whichever line end it uses.
TEST_F(TerminalViewTest, LinesLongerThanTheWidthGoOnOverContinuationLines) {
    // Twenty characters, two widths of 10.
    const std::string a20 = "abcdefghijABCDEFGHIJ";
    struct Case {
        const char* name;
        long width;
        std::vector<std::string> appends;
        std::string shown;
    } cases[] = {
        {"two and a half widths", 10, {a20 + "uvwxy\r\n"}, "abcdefghij\r\nABCDEFGHIJ\r\nuvwxy\r\n"},
        {"exactly the width", 10, {"abcdefghij\r\n"}, "abcdefghij\r\n"},
        {"one character more", 10, {"abcdefghijk\r\n"}, "abcdefghij\r\nk\r\n"},
        {"the line carries over appends",
         10,
         {"abcdef", "ghijkl\r\n", "mn"},
         "abcdefghij\r\nkl\r\nmn"},
        {"no line end at all",
         10,
         {"abcdefg", "hijABCD", "EFGHIJu", "vwxy"},
         "abcdefghij\r\nABCDEFGHIJ\r\nuvwxy"},
        {"CR, LF and CR LF each end a line",
         10,
         {"abcdefgh\rabcdefgh\nabcdefgh\r\nabcdefgh\n\rabcdefgh"},
         "abcdefgh\rabcdefgh\nabcdefgh\r\nabcdefgh\n\rabcdefgh"},
        {"a line end right after the width", 10, {"abcdefghij", "\r\nk"}, "abcdefghij\r\nk"},
        {"width 0 leaves lines whole", 0, {a20 + a20 + "\r\n"}, a20 + a20 + "\r\n"},
    };
    // Each case sets its width, feeds its appends in turn and must read back as shown.
    for (const Case& c : cases) {
        // Clear Text starts the next case on a fresh line, wherever the last one ended.
        terminal_.ClearText();
        terminal_.SetLineWidth(c.width);
        for (const std::string& text : c.appends) terminal_.AppendToTerminal(text);
        EXPECT_EQ(terminal_.Text(), c.shown) << c.name;
    }

    // The default width against a node's 64 KiB line: every line of the view within it.
    terminal_.ClearText();
    // One line of at least 64 KiB at width 1000 must come back in lines of at most 1000 bytes
    // each.
    terminal_.SetLineWidth(1000);
    std::string endless;
    for (int i = 0; endless.size() < 64 * 1024; ++i)
        endless += "DX de Q5AAA: " + std::to_string(i) + " ";
    terminal_.AppendToTerminal(endless + "\r\n");
    const std::string text = terminal_.Text();
    std::string joined;
    long lines = 0;
    // Splits the view's text on CR LF, counting lines and joining the pieces without their line
    // ends.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2, ++lines) {
        ASSERT_LE(end - start, 1000u) << "line " << lines;
        joined += text.substr(start, end - start);
    }
    // The joined pieces equal the original: no byte was lost, added or moved.
    EXPECT_EQ(joined, endless);
    EXPECT_EQ(terminal_.TextLines(), lines);
}

// Lines that are all long fill the scrollback's bytes long before its lines: the text stays
// within kBytesPerLine bytes a line of the limit, the newest lines kept whole.
TEST_F(TerminalViewTest, TheScrollbackIsBoundedInBytesAsWellAsInLines) {
    terminal_.SetLineWidth(1000);
    terminal_.SetLineLimit(100);
    // The byte limit is the line limit times kBytesPerLine.
    ASSERT_EQ(terminal_.ByteLimit(), 100 * TerminalView::kBytesPerLine);
    // Each line is "line <i> " padded with one letter to 998 bytes, plus CR LF: 1000 bytes.
    auto line = [](int i) {
        std::string text = "line " + std::to_string(i) + " ";
        text.resize(998, static_cast<char>('a' + i % 26));
        return text + "\r\n";
    };
    std::string all;
    for (int i = 0; i < 300; ++i) {
        all += line(i);
        terminal_.AppendToTerminal(line(i));
        // While text streams in, a tenth past the limit at most.
        ASSERT_LE(terminal_.TextLength(), terminal_.ByteLimit() + terminal_.ByteLimit() / 10 + 1000)
            << "after line " << i;
    }
    // A timer run trims the text down to the limit.
    terminal_.RestartScrollTimer(1);
    QTRY_VERIFY(!terminal_.ScrollTimerActive());
    EXPECT_LE(terminal_.TextLength(), terminal_.ByteLimit());
    // Trimming goes by whole lines, so at most one 1000-byte line below the limit is left unused.
    EXPECT_GE(terminal_.TextLength(), terminal_.ByteLimit() - 1000);
    // What stays is the newest whole lines.
    const std::string text = terminal_.Text();
    // The kept text is a suffix of all lines and begins at a line start.
    EXPECT_EQ(text, all.substr(all.size() - text.size()));
    EXPECT_EQ(text.substr(0, 5), "line ");

    // Ordinary lines still meet the limit of lines first.
    terminal_.ClearText();
    for (int i = 0; i < 200; ++i) terminal_.AppendToTerminal("DX de Q5AAA:     14025.0  Q1XYZ\r\n");
    // 200 short lines stay far below the byte limit, so the limit of 100 lines decides.
    terminal_.SetLineLimit(100);
    EXPECT_EQ(terminal_.TextLines(), 100);
}

TEST_F(TerminalViewTest, WordWrapToggledTwiceReturnsToItsStart) {
    // The first toggle turns wrapping on and starts the scroll timer; the second turns wrapping
    // off.
    EXPECT_TRUE(terminal_.ToggleWordWrap());
    EXPECT_EQ(terminal_.Send(SCI_GETWRAPMODE), 1);
    EXPECT_TRUE(terminal_.ScrollTimerActive());
    EXPECT_FALSE(terminal_.ToggleWordWrap());
    EXPECT_EQ(terminal_.Send(SCI_GETWRAPMODE), 0);
}

TEST_F(TerminalViewTest, FindStepsThroughThreeHitsThenEndThenTopAgain) {
    terminal_.AppendToTerminal(kSpots);
    const long hits[] = {LineStart(0), LineStart(2), LineStart(4)};  // "dx" too: case ignored
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(terminal_.FindInLog("DX", false)) << "press " << i + 1;
        EXPECT_EQ(Selection(), std::make_pair(hits[i], hits[i] + 2));
        // Each hit marks its own line: 0, 2 and 4 in turn.
        EXPECT_TRUE(Marked(2 * i, TerminalView::kFindMarker));
    }
    EXPECT_FALSE(Marked(1, TerminalView::kFindMarker));
    EXPECT_TRUE(terminal_.MarkerMarginShown());

    // A fourth search finds nothing and puts the caret at the end; the next one starts again at
    // the top.
    EXPECT_FALSE(terminal_.FindInLog("DX", false));
    EXPECT_EQ(terminal_.CurrentPos(), terminal_.TextLength());
    ASSERT_TRUE(terminal_.FindInLog("DX", false));
    EXPECT_EQ(Selection(), std::make_pair(hits[0], hits[0] + 2));

    // Another text starts at the top, and so does the first text after it.
    ASSERT_TRUE(terminal_.FindInLog("DX", false));
    ASSERT_TRUE(terminal_.FindInLog("W1AW", false));
    EXPECT_EQ(Selection().first, LineStart(2) + 6);
    ASSERT_TRUE(terminal_.FindInLog("DX", false));
    EXPECT_EQ(Selection().first, hits[0]);
}

TEST_F(TerminalViewTest, FindWholeWordSkipsPartsOfWords) {
    terminal_.AppendToTerminal("the DXCC list\r\nrare DX now\r\n");
    ASSERT_TRUE(terminal_.FindInLog("DX", true));
    EXPECT_EQ(Selection().first, LineStart(1) + 5);
    // An empty text finds nothing.
    EXPECT_FALSE(terminal_.FindInLog("", false));
}

TEST_F(TerminalViewTest, FindAfterClearTextSearchesTheNewText) {
    terminal_.AppendToTerminal(kSpots);
    terminal_.FindInLog("VK2ABC", false);
    terminal_.ClearText();
    terminal_.AppendToTerminal("VK2ABC again\r\n");
    // After clearing, the search starts over in the new text and finds it at position 0.
    ASSERT_TRUE(terminal_.FindInLog("VK2ABC", false));
    EXPECT_EQ(Selection(), std::make_pair(0L, 6L));
}

TEST_F(TerminalViewTest, MarkersArePlacedAndClearBookmarksRemovesBothKinds) {
    // The marker margin shows only while a marker is set.
    EXPECT_FALSE(terminal_.MarkerMarginShown());
    terminal_.AppendToTerminal(kSpots.substr(0, kSpots.find('\n') + 1));
    terminal_.MarkCustomAlert();
    EXPECT_TRUE(terminal_.MarkerMarginShown());
    EXPECT_TRUE(Marked(0, TerminalView::kCustomAlertMarker));
    terminal_.AppendToTerminal(kSpots);
    terminal_.FindInLog("VK2ABC", false);
    EXPECT_TRUE(Marked(3, TerminalView::kFindMarker));

    // Clears find markers as well as custom alerts, and hides the margin.
    terminal_.ClearBookmarks();
    EXPECT_FALSE(terminal_.MarkerMarginShown());
    for (long line = 0; line < terminal_.LineCount(); ++line) {
        EXPECT_EQ(terminal_.MarkersOnLine(line), 0u) << "line " << line;
    }
}

TEST_F(TerminalViewTest, ClearTextEmptiesTheViewAndItsMenu) {
    terminal_.AppendToTerminal(kSpots);
    terminal_.ClearText();
    EXPECT_EQ(terminal_.Text(), "");
    EXPECT_EQ(terminal_.TextLength(), 0);
    EXPECT_EQ(terminal_.Send(SCI_GETREADONLY), 1);
    EXPECT_TRUE(terminal_.ContextMenuItems(true, true).empty());
}

TEST_F(TerminalViewTest, ContextMenuItemsFollowTheSelection) {
    terminal_.AppendToTerminal(kSpots);
    // In kSpots, Q1XYZ is followed by the byte above 127.
    const long q1 = static_cast<long>(kSpots.find("Q1XYZ"));
    const TerminalMenuItem dxcc{TerminalView::ID_DXCC, "DXCC"};
    const TerminalMenuItem copy{TerminalView::ID_COPY_AS_TEXT, "Copy as text"};
    const TerminalMenuItem separator{};
    struct {
        long length;
        std::vector<TerminalMenuItem> items;
    } cases[] = {{2, {copy}}, {5, {dxcc, separator, copy}}, {16, {copy}}};
    for (const auto& c : cases) {
        terminal_.Send(SCI_SETSEL, q1, q1 + c.length);
        EXPECT_EQ(terminal_.ContextMenuItems(false, false), c.items) << c.length;
    }

    terminal_.Send(SCI_SETSEL, q1, q1 + 6);
    // Six bytes take in the byte above 127, which reaches the clipboard as one Latin-1 character.
    ASSERT_TRUE(terminal_.CopySelectionAsText());
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1("Q1XYZ\xE9"));
    EXPECT_EQ(terminal_.SelectedText(), "Q1XYZ\xE9");
}

TEST(TerminalContextMenu, WithoutSelectionOffersWhatThereIsToSave) {
    const TerminalMenuItem clear{TerminalView::ID_CLEAR_TEXT, "Clear Window"};
    const TerminalMenuItem spots{TerminalView::ID_SAVE_SPOTS, "Save DX Spots..."};
    const TerminalMenuItem announces{TerminalView::ID_SAVE_ANNOUNCEMENTS, "Save Announces..."};
    const TerminalMenuItem log{TerminalView::ID_SAVE_LOG, "Save Full Log..."};
    const TerminalMenuItem separator{};
    using Items = std::vector<TerminalMenuItem>;
    // With a non-zero first argument, the third flag adds the spots item and the fourth the
    // announcements item, both before Save Full Log.
    EXPECT_EQ(TerminalView::ContextMenuItems(10, 0, false, false), (Items{clear, separator, log}));
    EXPECT_EQ(TerminalView::ContextMenuItems(10, 0, true, false),
              (Items{clear, separator, spots, log}));
    EXPECT_EQ(TerminalView::ContextMenuItems(10, 0, true, true),
              (Items{clear, separator, spots, announces, log}));
    EXPECT_EQ(TerminalView::ContextMenuItems(10, 0, false, true),
              (Items{clear, separator, announces, log}));
    // A zero first argument gives no items at all.
    EXPECT_TRUE(TerminalView::ContextMenuItems(0, 0, true, true).empty());
}

TEST_F(TerminalViewTest, RightClickAndPressAndHoldAskForTheMenu) {
    QSignalSpy spy(&terminal_, &TerminalView::ContextMenuRequested);
    auto* viewport = qobject_cast<QAbstractScrollArea*>(terminal_.View())->viewport();
    terminal_.AppendToTerminal(kSpots);
    terminal_.Send(SCI_SETSEL, 6, 11);
    // The right button must leave the selection for the menu's "DXCC" and "Copy as text".
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(60, 30));
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(60, 30));
    // The right press and release leave the 6 to 11 selection alone.
    EXPECT_EQ(Selection(), std::make_pair(6L, 11L));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 viewport->mapToGlobal(QPoint(10, 10)));
    // A context menu event asks for the menu once.
    QApplication::sendEvent(viewport, &rightClick);
    EXPECT_EQ(spy.count(), 1);

    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(12, 12));
    // Holding the left button asks again within 2 s, before any release.
    EXPECT_TRUE(spy.wait(2000));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TerminalViewTest, DirectFunctionAnswersOnlyForLiveViews) {
    QLibrary library(BinFolder() + "/libTessary.so");
    auto function = reinterpret_cast<tessary::TerminalFunctionType>(
        library.resolve(tessary::kTerminalFunctionSymbol));
    ASSERT_NE(function, nullptr);
    // The view's direct pointer is the instance that the library's direct function takes.
    void* instance = reinterpret_cast<void*>(terminal_.Send(tessary::SCI_GETDIRECTPOINTER));
    terminal_.AppendToTerminal("abc");
    // A live view answers with its text length, 3; an unknown pointer and null answer 0.
    EXPECT_EQ(function(instance, tessary::SCI_GETTEXTLENGTH, 0, 0), 3);
    int unknown = 0;
    EXPECT_EQ(function(&unknown, tessary::SCI_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(function(nullptr, tessary::SCI_GETTEXTLENGTH, 0, 0), 0);
}

TEST(TerminalWithoutLibrary, LoadFailsAndEveryOperationDoesNothing) {
    QTemporaryDir folder;
    QFile junk(folder.filePath("libTessary.so"));
    // Once with no library file and once with a file that is not a library: both must fail to
    // load.
    for (bool withJunk : {false, true}) {
        if (withJunk) {
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("not a shared library");
            junk.close();
        }
        platform::SetProgramFolder(folder.path());
        QWidget parent;
        TerminalView terminal;
        EXPECT_FALSE(terminal.Load(&parent));
        EXPECT_FALSE(terminal.IsLoaded());
        EXPECT_EQ(terminal.View(), nullptr);
        // Each call after the failed load must return without effect.
        terminal.SetupTerminal({});
        terminal.AppendToTerminal("DX de K1ABC\r\n");
        EXPECT_FALSE(terminal.FindInLog("DX", false));
        terminal.MarkCustomAlert();
        terminal.ClearText();
        terminal.ClearBookmarks();
        EXPECT_EQ(terminal.Text(), "");
        EXPECT_TRUE(terminal.ContextMenuItems(true, true).empty());
        // No child widget was made under the parent.
        EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
    }
    // Puts the real bin folder back for the tests that follow.
    platform::SetProgramFolder(BinFolder());
}

}  // namespace

namespace {

TEST_F(TerminalViewTest, ScreenReadersReadTheTextByteForByte) {
    parent_->show();
    terminal_.AppendToTerminal(kSpots);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(terminal_.View());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Each byte counts as one character, so the count equals kSpots' byte count, the byte above
    // 127 included.
    EXPECT_EQ(text->characterCount(), static_cast<int>(kSpots.size()));
    EXPECT_EQ(text->text(0, text->characterCount()), QString::fromLatin1(kSpots));
    // After the append, the cursor sits at the end.
    EXPECT_EQ(text->cursorPosition(), static_cast<int>(kSpots.size()));
    int start = 0, end = 0;
    const int lastLine = static_cast<int>(kSpots.rfind("dx de"));
    // Asking at an offset inside the last line gives the whole line from its start.
    EXPECT_EQ(text->textAtOffset(lastLine + 3, QAccessible::LineBoundary, &start, &end),
              QString::fromLatin1(kSpots.substr(lastLine)));
    EXPECT_EQ(start, lastLine);
}

}  // namespace

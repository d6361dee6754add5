// The ClusterViewer lexer through the real library: styles of whole texts, and the same
// styles when the text arrives in pieces.
#include <string>
#include <vector>

#include "TerminalFixture.h"

namespace {

// A stretch of text and the style each of its bytes should get: 1 spots, 2 WWV-like reports, 3
// announcements and talk, 4 star messages, 0 plain.
struct Run {
    std::string text;
    int style;
};
struct LexCase {
    const char* name;
    std::vector<Run> runs;
};

// The case's runs joined into the one text fed to the view.
std::string TextOf(const LexCase& c) {
    std::string text;
    for (const Run& r : c.runs) text += r.text;
    return text;
}

// One style per byte, in text order: runs {"ab",1},{"\n",0} give {1,1,0}, the same length as
// TextOf's text.
std::vector<int> StylesOf(const LexCase& c) {
    std::vector<int> styles;
    for (const Run& r : c.runs) styles.insert(styles.end(), r.text.size(), r.style);
    return styles;
}

// Each case gives both the text fed to the view and, byte by byte, the styles expected back.
const std::vector<LexCase> kCases = {
    {"spot line, CR in its run, LF plain",
     {{"DX de K1ABC:     14025.0  JA1XYZ       CQ   1200Z\r", 1}, {"\n", 0}}},
    {"any third character, either case",
     {{"dx DE W1AW\r", 1}, {"\n", 0}, {"DX-de W1AW\r", 1}, {"\n", 0}}},
    {"announcements", {{"To ALL de G3XYZ: QRV\r", 3}, {"\n", 0}, {"to all x", 3}, {"\n", 0}}},
    {"only five characters of To ALL tested", {{"To ALLx y\r", 3}, {"\n", 0}}},
    {"WWV and WCY reports",
     {{"WWV de W1AW <18>: SFI=150\r", 2},
      {"\n", 0},
      {"WCY de DK0WCY\r", 2},
      {"\n", 0},
      {"wwv", 2},
      {"\n", 0}}},
    {"WW at the end stays plain", {{"DX de A\r", 1}, {"\nWW", 0}}},
    {"system message from the stars", {{"Hello ", 0}, {"*** world\r", 4}, {"\n", 0}}},
    {"stars without a space stay plain", {{"Hello ***world\r\n", 0}}},
    {"stars at the very end read a space", {{"x ", 0}, {"***", 4}}},
    {"stars then a letter stay plain", {{"x ***Z", 0}}},
    {"stars at a line start", {{"*** Connected to DB0ABC ***\r", 4}, {"\n", 0}}},
    {"stars inside a spot change nothing", {{"DX de K1ABC: *** rare\r", 1}, {"\n", 0}}},
    {"a space before DX de", {{" DX de K1ABC\r\n", 0}}},
    {"an empty line between spots", {{"DX de A\r", 1}, {"\n\r\n", 0}, {"DX de B\r", 1}, {"\n", 0}}},
    {"lone CR and LF line ends",
     {{"DX de A", 1}, {"\r", 0}, {"WCY x", 2}, {"\n", 0}, {"y", 0}, {"\r", 0}}},
    {"the free separator may be a line break",
     {{"TO", 3}, {"\nALL", 0}, {"\r\n", 0}, {"DX", 1}, {"\nDE", 0}}},
    {"announcements to a group",
     {{"To LOCAL de Q1ABC: off\r", 3},
      {"\n", 0},
      {"To Local de Q1ABC <1405Z> : rebooting\r", 3},
      {"\n", 0},
      {"ANNOUNCE/FULL Q1ABC: contest tonight\r", 3},
      {"\n", 0}}},
    {"talk to the user",
     {{"Q1UXN de Q1ABC: hello\r", 3},
      {"\n", 0},
      {"Q1UXN-2 de Q1ABC <1405Z>: hi\r", 3},
      {"\n", 0},
      {"TALK Q1ABC-10: hello", 3},
      {"\n", 0}}},
    {"the node's prompt and other lines are no talk",
     {{"N0CALL de Q9NODE-15  1-Mar-2026 0333Z dxspider >\r\n", 0},
      {"Q1UXN de Q1ABC hello: x\r\n", 0},
      {"Tom de Bob: hi\r\n", 0},
      {"To the node de Q1ABC: x\r\n", 0},
      {"Q1UXN de Q1ABC", 0}}},
    {"weather is coloured like WWV", {{"WX de Q1ABC: rain\r", 2}, {"\n", 0}}},
    {"CC Cluster's spot lines",
     {{"CC11^14173.0^Q1ABC^27-Feb-2019^1625Z^^Q2DEF^226\r", 1}, {"\n", 0}}},
};

class ClusterLexerTest : public TerminalFixture {
protected:
    // Styles of every byte from position 0 to the end of the text.
    std::vector<int> Styles() { return terminal_.StylesOf(0, terminal_.TextLength()); }

    // Appends the text in the given pieces, styling after each as a paint would.
    std::vector<int> StylesAppended(const std::string& text, const std::vector<size_t>& cuts) {
        terminal_.ClearText();
        size_t from = 0;
        for (size_t cut : cuts) {
            // Each piece runs from the previous cut to this one, so the cuts must rise.
            terminal_.AppendToTerminal(std::string_view(text).substr(from, cut - from));
            // Styling between appends makes the lexer go on from a partly styled text, as a paint
            // would.
            terminal_.StyleToEnd();
            from = cut;
        }
        // The rest of the text after the last cut.
        terminal_.AppendToTerminal(std::string_view(text).substr(from));
        return Styles();
    }
};

// Each case is lexed from an empty view in a single append.
TEST_F(ClusterLexerTest, StylesEachKindOfLineInOnePass) {
    for (const LexCase& c : kCases) {
        terminal_.ClearText();
        terminal_.AppendToTerminal(TextOf(c));
        EXPECT_EQ(Styles(), StylesOf(c)) << c.name;
    }
}

// A lexer that restarts wrongly at a piece's edge, mid-word or between CR and LF, would give other
// styles here than in one pass.
TEST_F(ClusterLexerTest, PiecesGiveTheStylesOfOnePass) {
    // Every cut into two pieces (a piece ending between CR and LF among them), and one
    // character at a time.
    for (const LexCase& c : kCases) {
        std::string text = TextOf(c);
        // Cuts run from 1 to size-1, so both pieces always hold at least one byte.
        for (size_t cut = 1; cut < text.size(); ++cut) {
            EXPECT_EQ(StylesAppended(text, {cut}), StylesOf(c)) << c.name << ", cut at " << cut;
        }
        std::vector<size_t> everyCharacter;
        // The same cuts all at once make pieces of one byte each.
        for (size_t cut = 1; cut < text.size(); ++cut) everyCharacter.push_back(cut);
        EXPECT_EQ(StylesAppended(text, everyCharacter), StylesOf(c)) << c.name;
    }
}

TEST_F(ClusterLexerTest, SocketSizedPiecesOfALongStreamMatchOnePass) {
    std::string text;
    const char* lines[] = {"DX de K1ABC:     14025.0  JA1XYZ       CQ   1200Z\r\n",
                           "WWV de W1AW <18>: SFI=150, A=5, K=1\r\n",
                           "To ALL de G3XYZ: QRV 14.200\r\n",
                           "*** Connected to DB0ABC ***\r\n",
                           "plain text *** with a message\n",
                           "TO\nALL\r",
                           "\r\n"};
    // 3000 lines cycling through the seven, among them a TO/ALL split by LF and a lone CR, make
    // one long stream.
    for (int i = 0; i < 3000; ++i) text += lines[i % 7];
    terminal_.AppendToTerminal(text);
    std::vector<int> onePass = Styles();
    // Cuts every 1024 bytes and then every 37 bytes; each split must match the styles of the
    // single append.
    for (size_t piece : {1024u, 37u}) {
        std::vector<size_t> cuts;
        for (size_t cut = piece; cut < text.size(); cut += piece) cuts.push_back(cut);
        EXPECT_EQ(StylesAppended(text, cuts), onePass) << "pieces of " << piece;
    }
}

TEST_F(ClusterLexerTest, LexerIsChosenByNumberOrName) {
    // A fresh view already has the ClusterViewer lexer, number 32, and styles a spot line's first
    // byte 1.
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETLEXER), 32);
    terminal_.AppendToTerminal("DX de K1ABC\r\n");
    EXPECT_EQ(terminal_.StylesOf(0, 1), std::vector<int>{1});

    // Lexer 1 takes over, and the same byte then reads plain.
    terminal_.Send(tessary::SCI_SETLEXER, 1);
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETLEXER), 1);
    EXPECT_EQ(terminal_.StylesOf(0, 1), std::vector<int>{0});

    // Choosing by name brings back number 32, and the name reads back unchanged.
    terminal_.Send(tessary::SCI_SETLEXERLANGUAGE, 0,
                   reinterpret_cast<std::intptr_t>("ClusterViewer"));
    EXPECT_EQ(terminal_.Send(tessary::SCI_GETLEXER), 32);
    char name[32] = {};
    terminal_.Send(tessary::SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<std::intptr_t>(name));
    EXPECT_STREQ(name, "ClusterViewer");
    // SETSTYLEBITS answers 0, and byte 0 keeps the spot style.
    EXPECT_EQ(terminal_.Send(tessary::SCI_SETSTYLEBITS, 3), 0);
    EXPECT_EQ(terminal_.StylesOf(0, 1), std::vector<int>{1});
}

}  // namespace

namespace {

// The rows of a node's spot listing (sh/dx) are spots, coloured as spots, whole and in pieces;
// lines that only begin like them stay plain.
TEST_F(ClusterLexerTest, ListingRowsAreSpots) {
    // Three rows that are spots and four that only look like them, each checked whole and at every
    // two-piece cut.
    const std::vector<LexCase> cases = {
        {"DXSpider's row",
         {{"  14025.0 K1ABC       13-Dec-2026 1353Z cw 599 test           <G4ABC>\r", 1},
          {"\n", 0}}},
        {"one-digit day, skimmer spotter",
         {{"   7003.5 JA1XYZ       3-Dec-2026 0101Z                 <DL1ABC-#>\r", 1}, {"\n", 0}}},
        {"pyCluster's row, at the very end", {{"1296000 VK2/K1ABC 13-dec-2026 2359Z de G4ABC", 1}}},
        {"no date", {{" 14025.0 K1ABC is here <G4ABC>\r\n", 0}}},
        {"a number and a word", {{"14025 kHz 13-Dec-2026 1353 Z\r\n", 0}}},
        {"the row runs on into the next line", {{"  14025.0 K1ABC\r\n13-Dec-2026 1353Z\r\n", 0}}},
        {"a node's prompt", {{"Q1TEST de GB7MBC 13-Dec-2026 1015Z dxspider >\r\n", 0}}},
    };
    for (const LexCase& c : cases) {
        const std::string text = TextOf(c);
        terminal_.ClearText();
        terminal_.AppendToTerminal(text);
        EXPECT_EQ(Styles(), StylesOf(c)) << c.name;
        // Every cut into two pieces must give the same styles as the whole text.
        for (size_t cut = 1; cut < text.size(); ++cut)
            EXPECT_EQ(StylesAppended(text, {cut}), StylesOf(c)) << c.name << ", cut at " << cut;
    }
}

}  // namespace

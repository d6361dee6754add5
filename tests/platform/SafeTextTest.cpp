// Text from outside made fit to show: escape sequences, control characters and direction
// marks go; letters, also those beyond ASCII, stay.
#include <gtest/gtest.h>

#include "platform/SafeText.h"

using namespace platform;

// Each case pairs 8-bit input with its expected cleaned form; a case counts as containing controls
// exactly when the two differ, which drives every expectation in the loop.
TEST(SafeText, ControlCharactersOfEightBitText) {
    struct Case {
        const char* what;
        std::string text;
        std::string cleaned;
    } cases[] = {
        {"plain text stays", "DX de Q1ABC:  14025.0  Q2ABC  CW 1200Z",
         "DX de Q1ABC:  14025.0  Q2ABC  CW 1200Z"},
        {"Latin-1 letters stay",
         "Gr\xFC\xDF"
         "e \xE9t\xE9",
         "Gr\xFC\xDF"
         "e \xE9t\xE9"},
        {"colours go whole", "\x1b[31mK3ABC\x1b[0m", "K3ABC"},
        {"a CSI sequence with parameters and intermediates", "a\x1b[1;31 qb", "ab"},
        {"a two-character escape",
         "a\x1b"
         "cb\x1b(Bc",
         "abc"},
        {"a window title goes to its BEL", "a\x1b]0;title\ab", "ab"},
        {"a window title goes to its ST", "a\x1b]0;title\x1b\\b", "ab"},
        {"an unterminated string goes to the end", "a\x1b]0;title", "a"},
        {"an escape cut off at the end", "abc\x1b[3", "abc"},
        {"a lone escape at the end", "abc\x1b", "abc"},
        {"white space controls become blanks", "a\tb\rc\nd\ve\ff", "a b c d e f"},
        {"other C0 controls, DEL and C1 controls go",
         std::string("a\0b\x01\x08\x7F"
                     "c\x80\x85\x9B\x9F"
                     "d",
                     12),
         "abcd"},
        {"a long line with one control far in",
         std::string(100, 'x') + "\x07" + std::string(40, 'y'),
         std::string(100, 'x') + std::string(40, 'y')},
        {"empty", "", ""},
    };
    // For each case, HasControlCharacters must detect controls, RemoveControlCharacters must clean
    // in place and report whether it changed anything, and the result must test clean, so a second
    // pass would find nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        // For the plain, Latin-1 and empty cases, text equals cleaned, so both calls must return
        // false and the text must stay byte for byte the same.
        EXPECT_EQ(HasControlCharacters(text), c.text != c.cleaned);
        EXPECT_EQ(RemoveControlCharacters(text), c.text != c.cleaned);
        EXPECT_EQ(text, c.cleaned);
        EXPECT_FALSE(HasControlCharacters(text));
    }
    // Every position of a long text is looked at, whatever its alignment.
    for (std::size_t at = 0; at < 40; ++at) {
        // Moving the single escape across all 40 offsets covers the first byte, the last byte and
        // every position in between.
        std::string text(40, 'x');
        text[at] = '\x1b';
        EXPECT_TRUE(HasControlCharacters(text)) << at;
    }
}

// Wide text goes through WithoutControlCharacters, which returns a cleaned copy rather than
// reporting a change; besides escapes and C1 controls, it drops the direction marks listed in the
// cases.
TEST(SafeText, ControlCharactersAndDirectionMarksOfWideText) {
    struct Case {
        const char* what;
        QString text;
        QString cleaned;
    } cases[] = {
        {"letters of every script stay", QStringLiteral(u"Привет 東京 Ñ"),
         QStringLiteral(u"Привет 東京 Ñ")},
        {"a right-to-left override in a call", QStringLiteral(u"K1\u202EABC"),
         QStringLiteral("K1ABC")},
        {"every direction mark", QStringLiteral(u"a\u061Cb\u200Ec\u200Fd\u202Ae\u2066f\u2069g"),
         QStringLiteral("abcdefg")},
        {"escape sequences", QStringLiteral(u"\u001B[31mK3ABC\u001B[0m"), QStringLiteral("K3ABC")},
        {"line breaks become blanks", QStringLiteral(u"two\r\nlines\u2028and\u2029more"),
         QStringLiteral("two  lines and more")},
        {"C1 controls go", QStringLiteral(u"a\u0085b\u009Bc"), QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As the line-break case shows, CR and LF each become a blank, so "\r\n" leaves two
        // blanks, and U+2028 and U+2029 each become one.
        EXPECT_EQ(WithoutControlCharacters(c.text), c.cleaned);
    }
}

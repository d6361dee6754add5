// The ignore lists: which spots they name, how typed lists are read, and that they keep.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "spots/DxSpot.h"
#include "spots/IgnoreLists.h"
#include "support/TempHome.h"

namespace {

using Field = IgnoreLists::Field;

// Matching ignores case and must cover the whole text: '*' takes any run of characters, including
// none, and '?' takes exactly one.
TEST(IgnoreLists, WildcardsMatchAsTheyShould) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // The long row must be false however the four stars split the run of A's, because the text
    // ends in C; the "**" and "?*?" rows show that a star may match nothing but '?' never does.
    const Case cases[] = {
        {"Q1ABC", "Q1ABC", true},
        {"Q1ABC", "q1abc", true},
        {"Q1ABC", "Q1ABCD", false},
        {"Q1ABC", "XQ1ABC", false},
        {"Q1ABC*", "Q1ABC-#", true},
        {"Q1ABC*", "Q1AB", false},
        {"*-#", "DL1ABC-#", true},
        {"*-#", "DL1ABC", false},
        {"?1ABC", "Q1ABC", true},
        {"?1ABC", "1ABC", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"A*B*C", "AXXBYYC", true},
        {"A*B*C", "AXXBYY", false},
        {"*A*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAC", false},
        {"**", "ANY", true},
        {"?*?", "AB", true},
        {"?*?", "A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IgnoreLists::WildcardMatch(c.pattern, c.text), c.match)
            << c.pattern << " / " << c.text;
}

TEST(IgnoreLists, NameSpotsBySpotterCallOrCommentWord) {
    IgnoreLists lists;
    EXPECT_TRUE(lists.Empty());
    // Entries are split at commas and spaces, so each of these calls sets two patterns.
    lists.SetEntries(Field::Spotter, "dl1abc-#, Q9*");
    lists.SetEntries(Field::DxCall, "PIRATE? X1ABC");
    lists.SetEntries(Field::Word, "ft8 cq*");
    EXPECT_FALSE(lists.Empty());
    struct Case {
        const char* line;
        bool ignored;
    };
    // The "-#" is part of the spotter call, so DL1ABC alone is not ignored. Word patterns match
    // whole words of the comment, which is why "FT8-12dB" passes and "CQWW" matches cq*.
    const Case cases[] = {
        {"DX de DL1ABC-#:  14025.0  Q1XYZ        CW 18 dB 25 WPM                1200Z", true},
        {"DX de DL1ABC:    14025.0  Q1XYZ        CW 18 dB 25 WPM                1200Z", false},
        {"DX de Q9ZZ:      14025.0  Q1XYZ        good signal                    1200Z", true},
        {"DX de Q2AA:      14025.0  PIRATE1      hello                          1200Z", true},
        {"DX de Q2AA:      14025.0  PIRATE       hello                          1200Z", false},
        {"DX de Q2AA:      14025.0  x1abc        hello                          1200Z", true},
        {"DX de Q2AA:      14074.0  Q1XYZ        FT8 -12 dB                     1200Z", true},
        {"DX de Q2AA:      14074.0  Q1XYZ        FT8-12dB                       1200Z", false},
        {"DX de Q2AA:      14025.0  Q1XYZ        calling CQWW                   1200Z", true},
        {"DX de Q2AA:      14025.0  Q1XYZ        up 2                           1200Z", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lists.Ignores(DxSpot::FromLine(c.line)), c.ignored) << c.line;
}

TEST(IgnoreLists, TypedListsAreReadOnceInUpperCaseAndKeptAcrossRuns) {
    TempHome::ResetSettings();
    IgnoreLists lists;
    // Commas, semicolons, runs of blanks, newlines and tabs all separate entries. Duplicates are
    // dropped regardless of case, letters are raised to upper case, and the 40-character entry is
    // cut to 20.
    lists.SetEntries(Field::DxCall, "  q1abc,,Q1ABC\n\tq2* ;" + std::string(40, 'X'));
    EXPECT_EQ(lists.Entries(Field::DxCall),
              (std::vector<std::string>{"Q1ABC", "Q2*", std::string(20, 'X')}));
    // Add refuses a duplicate in any case, a blank entry, and text containing a space.
    EXPECT_FALSE(lists.Add(Field::DxCall, "q1abc"));  // there already
    EXPECT_FALSE(lists.Add(Field::DxCall, "   "));
    EXPECT_FALSE(lists.Add(Field::DxCall, "TWO WORDS"));
    EXPECT_TRUE(lists.Add(Field::Spotter, "Q3ABC-#"));
    // Fills the Word list up to kMostEntries, so the next Add is refused.
    for (std::size_t i = lists.Entries(Field::Word).size(); i < IgnoreLists::kMostEntries; ++i)
        ASSERT_TRUE(lists.Add(Field::Word, "W" + std::to_string(i)));
    EXPECT_FALSE(lists.Add(Field::Word, "ONEMORE"));

    // Saving and then loading must give a list equal to this one.
    ASSERT_TRUE(lists.Save());
    EXPECT_EQ(IgnoreLists::Load(), lists);
    // A list edited by hand with blanks and lower case is read the same way.
    platform::RegistryKey::Create(platform::kFilterKey)
        ->WriteString(QStringLiteral("IgnoreCalls"), QStringLiteral("q7a q7a, q7b"));
    // Duplicates in the stored text are dropped too.
    EXPECT_EQ(IgnoreLists::Load().Entries(Field::DxCall), (std::vector<std::string>{"Q7A", "Q7B"}));
    TempHome::ResetSettings();
    // After a reset nothing is stored, so Load gives empty lists.
    EXPECT_TRUE(IgnoreLists::Load().Empty());
}

}  // namespace

/*
 * Checks the text helpers behind the file chooser against tables of inputs and expected outputs.
 * They cover size texts, date templates built from a locale date format, parsing of
 * "description|pattern" filters, the pattern for a chosen type, and adding a default extension.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "dialogs/FileChooserText.h"

using namespace dialogs;

// Up to 1024 bytes the size shows as is, above that in whole K up to 1024K, then in whole M;
// rounding is down, so 2047 / 1024 = 1.99 gives 1K.
TEST(FileChooserTextTest, SizeTexts) {
    const struct {
        std::uint64_t size;
        const char* text;
    } cases[] = {
        {0, "0"},           {1024, "1024"},  {1025, "1K"},          {2047, "1K"},
        {1048576, "1024K"}, {1048577, "1M"}, {5ull << 30, "5120M"},  // beyond 32 bits: the whole
                                                                     // size, not its low half
    };
    for (const auto& c : cases) EXPECT_EQ(SizeText(c.size), QLatin1String(c.text)) << c.size;
}

TEST(FileChooserTextTest, DateTemplatesAndTexts) {
    const QDate fifthOfDecember(2010, 12, 5);
    const struct {
        const char* format;
        const char* pattern;
        const char* separator;
        const char* text;
    } cases[] = {
        {"M/d/yyyy", "*M*d*yyyy*", "/", "12/5/2010"},
        {"dd.MM.yyyy", "*dd*MM*yyyy*", ".", "05.12.2010"},
        {"d/M/yy", "*d*M*yy*", "/", "5/12/10"},
        {"yyyy-MM-dd", "*yyyy*MM*dd*", "-", "2010-12-05"},
        {"d\\M\\yy", "*d*M*yy*", "\\", "5\\12\\10"},
        // Only the first separator found counts, in the order / . - \ .
        {"dd-MM/yyyy", "*dd-MM*yyyy*", "/", "05-12/2010"},
        // No separator: the template could not render it, the format itself does.
        {"ddMMyyyy", "*ddMMyyyy*", "", "05122010"},
    };
    for (const auto& c : cases) {
        const DateTemplate dateTemplate = MakeDateTemplate(QLatin1String(c.format));
        EXPECT_EQ(dateTemplate.pattern, QLatin1String(c.pattern)) << c.format;
        EXPECT_EQ(dateTemplate.separator, QLatin1String(c.separator)) << c.format;
        EXPECT_EQ(DateText(dateTemplate, fifthOfDecember), QLatin1String(c.text)) << c.format;
    }
    // Month names keep their letters instead of leaking the format into the list.
    const QString named = DateText(MakeDateTemplate(QStringLiteral("d-MMM-yy")), fifthOfDecember);
    // A named month comes out exactly as QLocale renders that format.
    EXPECT_EQ(named, QLocale().toString(fifthOfDecember, QStringLiteral("d-MMM-yy")));
    EXPECT_FALSE(named.contains(QLatin1String("MMM")));
}

TEST(FileChooserTextTest, FilterTextAndTypePatterns) {
    // A filter splits at its first bar into description and pattern; with no bar the whole text is
    // the pattern and the description is empty.
    const FileFilter wave = ParseFilter(QStringLiteral("Wave files (*.wav)|*.wav"));
    EXPECT_EQ(wave.description, QStringLiteral("Wave files (*.wav)"));
    EXPECT_EQ(wave.pattern, QStringLiteral("*.wav"));
    const FileFilter bare = ParseFilter(QStringLiteral("*.log"));
    EXPECT_TRUE(bare.description.isEmpty());
    EXPECT_EQ(bare.pattern, QStringLiteral("*.log"));
    EXPECT_EQ(ParseFilter(QStringLiteral("A|b|c")).pattern, QStringLiteral("b|c"));

    // All files gives *; the caller's description gives the caller's pattern, and any other type
    // gives the pattern inside its parentheses.
    EXPECT_EQ(PatternForType(kAllFilesType, wave), QStringLiteral("*"));
    // Back on the caller's type the caller's pattern returns, not everything.
    EXPECT_EQ(PatternForType(wave.description, wave), QStringLiteral("*.wav"));
    const FileFilter text = ParseFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    EXPECT_EQ(PatternForType(text.description, text), QStringLiteral("*.txt"));
    EXPECT_EQ(PatternForType(QStringLiteral("Logs (*.txt)"), wave), QStringLiteral("*.txt"));
}

// The extension comes from the pattern, or is .txt when the pattern is *, and is appended unless
// the name already has one; .old counts as one, .backup does not, and a dot in a folder name is
// ignored.
TEST(FileChooserTextTest, DefaultExtension) {
    const struct {
        const char* path;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"/docs/log", "*.txt", "/docs/log.txt"},
        {"/docs/log.old", "*.txt", "/docs/log.old"},
        {"/docs/archive.backup", "*.txt", "/docs/archive.backup.txt"},
        {"/docs/log", "*", "/docs/log.txt"},
        {"/docs/alert", "*.wav", "/docs/alert.wav"},
        {"log", "*.txt", "log.txt"},
        {"/v1.2/ab", "*.txt", "/v1.2/ab.txt"},  // a dotted folder is no extension
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithDefaultExtension(QLatin1String(c.path), QLatin1String(c.pattern)),
                  QLatin1String(c.result))
            << c.path;
    }
}

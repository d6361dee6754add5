/*
 * Exercises the spot filter end to end: values in the registry filter key and a bogus-call file in
 * the program folder are loaded by SpotFilter, and AcceptSpot then decides on synthetic cluster
 * lines. Band windows from kBandPlan, user frequency ranges, older grouped band values and bogus
 * call fragments are checked case by case, each case starting from reset settings. The bands and
 * ranges dialogs are tested as writers of those same values, and a freshly loaded SpotFilter
 * afterwards confirms the round trip. BogusList parsing rules and the built-in fallback are
 * checked on their own.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/BandPlan.h"
#include "spots/BogusList.h"
#include "spots/CBandsDialog.h"
#include "spots/CRangesDialog.h"
#include "spots/SpotFilter.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

// A cluster spot line with the frequency ending at position 23 and the DX call at 26.
std::string SpotLine(const std::string& freq, const std::string& call) {
    std::string line = "DX de Q5AAA:";
    // Pads so the frequency ends at index 23. For "14025.0", 24 - 12 - 7 = 5 spaces put it at
    // indexes 17 to 23, and the two spaces after it start the call at 26.
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    // Pads up to index 39, where the mode text starts. A line that is already that long gets a
    // single space so the fields stay apart.
    line += std::string(line.size() < 39 ? 39 - line.size() : 1, ' ');
    return line + "CW                             1200Z";
}

using Values = std::map<QString, QString>;  // a value name -> "dword:N" or a string

// Writes each entry to the filter key. Text starting with "dword:" is stored as a DWORD, with
// those six characters cut off and the rest read as unsigned; anything else is stored as a string.
// An empty map writes no values.
void Store(const Values& values) {
    auto key = RegistryKey::Create(kFilterKey);
    ASSERT_TRUE(key);
    for (const auto& [name, value] : values) {
        if (value.startsWith(QStringLiteral("dword:")))
            key->WriteDword(name, value.mid(6).toUInt());
        else
            key->WriteString(name, value);
    }
}

// Returns 99 when the key or value is missing, so tests can tell an unwritten value from a stored
// 0 or 1.
std::uint32_t StoredDword(const QString& name) {
    auto key = RegistryKey::Open(kFilterKey);
    return key ? key->Dword(name, 99) : 99;
}

QString StoredString(const QString& name) {
    auto key = RegistryKey::Open(kFilterKey);
    return key ? key->ReadString(name, 255).value_or(QStringLiteral("<none>"))
               : QStringLiteral("<none>");
}

class SpotFilterTest : public testing::Test {
protected:
    // Each test starts with reset settings and a program folder whose url subfolder exists. The
    // bogus file lives there, and WriteBogusFile could not open it otherwise.
    void SetUp() override {
        TempHome::ResetSettings();
        ASSERT_TRUE(folder.isValid());
        QDir().mkpath(folder.path() + QStringLiteral("/url"));
        SetProgramFolder(folder.path());
    }
    // Opening write-only truncates, so an empty array leaves an existing but empty file, which the
    // loader treats differently from no file.
    void WriteBogusFile(const QByteArray& bytes) {
        QFile f(BogusFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Removed with its contents when the fixture is destroyed, so every test gets its own program
    // folder.
    QTemporaryDir folder;
};

}  // namespace

// Checks the helper itself so the other tests can trust its columns: the parser must read 14025
// kHz, the call, and the frequency text as written.
TEST(SpotLineHelper, PutsTheFieldsWhereTheClusterDoes) {
    const std::string line = SpotLine("14025.0", "Q1XYZ");
    DxSpot spot = DxSpot::FromLine(line);
    EXPECT_EQ(spot.freqKHz, 14025);
    EXPECT_EQ(spot.dxCall(), "Q1XYZ");
    EXPECT_EQ(spot.freqText(), "14025.0");
}

TEST_F(SpotFilterTest, AcceptSpotFollowsBandsRangesAndBogusFragments) {
    struct Case {
        const char* what;
        Values stored;
        const char* bogusFile;  // nullptr: no file
        std::string freq;
        std::string call;
        bool accepted;
    };
    const Values none;
    // Frequencies are compared in whole kHz, so 7030.9 falls in 7000-7030. A stored range is put
    // in order before use, and a lone number blocks from 0 up to that number. Text that is not a
    // frequency counts as 0 kHz and lies in no band. Bogus fragments match anywhere in the call
    // and are case-sensitive, and a bogus file, even an empty one, replaces the built-ins.
    const std::vector<Case> cases = {
        // A spot in no band is shown while "Other" is ticked (the default).
        {"54001 is in no band", none, nullptr, "54001.0", "Q1XYZ", true},
        {"no band, Other unticked", {{"Other", "dword:0"}}, nullptr, "54001.0", "Q1XYZ", false},
        {"53000 is 6M", {{"6m", "dword:0"}}, nullptr, "53000.0", "Q1XYZ", false},
        {"144300 is 2M", {{"2m", "dword:0"}}, nullptr, "144300.0", "Q1XYZ", false},
        {"14300 is 20M", none, nullptr, "14300.0", "Q1XYZ", true},
        {"14350 is 20M", {{"20m", "dword:0"}}, nullptr, "14350.0", "Q1XYZ", false},
        {"14351 is in no band", {{"20m", "dword:0"}}, nullptr, "14351.0", "Q1XYZ", true},
        {"2500 is in no band", none, nullptr, "2500.0", "Q1XYZ", true},
        {"no frequency, in no band", none, nullptr, "abc", "Q1XYZ", true},
        {"no frequency, Other unticked", {{"Other", "dword:0"}}, nullptr, "abc", "Q1XYZ", false},
        // The older values decide the bands they covered until the band has its own.
        {"old VHF unticked", {{"VHF", "dword:0"}}, nullptr, "144300.0", "Q1XYZ", false},
        {"old VHF unticked: QO-100", {{"VHF", "dword:0"}}, nullptr, "10489520.0", "Q1XYZ", false},
        {"old VHF unticked, 2m ticked",
         {{"VHF", "dword:0"}, {"2m", "dword:1"}},
         nullptr,
         "144300.0",
         "Q1XYZ",
         true},
        {"old VHF leaves 6M alone", {{"VHF", "dword:0"}}, nullptr, "50313.0", "Q1XYZ", true},
        {"old LF unticked: 160M", {{"LF", "dword:0"}}, nullptr, "1830.0", "Q1XYZ", false},
        {"old LF unticked: 2200m", {{"LF", "dword:0"}}, nullptr, "136.0", "Q1XYZ", false},
        {"old LF unticked, 160m ticked",
         {{"LF", "dword:0"}, {"160m", "dword:1"}},
         nullptr,
         "1830.0",
         "Q1XYZ",
         true},
        {"old LF leaves no band alone", {{"LF", "dword:0"}}, nullptr, "1500.0", "Q1XYZ", true},
        // QO-100 lies inside 3CM and has a switch of its own.
        {"QO-100 unticked", {{"QO-100", "dword:0"}}, nullptr, "10489520.0", "Q1XYZ", false},
        {"3CM unticked, QO-100 shown", {{"3cm", "dword:0"}}, nullptr, "10489520.0", "Q1XYZ", true},
        {"3CM unticked", {{"3cm", "dword:0"}}, nullptr, "10368100.0", "Q1XYZ", false},
        {"any non-zero is on", {{"20m", "dword:7"}}, nullptr, "14025.0", "Q1XYZ", true},
        {"range put in order",
         {{"Range1", "dword:1"}, {"Range1Value", "7030-7000"}},
         nullptr,
         "7000.0",
         "Q1XYZ",
         false},
        {"range upper edge",
         {{"Range1", "dword:1"}, {"Range1Value", "7030-7000"}},
         nullptr,
         "7030.9",
         "Q1XYZ",
         false},
        {"above the range",
         {{"Range1", "dword:1"}, {"Range1Value", "7030-7000"}},
         nullptr,
         "7031.0",
         "Q1XYZ",
         true},
        {"range off",
         {{"Range1", "dword:0"}, {"Range1Value", "7000-7030"}},
         nullptr,
         "7015.0",
         "Q1XYZ",
         true},
        {"lone number blocks from 0",
         {{"Range2", "dword:1"}, {"Range2Value", "7100"}},
         nullptr,
         "1500.0",
         "Q1XYZ",
         false},
        {"lone number upper edge",
         {{"Range2", "dword:1"}, {"Range2Value", "7100"}},
         nullptr,
         "7101.0",
         "Q1XYZ",
         true},
        {"0-0 blocks f = 0",
         {{"Range3", "dword:1"}, {"Range3Value", "0-0"}},
         nullptr,
         "abc",
         "Q1XYZ",
         false},
        {"0-0 lets 1 kHz pass",
         {{"Range3", "dword:1"}, {"Range3Value", "0-0"}},
         nullptr,
         "1.0",
         "Q1XYZ",
         true},
        {"built-in USA", none, nullptr, "14025.0", "W1USA", false},
        {"built-in PIRATE", none, nullptr, "14025.0", "PIRATE", false},
        {"case-sensitive", none, nullptr, "14025.0", "pirate", true},
        {"bogus filter off", {{"Bogus", "dword:0"}}, nullptr, "14025.0", "W1USA", true},
        {"file replaces built-ins", none, "K1ABC\r\n", "14025.0", "W1USA", true},
        {"file fragment", none, "K1ABC\r\n", "14025.0", "K1ABC/P", false},
        {"empty file rejects nothing", none, "", "14025.0", "PIRATE", true},
        {"band checked before bogus", {{"20m", "dword:0"}}, nullptr, "14025.0", "K1ABC", false},
    };
    // Settings are reset and the bogus file removed before each case so nothing leaks from the
    // previous one; with no file the built-in fragments apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome::ResetSettings();
        QFile::remove(BogusFilePath());
        Store(c.stored);
        if (c.bogusFile) WriteBogusFile(c.bogusFile);
        SpotFilter filter;
        filter.LoadFilterSettings();
        const std::string line = SpotLine(c.freq, c.call);
        // The raw-line overload and the parsed-spot overload must give the same answer for every
        // case.
        EXPECT_EQ(filter.AcceptSpot(line), c.accepted);
        EXPECT_EQ(filter.AcceptSpot(DxSpot::FromLine(line)), c.accepted);
    }
}

TEST_F(SpotFilterTest, EveryBandWindowIsInclusiveAndTheGapsBelongToNoBand) {
    // Builds a spot at a whole-kHz frequency with a call that matches no bogus fragment.
    auto accepts = [](const SpotFilter& f, long long kHz) {
        return f.AcceptSpot(SpotLine(std::to_string(kHz) + ".0", "Q1XYZ"));
    };
    // For each band two filters are built: one with every band ticked but no-band spots hidden,
    // and one with only this band ticked.
    for (int b = 0; b < kBandCount; ++b) {
        const BandWindow& band = kBandPlan[b];
        const std::string_view caption = band.caption;
        SCOPED_TRACE(band.caption);
        TempHome::ResetSettings();
        // Every band ticked, spots in no band hidden.
        Store({{QString::fromLatin1(kNoBandValue), "dword:0"}});
        SpotFilter bands;
        bands.LoadFilterSettings();
        // Only this band ticked.
        {
            // Writes every band's own value, 1 for this band and 0 for the rest; the no-band value
            // stays 0 from the Store above. The braces end the key's lifetime before the filter
            // loads.
            auto key = RegistryKey::Create(kFilterKey);
            for (const BandWindow& other : kBandPlan)
                key->WriteDword(QString::fromLatin1(other.registryValue), &other == &band);
        }
        SpotFilter only;
        only.LoadFilterSettings();
        // Both window edges count as inside the band and map back to its index.
        EXPECT_TRUE(accepts(only, band.fromKHz));
        EXPECT_TRUE(accepts(only, band.toKHz));
        EXPECT_EQ(BandIndexOf(band.fromKHz), b);
        EXPECT_EQ(BandIndexOf(band.toKHz), b);
        // QO-100 lies inside 3CM; 3CM goes on around it.
        if (caption == "QO-100") {
            // One kHz below QO-100 is still 3CM, so the all-bands filter shows it and the
            // QO-100-only filter does not. One kHz above maps to the entry just before QO-100 in
            // kBandPlan, the surrounding 3CM.
            EXPECT_TRUE(accepts(bands, band.fromKHz - 1));
            EXPECT_FALSE(accepts(only, band.fromKHz - 1));
            EXPECT_EQ(BandIndexOf(band.toKHz + 1), b - 1);
        } else {
            // Every other band is bordered by gaps that belong to no band, so with Other unticked
            // one kHz outside either edge is hidden.
            EXPECT_FALSE(accepts(bands, band.fromKHz - 1));
            EXPECT_FALSE(accepts(bands, band.toKHz + 1));
        }
        // A spot of another band is not shown while only this one is ticked.
        EXPECT_FALSE(accepts(only, caption == "20M" ? 7015 : 14025));
    }
    // Zero and negative frequencies lie in no band and give -1.
    EXPECT_EQ(BandIndexOf(0), -1);
    EXPECT_EQ(BandIndexOf(-14025), -1);
}

TEST_F(SpotFilterTest, ShowAnnouncementsIsOnUnlessStoredAsZero) {
    SpotFilter filter;
    filter.LoadFilterSettings();
    // Announcements default to shown; reloading the same filter object picks up the stored 0.
    EXPECT_TRUE(filter.ShowAnnouncements());
    Store({{"Ann", "dword:0"}});
    filter.LoadFilterSettings();
    EXPECT_FALSE(filter.ShowAnnouncements());
}

TEST(BogusList, LineRules) {
    struct Case {
        std::string text;
        BogusList expected;
    };
    // Twenty characters is the longest line kept, counting a trailing CR. A kept line is cut to
    // its first 15 characters and then trimmed, and blank and '#' lines are dropped.
    const std::string twenty(20, 'A');
    const std::vector<Case> cases = {
        {"#VIDEO\n", {}},
        {"   K1ABC   \n", {"K1ABC"}},
        {std::string(25, 'B') + "\n", {}},
        {twenty + "\r\n", {}},  // the CR makes it 21
        {twenty + "\n", {std::string(15, 'A')}},
        {std::string(19, 'C') + "\r\n", {std::string(15, 'C')}},
        {"ABCDEFGHIJKLM  X\n", {"ABCDEFGHIJKLM"}},  // first 15 characters, then trimmed
        {"A\rB\rC", {"A", "B", "C"}},
        {"A\nB\rC", {"A", "B", "C"}},  // no LF left: cut at CR
        {"A\r\n\r\n  \r\nB", {"A", "B"}},
        {" #X\n", {"#X"}},  // only a first character '#' makes a comment
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseBogusList(c.text), c.expected);
    }
}

TEST_F(SpotFilterTest, BogusFileMissingGivesBuiltInsAndDeletingItRestoresThem) {
    // With no file the four built-in fragments are returned. An existing empty file gives an empty
    // list rather than the built-ins, and removing it brings them back for a loaded filter.
    EXPECT_EQ(LoadBogusList(BogusFilePath()), (BogusList{"VIDEO", "PIRATE", "INTRUDER", "USA"}));
    WriteBogusFile("");
    EXPECT_TRUE(LoadBogusList(BogusFilePath()).empty());
    QFile::remove(BogusFilePath());
    SpotFilter filter;
    filter.LoadFilterSettings();
    EXPECT_EQ(filter.Bogus().size(), 4u);
}

TEST_F(SpotFilterTest, ShippedBogusFileKeepsTheBuiltInFragments) {
    // Reads the shipped bogus file from the source tree named by an environment variable. Its
    // parsed fragments must equal the built-in list exactly, so the two stay in step.
    QFile shipped(qEnvironmentVariable("ORVALE_SOURCE_DIR") +
                  QStringLiteral("/data/url/bogus.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    EXPECT_EQ(ParseBogusList(std::string_view(bytes.constData(), bytes.size())),
              BuiltInBogusList());
}

TEST_F(SpotFilterTest, BandsDialogShowsStoredSwitchesAndWritesOnlyOnOk) {
    // Bogus is stored off, so its box starts unticked; values never stored show as ticked.
    Store({{"20m", "dword:0"}, {"Bogus", "dword:0"}});
    {
        CBandsDialog dialog;
        EXPECT_FALSE(dialog.Box(1039)->isChecked());
        EXPECT_FALSE(dialog.Box(CBandsDialog::IDC_BOGUS)->isChecked());
        EXPECT_TRUE(dialog.Box(1084)->isChecked());  // 2M
        EXPECT_TRUE(dialog.Box(kNoBandCheckBoxId)->isChecked());
        EXPECT_TRUE(dialog.Box(CBandsDialog::IDC_ANNOUNCEMENTS)->isChecked());
        dialog.Box(1039)->setChecked(true);
        // Cancel after changing a box writes nothing: the stored 0 stays and an unstored band
        // value still reads 99.
        dialog.reject();
    }
    EXPECT_EQ(StoredDword(QStringLiteral("20m")), 0u);
    EXPECT_EQ(StoredDword(QStringLiteral("6m")), 99u);  // Cancel wrote nothing

    // From reset settings, OK writes every band's own value plus Ann, Bogus and Other, whether
    // they were changed or not.
    TempHome::ResetSettings();
    CBandsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bands"));
    dialog.Box(1041)->setChecked(false);  // 40M
    dialog.Box(CBandsDialog::IDC_ANNOUNCEMENTS)->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const BandWindow& band : kBandPlan)
        EXPECT_EQ(StoredDword(QString::fromLatin1(band.registryValue)),
                  std::string_view(band.caption) == "40M" ? 0u : 1u)
            << band.caption;
    EXPECT_EQ(StoredDword(QStringLiteral("Ann")), 0u);
    EXPECT_EQ(StoredDword(QStringLiteral("Bogus")), 1u);
    EXPECT_EQ(StoredDword(QStringLiteral("Other")), 1u);
    // A freshly loaded filter reads what the dialog wrote: a 40M spot is hidden and announcements
    // are off.
    SpotFilter filter;
    filter.LoadFilterSettings();
    EXPECT_FALSE(filter.AcceptSpot(SpotLine("7015.0", "Q1XYZ")));
    EXPECT_FALSE(filter.ShowAnnouncements());
}

// A check box per band, in a grid that fits a small screen; the older values tick the bands
// they decided, until the dialog writes a value of each band's own.
TEST_F(SpotFilterTest, BandsDialogHasABoxPerBandAndReadsTheOlderValues) {
    // LF off unticks 2200m, 630m and 160M. VHF off unticks 4M, 1.25M, 70CM, 3CM and QO-100, but 2M
    // has its own value 1, which wins over VHF. 80M and 6M fall under neither.
    Store({{"LF", "dword:0"}, {"VHF", "dword:0"}, {"2m", "dword:1"}});
    CBandsDialog dialog;
    std::map<std::string, bool> ticked;
    for (const BandWindow& band : kBandPlan) {
        QCheckBox* box = dialog.Box(band.checkBoxId);
        ASSERT_TRUE(box) << band.caption;
        EXPECT_EQ(box->text(), QString::fromLatin1(band.caption));
        ticked[band.caption] = box->isChecked();
    }
    EXPECT_EQ(ticked.size(), std::size_t(kBandCount));  // one box each
    for (const char* off : {"2200m", "630m", "160M", "4M", "1.25M", "70CM", "3CM", "QO-100"})
        EXPECT_FALSE(ticked[off]) << off;
    for (const char* on : {"80M", "6M", "2M"}) EXPECT_TRUE(ticked[on]) << on;
    EXPECT_EQ(dialog.Box(kNoBandCheckBoxId)->text(), QStringLiteral("Other"));
    // The size hint must fit within 480 by 640.
    const QSize size = dialog.sizeHint();
    EXPECT_LE(size.width(), 480);
    EXPECT_LE(size.height(), 640);

    // Accept writes each band's own value from the boxes as shown, so 160m and 70cm become 0 in
    // their own right; the older LF value is not touched.
    dialog.accept();
    EXPECT_EQ(StoredDword(QStringLiteral("160m")), 0u);
    EXPECT_EQ(StoredDword(QStringLiteral("2m")), 1u);
    EXPECT_EQ(StoredDword(QStringLiteral("70cm")), 0u);
    EXPECT_EQ(StoredDword(QStringLiteral("LF")), 0u);  // left as it was
}

TEST_F(SpotFilterTest, BandsDialogEditOpensTheBogusFile) {
    QString opened;
    // The hook replaces the real file opener so the click only records the path. It is cleared
    // afterwards so later tests see no hook.
    CBandsDialog::SetOpenFileHook([&](const QString& path) { opened = path; });
    CBandsDialog dialog;
    auto* edit = dialog.findChild<QPushButton*>(QStringLiteral("edit"));
    ASSERT_TRUE(edit);
    edit->click();
    CBandsDialog::SetOpenFileHook(nullptr);
    EXPECT_EQ(opened, BogusFilePath());
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/url/bogus.txt")));
}

TEST_F(SpotFilterTest, RangesDialogSplitsStoredValuesAndWritesFromDashTo) {
    // Range1Value is split at the dash without reordering. A lone number shows as From 0 and To
    // that number. Range2 has no stored switch, so it is unticked, and range 3 is empty.
    Store({{"Range1", "dword:1"}, {"Range1Value", "7030-7000"}, {"Range2Value", "7100"}});
    {
        CRangesDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ranges"));
        EXPECT_TRUE(dialog.OnBox(0)->isChecked());
        EXPECT_FALSE(dialog.OnBox(1)->isChecked());
        EXPECT_EQ(dialog.FromField(0)->text(), QStringLiteral("7030"));
        EXPECT_EQ(dialog.ToField(0)->text(), QStringLiteral("7000"));
        EXPECT_EQ(dialog.FromField(1)->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.ToField(1)->text(), QStringLiteral("7100"));
        EXPECT_TRUE(dialog.FromField(2)->text().isEmpty());
        dialog.OnBox(2)->setChecked(true);
        // Cancel writes nothing, so Range3 still reads the 99 default.
        dialog.reject();
    }
    EXPECT_EQ(StoredDword(QStringLiteral("Range3")), 99u);

    CRangesDialog dialog;
    dialog.FromField(1)->clear();
    // The field keeps only digits, so "14-0x7a" becomes "1407".
    QTest::keyClicks(dialog.FromField(1), QStringLiteral("14-0x7a"));  // digits only
    EXPECT_EQ(dialog.FromField(1)->text(), QStringLiteral("1407"));
    dialog.OnBox(2)->setChecked(true);
    // Accept writes all three switches and every value as From-To; the empty range 3 is written as
    // 0-0.
    dialog.accept();
    EXPECT_EQ(StoredDword(QStringLiteral("Range1")), 1u);
    EXPECT_EQ(StoredDword(QStringLiteral("Range2")), 0u);
    EXPECT_EQ(StoredDword(QStringLiteral("Range3")), 1u);
    EXPECT_EQ(StoredString(QStringLiteral("Range1Value")), QStringLiteral("7030-7000"));
    EXPECT_EQ(StoredString(QStringLiteral("Range2Value")), QStringLiteral("1407-7100"));
    EXPECT_EQ(StoredString(QStringLiteral("Range3Value")), QStringLiteral("0-0"));
    SpotFilter filter;
    filter.LoadFilterSettings();
    // Range 3 is on with 0-0, so a line with no readable frequency (0 kHz) is hidden. Range 2,
    // which would cover 1000 kHz, is off, so 1000 kHz passes.
    EXPECT_FALSE(filter.AcceptSpot(SpotLine("abc", "Q1XYZ")));  // range 3 on, 0-0
    EXPECT_TRUE(filter.AcceptSpot(SpotLine("1000.0", "Q1XYZ")));
}

TEST_F(SpotFilterTest, RangesDialogTakesADecimalPointAndKeepsItStored) {
    {
        CRangesDialog dialog;
        struct Case {
            QString typed, shown;
        } cases[] = {
            {"7000.5", "7000.5"},     // the point stays: not 70005
            {"7000.5.3", "7000.53"},  // one point only
            {".5", ".5"},
            {"14,025 kHz", "14025"},
        };
        // Each typed text is checked against what the field keeps: at most one decimal point, with
        // commas, spaces and letters dropped.
        for (const Case& c : cases) {
            dialog.FromField(0)->clear();
            QTest::keyClicks(dialog.FromField(0), c.typed);
            EXPECT_EQ(dialog.FromField(0)->text(), c.shown) << c.typed.toStdString();
        }
        dialog.FromField(0)->setText(QStringLiteral("7000.5"));
        // A trailing point is dropped on saving, so "7010." is stored as 7010, and a lone point
        // counts as 0.
        dialog.ToField(0)->setText(QStringLiteral("7010."));
        dialog.FromField(1)->setText(QStringLiteral("."));
        dialog.OnBox(0)->setChecked(true);
        dialog.accept();
    }
    EXPECT_EQ(StoredString(QStringLiteral("Range1Value")), QStringLiteral("7000.5-7010"));
    EXPECT_EQ(StoredString(QStringLiteral("Range2Value")), QStringLiteral("0-0"));
    // A reopened dialog shows the stored decimal as it was saved.
    CRangesDialog again;
    EXPECT_EQ(again.FromField(0)->text(), QStringLiteral("7000.5"));
    // The filter works in whole kHz: 7000.5 blocks from 7000.
    SpotFilter filter;
    filter.LoadFilterSettings();
    // Frequencies are compared in whole kHz, so 7000.1 and 7010.9 fall inside 7000 to 7010 and
    // 7011 does not.
    EXPECT_FALSE(filter.AcceptSpot(SpotLine("7000.1", "Q1XYZ")));
    EXPECT_FALSE(filter.AcceptSpot(SpotLine("7010.9", "Q1XYZ")));
    EXPECT_TRUE(filter.AcceptSpot(SpotLine("7011.0", "Q1XYZ")));
}

/*
 * Tests the folder listing under the chooser and the FileChooser model that sorts it and decides
 * the dialog's result path. The fixture puts three visible files with set sizes and modification
 * times, one hidden file, and the folders sub/deeper, .secret and Empty in a temporary folder.
 * Listing tests call ListFiles and Subfolders directly. The rest drive a FileChooser through
 * SelectFolder, ClickHeader, ChooseType and Ok, giving Ok a callback that counts replace questions
 * and returns a set answer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/FileChooser.h"
#include "dialogs/FolderListing.h"

using namespace dialogs;

namespace {

// Closing first flushes the written bytes, so no later write can move the modification time set
// after reopening.
void WriteFile(const QString& path, int bytes, const QDateTime& written) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(QByteArray(bytes, 'x'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
}

QStringList Names(const FileChooser& chooser) {
    QStringList names;
    for (int row = 0; row < chooser.RowCount(); ++row) names.append(chooser.Row(row).name);
    return names;
}

// Files are dated two days before, one day before and at this noon, so oldest to newest is b.txt,
// c.wav, A.TXT.
const QDateTime kMonday(QDate(2010, 12, 6), QTime(12, 0));

}  // namespace

class FolderListingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        WriteFile(Path("b.txt"), 3000, kMonday.addDays(-2));
        WriteFile(Path("A.TXT"), 10, kMonday);
        WriteFile(Path("c.wav"), 2000, kMonday.addDays(-1));
        WriteFile(Path(".hidden.txt"), 1, kMonday);
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("sub/deeper")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral(".secret")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Empty")));
    }
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    // FolderPath gives the folder with a trailing slash, the form the chooser reports.
    QString Folder() const { return FolderPath(dir_.path()); }

    QTemporaryDir dir_;
};

// Names starting with a dot are left out and the rest are ordered ignoring case, so A.TXT precedes
// b.txt; a missing folder gives empty lists rather than an error.
TEST_F(FolderListingTest, ListsVisibleFilesAndFoldersByNameIgnoringCase) {
    EXPECT_EQ(Subfolders(Folder()), (QStringList{QStringLiteral("Empty"), QStringLiteral("sub")}));
    std::vector<FileEntry> all = ListFiles(Folder(), QStringLiteral("*"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, QStringLiteral("A.TXT"));
    // Index 1 is b.txt, written with 3000 bytes.
    EXPECT_EQ(all[1].size, 3000u);
    EXPECT_EQ(all[0].lastWrite, kMonday);
    // The pattern ignores case, as names on the device did.
    std::vector<FileEntry> texts = ListFiles(Folder(), QStringLiteral("*.txt"));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(ListFiles(Folder() + QStringLiteral("missing/"), QStringLiteral("*")).empty());
    EXPECT_TRUE(Subfolders(Folder() + QStringLiteral("missing/")).isEmpty());
}

// A new column starts ascending and a second tap on it flips the order; SortColumn is the column
// index plus one, negative when descending.
TEST_F(FolderListingTest, HeaderTapsSortAndFlip) {
    FileChooser chooser;
    chooser.SelectFolder(dir_.path());
    EXPECT_EQ(chooser.Folder(), Folder());
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("A.TXT,b.txt,c.wav"));
    chooser.ClickHeader(1);  // Size
    EXPECT_EQ(chooser.SortColumn(), 2);
    // Size ascending: A.TXT 10 bytes, c.wav 2000, b.txt 3000.
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("A.TXT,c.wav,b.txt"));
    chooser.ClickHeader(1);
    EXPECT_EQ(chooser.SortColumn(), -2);
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("b.txt,c.wav,A.TXT"));
    chooser.ClickHeader(0);  // Name starts ascending
    EXPECT_EQ(chooser.SortColumn(), 1);
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("A.TXT,b.txt,c.wav"));
    chooser.ClickHeader(0);
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("c.wav,b.txt,A.TXT"));
    chooser.ClickHeader(2);  // Date
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("b.txt,c.wav,A.TXT"));
    chooser.ClickHeader(2);
    EXPECT_EQ(chooser.SortColumn(), -3);
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("A.TXT,c.wav,b.txt"));
    // The sort survives a new listing.
    chooser.ChooseType(kAllFilesType);
    EXPECT_EQ(Names(chooser).join(','), QStringLiteral("A.TXT,c.wav,b.txt"));

    chooser.SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(chooser.DateTextOf(0), QStringLiteral("06.12.2010"));
    // Row 2 in date-descending order is b.txt: 3000 / 1024 = 2.93, shown as 2K.
    EXPECT_EQ(chooser.SizeTextOf(2), QStringLiteral("2K"));
}

// Equal sizes keep the listed order both ways, small before same, and column 0 leaves the list as
// given; a size above 32 bits still sorts as the largest.
TEST(SortOrderTest, SizesBeyondThirtyTwoBitsAndTiesKeepListedOrder) {
    const std::vector<FileEntry> files = {
        {QStringLiteral("big"), (1ull << 32) + 1, {}},
        {QStringLiteral("small"), 2, {}},
        {QStringLiteral("same"), 2, {}},
    };
    EXPECT_EQ(SortOrder(files, 2), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(SortOrder(files, -2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SortOrder(files, 0), (std::vector<int>{0, 1, 2}));
}

// Ok trims the name, adds the filter's extension in save mode, and asks through the callback only
// when saving over an existing file; false means the dialog stays open.
TEST_F(FolderListingTest, OkDecidesThePath) {
    int questions = 0;
    bool answer = false;
    auto ask = [&](const QString&) {
        ++questions;
        return answer;
    };
    FileChooser save;
    save.SetOpenMode(false);
    save.SetFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    save.SelectFolder(dir_.path());
    EXPECT_FALSE(save.Ok(QStringLiteral("   "), ask));  // empty: stays open
    EXPECT_TRUE(save.Ok(QStringLiteral(" log "), ask));
    EXPECT_EQ(save.ResultPath(), Folder() + QStringLiteral("log.txt"));
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(save.Ok(QStringLiteral("b"), ask));  // b.txt exists, the answer is No
    EXPECT_EQ(questions, 1);
    answer = true;
    EXPECT_TRUE(save.Ok(QStringLiteral("b"), ask));
    EXPECT_EQ(save.ResultPath(), Folder() + QStringLiteral("b.txt"));
    EXPECT_EQ(questions, 2);

    FileChooser open;
    open.SelectFolder(dir_.path());
    EXPECT_TRUE(open.Ok(QStringLiteral("b.txt"), ask));
    EXPECT_TRUE(open.Ok(QStringLiteral("nothing"), ask));  // not there: still the path
    EXPECT_EQ(open.ResultPath(), Folder() + QStringLiteral("nothing"));
    EXPECT_EQ(questions, 2);  // open mode never asks

    FileChooser noFolder;
    noFolder.SetOpenMode(false);
    // With no folder selected the result is the bare name with its extension.
    EXPECT_TRUE(noFolder.Ok(QStringLiteral("log"), ask));
    EXPECT_EQ(noFolder.ResultPath(), QStringLiteral("log.txt"));
}

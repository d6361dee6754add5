/*
 * Drives the file chooser dialog end to end through its test hooks. SetModalHook installs a
 * callback that runs with the dialog during DoModal and presses its buttons. SetMessageBoxHook
 * captures each message box, records its text and answers with answer_. The fixture fills a fresh
 * temporary folder with four files and the folders logs/old and empty, and clears stored settings
 * first. The tests cover listing, sorting and type filtering, the replace question in save mode,
 * the folder tree, folder creation and the remembered last folder, and TearDown removes both hooks
 * so none leaks into the next test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
#include "support/TempHome.h"

using namespace dialogs;

namespace {

// Reads the name column of each row the dialog's file list shows, in display order, so tests can
// compare what is listed and how it is sorted.
QStringList ListedNames(const CWFileDialog& dialog) {
    QStringList names;
    const QAbstractItemModel* model = dialog.FileList()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        names.append(model->index(row, 0).data().toString());
    }
    return names;
}

}  // namespace

class CWFileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();  // no last folder from an earlier test
        ASSERT_TRUE(dir_.isValid());
        // Each file holds its own name repeated 400 times, so a.txt and b.txt are 2000 bytes and
        // alert.wav and notes.doc are 3600.
        for (const char* name : {"b.txt", "a.txt", "alert.wav", "notes.doc"}) {
            QFile file(dir_.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(name).repeated(400));
        }
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("logs/old")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("empty")));
        // Every message box here must be a Yes/No question; its text is recorded and the reply is
        // whatever answer_ holds at that moment.
        platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
            questions_.append(call.text);
            EXPECT_EQ(call.icon, platform::BoxIcon::Question);
            EXPECT_EQ(call.buttons, platform::BoxButtons::YesNo);
            return answer_;
        });
    }
    void TearDown() override {
        CWFileDialog::SetModalHook(nullptr);
        platform::SetMessageBoxHook(nullptr);
    }
    // The chooser reports folders with a trailing slash, as the home folder check shows, so
    // expected paths are built on this form.
    QString Folder() const { return dir_.path() + QLatin1Char('/'); }

    QTemporaryDir dir_;
    QStringList questions_;
    // Starting at No means the first replace question keeps a save dialog open until a test
    // switches to Yes.
    platform::BoxAnswer answer_ = platform::BoxAnswer::No;
};

TEST_F(CWFileDialogTest, OpenModeListsSortsAndReturnsTheTappedFile) {
    CWFileDialog::SetModalHook([this](CWFileDialog& dialog) {
        dialog.resize(480, 640);
        dialog.show();
        // The home folder is selected at first; the caller's folder is one call away.
        EXPECT_EQ(dialog.Chooser().Folder(), QDir::homePath() + QLatin1Char('/'));
        ASSERT_TRUE(dialog.SelectFolder(dir_.path()));
        // All files comes first and the caller's filter second, and the caller's type is
        // preselected, so only the two .txt files are listed.
        EXPECT_EQ(dialog.TypeChoices(), (QStringList{QStringLiteral("All files (*.*)"),
                                                     QStringLiteral("Text files (*.txt)")}));
        EXPECT_EQ(dialog.CurrentType(), QStringLiteral("Text files (*.txt)"));
        EXPECT_EQ(ListedNames(dialog),
                  (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        const QAbstractItemModel* model = dialog.FileList()->model();
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        // Sizes above 1024 bytes are shown in whole K, rounded down: 2000 / 1024 = 1.95, so 1K.
        EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("1K"));  // 2000 bytes

        // Two taps on Name leave the list descending, b.txt before a.txt, and the header shows a
        // descending indicator.
        dialog.ClickHeader(0);
        dialog.ClickHeader(0);
        EXPECT_EQ(ListedNames(dialog),
                  (QStringList{QStringLiteral("b.txt"), QStringLiteral("a.txt")}));
        EXPECT_TRUE(dialog.FileList()->header()->isSortIndicatorShown());
        EXPECT_EQ(dialog.FileList()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

        // Each type change relists the folder: All files shows all four files, Text files the two
        // .txt ones again.
        dialog.ChooseType(QStringLiteral("All files (*.*)"));
        EXPECT_EQ(ListedNames(dialog).size(), 4);
        dialog.ChooseType(QStringLiteral("Text files (*.txt)"));
        EXPECT_EQ(ListedNames(dialog).size(), 2);

        // The descending sort survives the relisting, so row 1 is a.txt, and tapping it copies
        // that name into the name field.
        dialog.TapFile(1);
        EXPECT_EQ(dialog.Name(), QStringLiteral("a.txt"));
        dialog.PressOk();
    });
    CWFileDialog dialog;
    dialog.SetFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    // DoModal returns what the hook's button press decided, and the path joins the selected folder
    // with the tapped name.
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPathName(), Folder() + QStringLiteral("a.txt"));
    // Open mode asks nothing, so no message box was shown.
    EXPECT_TRUE(questions_.isEmpty());
}

TEST_F(CWFileDialogTest, SaveModeAddsTheExtensionAndAsksBeforeReplacing) {
    CWFileDialog::SetModalHook([this](CWFileDialog& dialog) {
        // The initial name shows as given, without the filter's extension.
        EXPECT_EQ(dialog.Name(), QStringLiteral("b"));
        ASSERT_TRUE(dialog.SelectFolder(dir_.path()));
        dialog.PressOk();  // b.txt exists; the answer is No: the dialog stays
        ASSERT_EQ(questions_.size(), 1);
        EXPECT_EQ(questions_[0],
                  QStringLiteral("Selected file already exists.\nDo you want to replace it?"));
        // Declining keeps the dialog open: its result is still Rejected and the typed name stays
        // for another try.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Name(), QStringLiteral("b"));
        answer_ = platform::BoxAnswer::Yes;
        // With Yes the second Ok accepts, and .txt is added to give b.txt.
        dialog.PressOk();
    });
    CWFileDialog replace;
    replace.SetOpenMode(false);
    replace.SetFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    replace.SetInitialName(QStringLiteral("b"));
    ASSERT_EQ(replace.DoModal(), QDialog::Accepted);
    EXPECT_EQ(replace.GetPathName(), Folder() + QStringLiteral("b.txt"));
    // Each of the two presses asked once.
    EXPECT_EQ(questions_.size(), 2);

    // A new name in a chosen folder goes through without a question; Cancel gives Rejected.
    questions_.clear();
    CWFileDialog::SetModalHook([this](CWFileDialog& dialog) {
        ASSERT_TRUE(dialog.SelectFolder(dir_.filePath(QStringLiteral("logs"))));
        // A name with no dot gets the filter's extension: 13-05 December-05 2010.txt in logs.
        dialog.SetName(QStringLiteral("13-05 December-05 2010"));
        dialog.PressOk();
    });
    CWFileDialog fresh;
    fresh.SetOpenMode(false);
    fresh.SetFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    ASSERT_EQ(fresh.DoModal(), QDialog::Accepted);
    EXPECT_EQ(fresh.GetPathName(), Folder() + QStringLiteral("logs/13-05 December-05 2010.txt"));
    EXPECT_TRUE(questions_.isEmpty());

    CWFileDialog::SetModalHook([](CWFileDialog& dialog) {
        dialog.SetName(QStringLiteral("anything"));
        dialog.PressCancel();
    });
    CWFileDialog cancelled;
    // Cancel gives Rejected even though a name was typed.
    EXPECT_EQ(cancelled.DoModal(), QDialog::Rejected);
}

TEST_F(CWFileDialogTest, FolderTreeRootHomeAndEmptyFolders) {
    CWFileDialog::SetModalHook([this](CWFileDialog& dialog) {
        QTreeWidget* tree = dialog.FolderTree();
        // Exactly two roots: the file system root, shown already expanded, and Home.
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("/"));
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Home"));

        // Selecting by path expands the tree down to the folder and makes its item current.
        ASSERT_TRUE(dialog.SelectFolder(dir_.filePath(QStringLiteral("empty"))));
        QTreeWidgetItem* empty = tree->currentItem();
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->text(0), QStringLiteral("empty"));
        // Before it is opened every folder offers to expand; once looked into, an empty one
        // loses the button and one with subfolders keeps it.
        QTreeWidgetItem* parent = empty->parent();
        QTreeWidgetItem* logs = nullptr;
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == QStringLiteral("logs")) logs = parent->child(i);
        }
        ASSERT_TRUE(logs);
        EXPECT_EQ(logs->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // Expanding fills an item's children on demand: logs gets its one subfolder, old.
        logs->setExpanded(true);
        EXPECT_EQ(logs->childCount(), 1);
        empty->setExpanded(true);
        EXPECT_EQ(empty->childCount(), 0);
        EXPECT_NE(empty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

        // A path that does not exist is refused, and afterwards the chooser is on the temporary
        // folder itself.
        EXPECT_FALSE(dialog.SelectFolder(dir_.filePath(QStringLiteral("missing"))));
        EXPECT_EQ(dialog.Chooser().Folder(), Folder());

        dialog.resize(480, 640);
        dialog.show();
        // Once shown at 480 by 640, both splitter panes get more than 50 pixels.
        EXPECT_GT(dialog.Splitter()->sizes().value(0), 50);
        EXPECT_GT(dialog.Splitter()->sizes().value(1), 50);
        dialog.PressOk();  // no name: nothing happens
        EXPECT_TRUE(dialog.isVisible());
    });
    CWFileDialog dialog;
    // The hook never accepted, so DoModal returns Rejected and there is no path.
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(dialog.GetPathName().isEmpty());
}

TEST_F(CWFileDialogTest, NewFolderLastFolderAndRoomForSizeAndDate) {
    QStringList errors;
    // This hook replaces the fixture's, so error boxes are accepted too, and it collects their
    // texts.
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
        errors.append(call.text);
        return platform::BoxAnswer::Ok;
    });
    CWFileDialog::SetModalHook([&](CWFileDialog& dialog) {
        ASSERT_TRUE(dialog.SelectFolder(dir_.filePath(QStringLiteral("logs"))));
        // A new folder is made in the selected one and selected.
        EXPECT_TRUE(dialog.MakeFolder(QStringLiteral(" fresh ")));
        EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("logs/fresh"))).isDir());
        EXPECT_EQ(dialog.Chooser().Folder(), Folder() + QStringLiteral("logs/fresh/"));
        // Names that are no folder name, or a folder that is there, are refused and said.
        for (const char* bad : {"../out", "..", "", "fresh"}) {
            ASSERT_TRUE(dialog.SelectFolder(dir_.filePath(QStringLiteral("logs"))));
            errors.clear();
            EXPECT_FALSE(dialog.MakeFolder(QLatin1String(bad))) << bad;
            EXPECT_EQ(errors.size(), QLatin1String(bad).isEmpty() ? 0 : 1) << bad;
        }
        // The refused ../out left nothing in the parent of logs.
        EXPECT_FALSE(QFileInfo(dir_.filePath(QStringLiteral("out"))).exists());
        // Size and date keep room for their widest texts.
        const QHeaderView* header = dialog.FileList()->header();
        const QFontMetrics metrics(dialog.FileList()->font());
        EXPECT_GT(header->sectionSize(1), metrics.horizontalAdvance(QStringLiteral("99999K")));
        EXPECT_GT(header->sectionSize(2),
                  metrics.horizontalAdvance(dialog.Chooser().DateTextFor(QDate(2088, 12, 28))));
        ASSERT_TRUE(dialog.SelectFolder(dir_.filePath(QStringLiteral("logs/fresh"))));
        dialog.SetName(QStringLiteral("spots"));
        // Saving here records logs/fresh as the last folder.
        dialog.PressOk();
    });
    CWFileDialog first;
    first.SetOpenMode(false);
    ASSERT_EQ(first.DoModal(), QDialog::Accepted);

    // The next chooser opens where the last one ended.
    QString opened;
    // With no button pressed, the second dialog only reports the folder it opened in.
    CWFileDialog::SetModalHook([&](CWFileDialog& dialog) { opened = dialog.Chooser().Folder(); });
    CWFileDialog second;
    second.DoModal();
    EXPECT_EQ(opened, Folder() + QStringLiteral("logs/fresh/"));
    // Clears the stored last folder so later tests start from home.
    TempHome::ResetSettings();
}

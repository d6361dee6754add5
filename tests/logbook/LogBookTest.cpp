/*
 * Tests LogBook, which reads the chosen ADIF logs and the LoTW list in the background and answers
 * the need status of a call on a band and mode. A test sets files through ApplySettings and then
 * pumps the event loop until Busy turns false. Only after that do Index, Files, StatusText and
 * StatusOf show the new state. Each test gets reset settings and its own temporary folder, and the
 * same book keeps watching its files for appends and replacements.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "LogFixture.h"
#include "logbook/EntityKey.h"
#include "logbook/LogBook.h"
#include "platform/Registry.h"
#include "spots/BandPlan.h"
#include "spots/SpotDetails.h"
#include "support/Pump.h"
#include "support/TempHome.h"

namespace {

using log_fixture::Qso;
using log_fixture::Record;

class LogBookTest : public testing::Test {
protected:
    // Every test starts from the same stored settings, since several tests read or write the
    // LogBook key.
    void SetUp() override { TempHome::ResetSettings(); }

    std::unique_ptr<LogBook> MakeBook() {
        // The book maps frequencies to bands through BandIndexOf and resolves calls against the
        // shipped database, the same ones Status uses.
        auto book = std::make_unique<LogBook>(&BandIndexOf);
        book->SetDatabase(log_fixture::ShippedDatabase());
        return book;
    }
    static bool Settle(LogBook& book) {
        // Waits at most 30 s; on timeout it returns false, so the ASSERT fails instead of the test
        // hanging.
        return PumpUntil([&] { return !book.Busy(); }, 30000);
    }
    static NeedStatus Status(const LogBook& book, const char* call, long long kHz,
                             LogModeGroup mode) {
        // The call goes through the shipped database to an entity and through LogCallHash to a
        // hash, and kHz becomes a band index, in the same way a spot would be looked up.
        return book.StatusOf(EntityKeyOfCall(*log_fixture::ShippedDatabase(), call),
                             BandIndexOf(kHz), mode, LogCallHash(call));
    }
    QString PathOf(const char* name) const { return dir_.path() + QLatin1Char('/') + name; }
    LogBookSettings WithFiles(const QStringList& files) const {
        LogBookSettings settings;
        settings.files = files;
        // The LoTW file points into the temporary folder; only the LoTW test creates it there.
        settings.lotwFile = PathOf("lotw.txt");
        return settings;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(LogBookTest, ReadsTheChosenLogsAndSaysWhatTheyHold) {
    ASSERT_TRUE(log_fixture::Write(PathOf("a.adi"), log_fixture::Header() +
                                                        Record({"DL1AAA", "20m", "CW", "Y"}) +
                                                        Record({"K1AAA", "40m", "SSB"})));
    // b.adi has no header. Its second record is rejected, and its trailing "<CALL:-1>" stops the
    // reading in record 4, so b keeps 2 QSOs and the total is 4.
    ASSERT_TRUE(
        log_fixture::Write(PathOf("b.adi"), Record({"JA1AAA", "15m", "FT8"}) + "<CALL:2>XX<EOR>" +
                                                Record({"VK2AAA", "20m", "CW"}) + "<CALL:-1>"));
    auto book = MakeBook();
    EXPECT_EQ(book->StatusText(), QStringLiteral("No log chosen."));
    EXPECT_FALSE(book->Index());
    QSignalSpy changed(book.get(), &LogBook::IndexChanged);
    book->ApplySettings(WithFiles({PathOf("a.adi"), PathOf("b.adi")}));
    ASSERT_TRUE(Settle(*book));
    EXPECT_GE(changed.count(), 1);
    ASSERT_TRUE(book->Index());
    EXPECT_TRUE(book->StatusText().startsWith(QStringLiteral("4 QSOs from 2 logs, read ")))
        << book->StatusText().toStdString();
    ASSERT_EQ(book->Files().size(), 2u);
    EXPECT_EQ(book->Files()[1].qsos, 2u);
    EXPECT_TRUE(book->Files()[1].problem.contains(QStringLiteral("b.adi: stopped in record 4")));
    EXPECT_TRUE(book->Files()[1].note.contains(QStringLiteral("(the first: record 2)")));
    // 14025 kHz lies in 20m and 21025 kHz in 15m. Only DL1AAA's record carries the extra "Y", and
    // it alone gives None. K1AAA gives Unconfirmed, VK worked only on 20m gives NewBand, and ZL,
    // never logged, gives New.
    EXPECT_EQ(Status(*book, "DL5XYZ", 14025, LogModeGroup::Cw), NeedStatus::None);
    EXPECT_EQ(Status(*book, "K5XYZ", 7150, LogModeGroup::Phone), NeedStatus::Unconfirmed);
    EXPECT_EQ(Status(*book, "VK5XYZ", 21025, LogModeGroup::Cw), NeedStatus::NewBand);
    EXPECT_EQ(Status(*book, "ZL1XYZ", 21025, LogModeGroup::Cw), NeedStatus::New);

    // Forgetting a log drops its QSOs.
    book->ApplySettings(WithFiles({PathOf("a.adi")}));
    ASSERT_TRUE(Settle(*book));
    // Without b.adi no VK QSO remains, so the call becomes New again.
    EXPECT_EQ(Status(*book, "VK5XYZ", 21025, LogModeGroup::Cw), NeedStatus::New);
    EXPECT_TRUE(book->StatusText().startsWith(QStringLiteral("2 QSOs from 1 log")));
    // Forgetting the last one leaves no statuses at all.
    book->ApplySettings(WithFiles({}));
    ASSERT_TRUE(Settle(*book));
    // With no files there is no index at all, and every call answers None rather than New.
    EXPECT_FALSE(book->Index());
    EXPECT_EQ(Status(*book, "ZL1XYZ", 21025, LogModeGroup::Cw), NeedStatus::None);
}

// A logging program writes its log as the operator works: the watch picks each QSO up.
TEST_F(LogBookTest, QsosWrittenByALoggerAreSeenWithoutAsking) {
    const QString path = PathOf("live.adi");
    ASSERT_TRUE(log_fixture::Write(path, log_fixture::Header() + Record({"DL1AAA", "20m", "CW"})));
    auto book = MakeBook();
    book->ApplySettings(WithFiles({path}));
    ASSERT_TRUE(Settle(*book));
    ASSERT_EQ(Status(*book, "JA5XYZ", 14025, LogModeGroup::Cw), NeedStatus::New);

    // Appended, first half a record, then the rest.
    ASSERT_TRUE(log_fixture::Write(path, "<CALL:6>JA1", true));
    ASSERT_TRUE(log_fixture::Write(path, "AAA <BAND:3>20m <MODE:2>CW <EOR>\n", true));
    // Nothing asks the book to read again; only its watch on the file can change the status within
    // 20 s.
    EXPECT_TRUE(PumpUntil(
        [&] { return Status(*book, "JA5XYZ", 14025, LogModeGroup::Cw) == NeedStatus::Unconfirmed; },
        20000));
    EXPECT_TRUE(book->StatusText().startsWith(QStringLiteral("2 QSOs from 1 log")));

    // Saved anew by renaming another file over it; the new file is watched in turn.
    const QString other = PathOf("live.tmp");
    ASSERT_TRUE(log_fixture::Write(other, Record({"VK2AAA", "20m", "CW"})));
    // rename replaces the watched file with another one, and its only QSO is VK2AAA.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_TRUE(PumpUntil(
        [&] { return Status(*book, "VK5XYZ", 14025, LogModeGroup::Cw) == NeedStatus::Unconfirmed; },
        20000));
    // The old file's JA QSO is not kept, because the replacement is read whole.
    EXPECT_EQ(Status(*book, "JA5XYZ", 14025, LogModeGroup::Cw), NeedStatus::New);
    // This append goes to the renamed-in file, so it is seen only if the watch moved to that file.
    ASSERT_TRUE(log_fixture::Write(path, Record({"ZL2AAA", "20m", "CW"}), true));

    EXPECT_TRUE(PumpUntil(
        [&] { return Status(*book, "ZL1XYZ", 14025, LogModeGroup::Cw) == NeedStatus::Unconfirmed; },
        20000));
}

TEST_F(LogBookTest, TheConfirmationsSettingRebuildsTheIndex) {
    const QString path = PathOf("log.adi");
    // The only extra flag is in the sixth field, so the QSO counts as confirmed only once kEqsl is
    // among the confirmations.
    ASSERT_TRUE(log_fixture::Write(path, Record({"JA1AAA", "20m", "FT8", "", "", "Y"})));
    auto book = MakeBook();
    LogBookSettings settings = WithFiles({path});
    book->ApplySettings(settings);
    ASSERT_TRUE(Settle(*book));
    EXPECT_EQ(Status(*book, "JA5XYZ", 14074, LogModeGroup::Data), NeedStatus::Unconfirmed);
    settings.confirmations = kEqsl;
    QSignalSpy changed(book.get(), &LogBook::IndexChanged);
    book->ApplySettings(settings);
    ASSERT_TRUE(Settle(*book));
    // Changing only the confirmations rebuilds the index once and emits exactly one IndexChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Status(*book, "JA5XYZ", 14074, LogModeGroup::Data), NeedStatus::None);
}

TEST_F(LogBookTest, AFifoOrAHugeLogNeverHoldsTheWindowUp) {
    const QString fifo = PathOf("fifo.adi");
    // A FIFO with no writer would block a plain open or read; the book must refuse it without
    // waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = PathOf("huge.adi");
    ASSERT_TRUE(log_fixture::Write(huge, Record({"DL1AAA", "20m", "CW"})));
    // truncate makes the file sparse at 3e9 bytes. The one QSO at its start is read, and the rest
    // lies past the 64 MB limit set below.
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), 3'000'000'000), 0);
    {
        auto book = MakeBook();
        book->SetLongestLog(64 * 1024 * 1024);
        book->ApplySettings(WithFiles({fifo, huge}));
        // The window's thread goes on at once; the worker tells what it found.
        ASSERT_TRUE(Settle(*book));
        ASSERT_EQ(book->Files().size(), 2u);
        EXPECT_TRUE(book->Files()[0].problem.contains(QStringLiteral("no regular file")));
        EXPECT_TRUE(book->Files()[1].problem.contains(QStringLiteral("only its first 64 MB")));
        EXPECT_EQ(book->Files()[1].qsos, 1u);
    }
    // Gone while a read of the huge file goes on: the worker stops within a piece.
    auto book = MakeBook();
    book->ApplySettings(WithFiles({huge}));
    // The book is destroyed while the huge file is still being read. The test passes if
    // destruction returns without hanging or crashing.
    Pump(20);
    book.reset();
    SUCCEED();
}

TEST_F(LogBookTest, SettingsKeepTheLogsAsFileValues) {
    // Written by hand, with a number left out and a blank.
    {
        auto key = platform::RegistryKey::Create(kLogBookKey);
        ASSERT_TRUE(key);
        key->WriteString(QStringLiteral("File1"), QStringLiteral("/home/op/main.adi"));
        // File2 is missing, File3 has surrounding spaces and File4 is empty. Load trims the spaces
        // and drops the gap and the blank.
        key->WriteString(QStringLiteral("File3"), QStringLiteral(" /home/op/contest.adi "));
        key->WriteString(QStringLiteral("File4"), QString());
        key->WriteDword(QStringLiteral("AlertNewMode"), kNeedVoice);
    }
    LogBookSettings settings = LogBookSettings::Load();
    EXPECT_EQ(settings.files, QStringList({QStringLiteral("/home/op/main.adi"),
                                           QStringLiteral("/home/op/contest.adi")}));
    // Confirmations and the alerts not written by hand come back as their defaults; only
    // AlertNewMode takes the stored value.
    EXPECT_EQ(settings.confirmations, static_cast<std::uint32_t>(kPaperQsl | kLotwQsl));
    EXPECT_EQ(settings.AlertOf(NeedStatus::New), kNeedSound | kNeedNotification);
    EXPECT_EQ(settings.AlertOf(NeedStatus::NewBand), kNeedSound | kNeedNotification);
    EXPECT_EQ(settings.AlertOf(NeedStatus::NewMode), kNeedVoice);
    EXPECT_EQ(settings.AlertOf(NeedStatus::Worked), 0u);

    settings.files.removeFirst();
    // Save numbers the files again from File1, so the old File3 value is gone.
    ASSERT_TRUE(settings.Save());
    auto key = platform::RegistryKey::Open(kLogBookKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString(QStringLiteral("File1"), 100),
              QStringLiteral("/home/op/contest.adi"));
    EXPECT_FALSE(key->ReadString(QStringLiteral("File3"), 100));
    EXPECT_EQ(LogBookSettings::Load().files, settings.files);
    // The settings file holds them in its [LogBook] group.
    QFile file(platform::SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[LogBook]\n"));
    EXPECT_TRUE(text.contains("File1=/home/op/contest.adi\n"));
}

TEST_F(LogBookTest, TheLotwListMarksItsCalls) {
    ASSERT_TRUE(log_fixture::Write(
        PathOf("lotw.txt"),
        "#\n# Release 2023.05.02.00\n#\nDL1ABC\r\nk1abc\nW1AW,2024-05-01,12:00:00\n"));
    auto book = MakeBook();
    book->ApplySettings(WithFiles({}));
    ASSERT_TRUE(Settle(*book));
    ASSERT_TRUE(book->Lotw());
    EXPECT_TRUE(book->Lotw()->Uploads("DL1ABC"));
    EXPECT_TRUE(book->Lotw()->Uploads("K1ABC"));
    EXPECT_TRUE(book->Lotw()->Uploads("w1aw"));
    EXPECT_FALSE(book->Lotw()->Uploads("DL2ABC"));
    EXPECT_FALSE(book->Lotw()->Uploads("Release 2023.05.02.00"));
    EXPECT_TRUE(book->LotwStatusText().startsWith(QStringLiteral("3 calls upload to LoTW")));

    LogBookSettings missing = WithFiles({});
    missing.lotwFile = PathOf("none.txt");
    // A LoTW file that does not exist replaces the list read before with an empty one, and the
    // status text names the file.
    book->ApplySettings(missing);
    ASSERT_TRUE(Settle(*book));
    EXPECT_FALSE(book->Lotw()->Uploads("DL1ABC"));
    EXPECT_TRUE(book->LotwStatusText().contains(QStringLiteral("none.txt: not found")));
}

TEST(LotwList, TheShippedListIsCqrlogsList) {
    // The shipped list is an installed data file, so the test is skipped where it is missing.
    if (!QFile::exists(LotwList::ShippedFile())) GTEST_SKIP() << "cqrlog-data is not installed";
    QString problem;
    const LotwList list = LotwList::Load(LotwList::ShippedFile(), &problem);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_GT(list.Size(), 100000u);
    EXPECT_TRUE(list.Uploads("1A0KM"));
}

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "LogFixture.h"
#include "logbook/LogFileReader.h"
#include "spots/BandPlan.h"
#include "spots/SpotDetails.h"

namespace {

using log_fixture::Field;
using log_fixture::Qso;

std::string TwoQsos() {
    return log_fixture::Header() + log_fixture::Record({"DL1AAA", "20m", "CW"}) +
           log_fixture::Record({"K1AAA", "40m", "SSB"});
}

class LogFileReading : public testing::Test {
protected:
    LogFileReader::Context Context() const {
        LogFileReader::Context c;
        c.database = log_fixture::ShippedDatabase().get();
        c.bandOf = &BandIndexOf;
        return c;
    }
    LogFileData Read(const QString& path, const LogFileReader::Context& context) {
        LogFileData data;
        data.path = path;
        LogFileReader::ReadWhole(data, context);
        return data;
    }
    LogFileData Read(const QString& path) { return Read(path, Context()); }
    QString PathOf(const char* name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
};

}  // namespace

// Whatever a log holds, the message names the file and the record where the reading stopped,
// and every QSO before it is kept.
TEST_F(LogFileReading, BadInputGivesItsMessageAndKeepsWhatCameBefore) {
    const std::string two = TwoQsos();
    const struct {
        const char* name;
        std::string bytes;
        std::size_t qsos;
        const char* problem;  // "" for none
        const char* note;     // "" for none
    } cases[] = {
        {"long.adi", two + "<CALL:60>K2ABC<EOR>", 2, "ends inside record 3", ""},
        {"negative.adi", two + "<CALL:-5>K2ABC<EOR>", 2,
         "stopped in record 3: field \"CALL\" has a length that is no number", ""},
        {"huge.adi", two + "<CALL:99999999999>K2ABC<EOR>", 2,
         "stopped in record 3: field \"CALL\" says it is 99999999999 bytes long", ""},
        {"unclosed.adi", two + "<CALL:5 K2ABC <BAND:3>20m<EOR>" + log_fixture::Record({"K3A"}), 2,
         "stopped in record 3: a field name without its closing '>'", ""},
        {"nul.adi",
         two + std::string("\0\0", 2) + Field("CALL", std::string("K2\0BC", 5)) + "<EOR>" +
             log_fixture::Record({"K3ABC", "20m", "CW"}),
         3, "", "1 record left out: no callsign in them (the first: record 3)"},
        {"latin1.adi",
         two + Field("NAME", "J\xF6rg") + Field("CALL", "\xC4K2ABC") + "<EOR>" +
             Field("CALL", "K3ABC") + Field("NAME", "\xE9\xFF") + "<EOR>",
         3, "", "record 3"},
        {"cr.adi", "Header\r<EOH>\r<CALL:6>DL1AAA\r<BAND:3>20m\r<EOR>\r<CALL:5>K1AAA<EOR>\r", 2, "",
         ""},
        {"empty.adi", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const QString path = PathOf(c.name);
        ASSERT_TRUE(log_fixture::Write(path, c.bytes));
        const LogFileData data = Read(path);
        EXPECT_EQ(data.qsos.size(), c.qsos) << c.name;
        if (*c.problem == '\0') {
            EXPECT_TRUE(data.problem.isEmpty()) << data.problem.toStdString();
        } else {
            EXPECT_TRUE(data.problem.startsWith(path)) << data.problem.toStdString();
            EXPECT_TRUE(data.problem.contains(QLatin1String(c.problem)))
                << data.problem.toStdString();
        }
        if (*c.note == '\0')
            EXPECT_TRUE(data.note.isEmpty()) << data.note.toStdString();
        else
            EXPECT_TRUE(data.note.contains(QLatin1String(c.note))) << data.note.toStdString();
    }
}

TEST_F(LogFileReading, FilesThatAreNoLogsAreRefusedWithoutWaiting) {
    const QString fifo = PathOf("fifo.adi");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = PathOf("device.adi");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString folder = PathOf("folder.adi");
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        QString path;
        const char* problem;
    } cases[] = {{fifo, "no regular file"},
                 {device, "no regular file"},
                 {folder, "no regular file"},
                 {PathOf("missing.adi"), "not found"}};
    for (const auto& c : cases) {
        // A FIFO without a writer would block an open or a read for good; the test would hang.
        const LogFileData data = Read(c.path);
        EXPECT_TRUE(data.qsos.empty());
        EXPECT_TRUE(data.problem.startsWith(c.path));
        EXPECT_TRUE(data.problem.contains(QLatin1String(c.problem))) << data.problem.toStdString();
    }
}

TEST_F(LogFileReading, AHugeSparseLogIsReadUpToTheLimit) {
    // 2 GB: two QSOs at its start, zeros, and one QSO past the limit that is never reached.
    const QString path = PathOf("huge.adi");
    ASSERT_TRUE(log_fixture::Write(path, TwoQsos()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(2'000'000'000));
        const std::string last = log_fixture::Record({"K9ABC", "20m", "CW"});
        ASSERT_EQ(file.write(last.data(), static_cast<qint64>(last.size())),
                  static_cast<qint64>(last.size()));
    }
    // The limit is 1 GB; reading the holes of a sparse file costs the kernel some seconds a
    // gigabyte here, so the test sets a smaller one: the same path through the reader.
    LogFileReader::Context context = Context();
    context.longestLog = 64 * 1024 * 1024;
    const LogFileData data = Read(path, context);
    EXPECT_EQ(data.qsos.size(), 2u);
    EXPECT_TRUE(
        data.problem.contains(QStringLiteral("stopped in record 3: only its first 64 MB are read")))
        << data.problem.toStdString();
}

TEST_F(LogFileReading, ALogThatShrinksWhileItIsReadSaysSo) {
    const QString path = PathOf("shrinks.adi");
    std::string text = log_fixture::Header();
    for (int i = 0; i < 40000; ++i)
        text += log_fixture::Record({"DL" + std::to_string(i) + "A", "20m", "CW"});
    ASSERT_GT(text.size(), 2'000'000u);
    ASSERT_TRUE(log_fixture::Write(path, text));
    LogFileReader::Context context = Context();
    // Another program cuts the file once it is open.
    context.opened = [&] {
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1000000), 0);
    };
    const LogFileData data = Read(path, context);
    EXPECT_TRUE(data.problem.contains(QStringLiteral("the file shrank while it was read")))
        << data.problem.toStdString();
    EXPECT_GT(data.qsos.size(), 1000u);
    EXPECT_LT(data.qsos.size(), 40000u);
}

TEST_F(LogFileReading, AnAppendIsReadFromWhereTheLastReadEnded) {
    const QString path = PathOf("log.adi");
    // The QSO in the middle lies beyond the first bytes the reader remembers and before the
    // last ones.
    std::string text = TwoQsos() + log_fixture::Record({"DL3AAA", "20m", "CW"}) +
                       log_fixture::Record({"DL4AAA", "20m", "CW"});
    const std::string middle = log_fixture::Record({"JA1AAA", "15m", "FT8"});
    text += middle + log_fixture::Record({"VK2AAA", "10m", "CW"}) +
            log_fixture::Record({"ZL2AAA", "10m", "CW"});
    ASSERT_TRUE(log_fixture::Write(path, text + "<CALL:5>W1A"));
    LogFileData data = Read(path);
    ASSERT_EQ(data.qsos.size(), 7u);
    EXPECT_TRUE(data.problem.contains(QStringLiteral("ends inside record 8")));

    // The logger finishes the record and adds one. Meanwhile the old QSO in the middle was
    // spoilt in place: read again, it would stop the reading; read from where the last read
    // ended, it is never seen.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 at = static_cast<qint64>(text.find(middle));
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write("<CALL:-6>"), 9);
        ASSERT_TRUE(file.seek(file.size()));
        const std::string rest =
            "BC <BAND:3>20m <MODE:2>CW <EOR>\n" + log_fixture::Record({"W2ABC", "20m", "CW"});
        file.write(rest.data(), static_cast<qint64>(rest.size()));
    }
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_TRUE(data.problem.isEmpty()) << data.problem.toStdString();
    EXPECT_EQ(data.qsos.size(), 9u);
    EXPECT_EQ(data.reader.Records(), 9u);
    // Unchanged: nothing to read.
    EXPECT_FALSE(LogFileReader::ReadChanges(data, Context()));
}

TEST_F(LogFileReading, ARewrittenOrReplacedLogIsReadAgainWhole) {
    const QString path = PathOf("log.adi");
    ASSERT_TRUE(
        log_fixture::Write(path, TwoQsos() + log_fixture::Record({"JA1AAA", "15m", "FT8"})));
    LogFileData data = Read(path);
    ASSERT_EQ(data.qsos.size(), 3u);

    // Shorter: rewritten.
    ASSERT_TRUE(log_fixture::Write(path, log_fixture::Record({"VK2AAA", "10m", "CW"})));
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos.size(), 1u);

    // Longer, but its start is not what was read: rewritten.
    ASSERT_TRUE(log_fixture::Write(path, TwoQsos() + TwoQsos()));
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos.size(), 4u);

    // The same size, written again (a QSL marked received): read again.
    std::string same = TwoQsos() + TwoQsos();
    same.replace(same.find("<MODE:2>CW"), 10, "<MODE:2>FM");
    ::usleep(20000);  // a later modification time than the write before
    ASSERT_TRUE(log_fixture::Write(path, same));
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos[0].mode, LogModeGroup::Phone);

    // Gone for a while: the QSOs read stay, and the file is read whole when it is back.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos.size(), 4u);
    EXPECT_TRUE(data.problem.contains(QStringLiteral("not found now")))
        << data.problem.toStdString();
    ASSERT_TRUE(log_fixture::Write(path, same));
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos.size(), 4u);
    EXPECT_TRUE(data.problem.isEmpty());

    // Replaced by another file renamed over it (how many programs save).
    const QString other = PathOf("log.tmp");
    ASSERT_TRUE(log_fixture::Write(other, same + log_fixture::Record({"ZL1AAA", "20m", "CW"})));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_TRUE(LogFileReader::ReadChanges(data, Context()));
    EXPECT_EQ(data.qsos.size(), 5u);
}

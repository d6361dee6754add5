/*
 * Reads an ADIF log through AdifReader in pieces of at most 1 MB and turns each complete record
 * into a LogQso through QsoCollector, keeping in LogFileData how far it got. ReadWhole clears that
 * state and reads from the start; ReadChanges compares the file with what Remember noted after the
 * last read and either reads on from `committed`, reads whole again, or does nothing. ReadFrom
 * does the reading for both and ends by setting the problem and note texts and calling Remember,
 * so every read leaves the state the next check compares against.
 */
#include "LogFileReader.h"

#include <sys/stat.h>

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cstring>

#include "AdifBands.h"
#include "platform/RegularFile.h"
#include "prefix/CDxccDatabase.h"

namespace {

constexpr std::size_t kPiece = 1024 * 1024;
// Bounds on the bytes Remember keeps to recognise an append: from the file's start, and just
// before `committed`.
constexpr int kHeadBytes = 256;
constexpr int kBeforeBytes = 64;

// Case-insensitive on the name's side only: `upper` must already be upper case, and a different
// length is never equal.
bool NameIs(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != upper[i]) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool Received(std::string_view flag) {
    // The whole trimmed flag must be one character, so "YES" does not count.
    flag = Trimmed(flag);
    // Y: received; V: verified (the card was checked for an award).
    return flag.size() == 1 &&
           (flag[0] == 'Y' || flag[0] == 'y' || flag[0] == 'V' || flag[0] == 'v');
}

// A callsign as a log may hold it: letters, digits and '/', and a digit after its first
// character, as every callsign has.
bool UpperCallsign(std::string_view text, std::string& call) {
    // Three to twenty characters after trimming; `call` is cleared and gets the upper-case copy. A
    // digit only as the first character does not count: "dl1abc" gives DL1ABC, "9AB" fails.
    text = Trimmed(text);
    if (text.size() < 3 || text.size() > 20) return false;
    call.clear();
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        const bool isDigit = c >= '0' && c <= '9';
        if (!isDigit && !(c >= 'A' && c <= 'Z') && c != '/') return false;
        digit = digit || (isDigit && i > 0);
        call += c;
    }
    return digit;
}

// Exactly eight digits give their number; anything else, a separator included, gives 0, which the
// collector takes as no date.
int DateOf(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 8) return 0;
    int date = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        date = date * 10 + (c - '0');
    }
    return date;
}

// Turns records into QSOs.
class QsoCollector : public AdifSink {
public:
    // Record numbers go on from the reader's count, so after an appended read they still count
    // from the file's start.
    QsoCollector(LogFileData& data, const LogFileReader::Context& context)
        : data_(data), context_(context), record_(data.reader.Records()) {}

    void Record(const std::vector<Field>& fields) override {
        // Counted before any check, so record_ is this record's 1-based number, skipped records
        // included.
        ++record_;
        std::string_view call, band, freq, mode, submode, dxcc, date;
        std::uint8_t confirmations = 0;
        for (const Field& f : fields) {
            const std::string_view n = Trimmed(f.name);
            // Switching on the length first leaves at most five name comparisons for any field.
            switch (n.size()) {
                case 4:
                    if (NameIs(n, "CALL"))
                        call = f.value;
                    else if (NameIs(n, "BAND"))
                        band = f.value;
                    else if (NameIs(n, "FREQ"))
                        freq = f.value;
                    else if (NameIs(n, "MODE"))
                        mode = f.value;
                    else if (NameIs(n, "DXCC"))
                        dxcc = f.value;
                    break;
                case 7:
                    if (NameIs(n, "SUBMODE")) submode = f.value;
                    break;
                case 8:
                    if (NameIs(n, "QSO_DATE"))
                        date = f.value;
                    else if (NameIs(n, "QSL_RCVD") && Received(f.value))
                        confirmations |= kPaperQsl;
                    break;
                case 13:
                    if (NameIs(n, "LOTW_QSL_RCVD") && Received(f.value))
                        confirmations |= kLotwQsl;
                    else if (NameIs(n, "EQSL_QSL_RCVD") && Received(f.value))
                        confirmations |= kEqsl;
                    break;
                default:
                    break;
            }
        }
        // A record without a usable callsign is no QSO: it is only counted, and the first such
        // record's number is kept for the note.
        if (!UpperCallsign(call, upper_)) {
            if (data_.skipped++ == 0) data_.firstSkipped = record_;
            return;
        }
        LogQso q;
        q.callHash = LogCallHash(upper_);
        q.confirmations = confirmations;
        q.mode = ModeGroupOfAdif(mode, submode);
        // BAND wins when it gives a frequency; only when it gives 0 is FREQ taken.
        long long kHz = AdifBandKHz(band);
        if (kHz == 0) kHz = AdifFrequencyKHz(freq);
        if (kHz > 0 && context_.bandOf) {
            const int b = context_.bandOf(kHz);
            // An answer of bandOf outside 0 to 63 is stored as -1.
            q.band = static_cast<std::int8_t>(b >= 0 && b < 64 ? b : -1);
        }
        if (const CDxccDatabase* db = context_.database) {
            q.entity = EntityKeyOfAdifNumber(*db, dxcc);
            // The DXCC field wins; only when it gives kUnknownNumber is the entity taken from the
            // callsign.
            if (q.entity == kUnknownNumber) q.entity = EntityKeyOfCall(*db, upper_);
        }
        // Only dates that parse widen the range; firstDate 0 means none yet, so the first date
        // found sets both ends.
        if (const int d = DateOf(date); d > 0) {
            if (data_.firstDate == 0 || d < data_.firstDate) data_.firstDate = d;
            if (d > data_.lastDate) data_.lastDate = d;
        }
        data_.qsos.push_back(q);
    }

private:
    LogFileData& data_;
    const LogFileReader::Context& context_;
    std::uint64_t record_;
    std::string upper_;
};

// At most `count` bytes from `offset` on; fewer where the file ends.
QByteArray ReadAt(platform::RegularFile& file, qint64 offset, qint64 count) {
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    if (count <= 0 || !file.Seek(offset)) return {};
    qint64 got = 0;
    while (got < count) {
        const qint64 n = file.Read(bytes.data() + got, count - got);
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(static_cast<qsizetype>(got));
    return bytes;
}

QString Number(std::uint64_t n) {
    // English grouping for the texts: 1234567 becomes "1,234,567".
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(n));
}

QString NotReadText(const QString& path, platform::FileStatus status) {
    switch (status) {
        case platform::FileStatus::Missing:
            return QStringLiteral("%1: not found.").arg(path);
        case platform::FileStatus::NotRegular:
            return QStringLiteral("%1: not read: it is no regular file (a folder, FIFO or device).")
                .arg(path);
        default:
            return QStringLiteral("%1: cannot be read.").arg(path);
    }
}

}  // namespace

void LogFileReader::ReadWhole(LogFileData& data, const Context& context) {
    const QString path = data.path;
    // Everything but the path is reset, committed and the reader's record count included, so
    // ReadFrom starts at byte 0 with record 1.
    data = LogFileData{};
    data.path = path;
    ReadFrom(data, context);
}

bool LogFileReader::ReadChanges(LogFileData& data, const Context& context) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(data.path);
    if (::stat(name.constData(), &info) != 0 && !data.qsos.empty()) {
        // Gone for a moment (a logger saving by delete and rename, a disk unmounted): what
        // was read still counts, and the file is read whole once it is back.
        data.problem =
            QStringLiteral("%1: not found now; the QSOs read from it before still count.")
                .arg(data.path);
        // With seen false the next check reads the file whole.
        data.seen = false;
        return true;
    }
    // Any of these means what was read may no longer be the file's start: not there (with no QSOs
    // to keep), not regular, never seen, another file at the path, smaller than before or than
    // what was committed, or a last read that stopped early.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || !data.seen ||
        info.st_dev != data.device || info.st_ino != data.inode || info.st_size < data.size ||
        static_cast<std::uint64_t>(info.st_size) < data.committed || data.faulted) {
        ReadWhole(data, context);
        return true;
    }
    const std::int64_t modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    if (info.st_size == data.size) {
        // Same size, written again: a logger that marks a QSL received rewrites the file.
        if (modified == data.modifiedNs) return false;
        ReadWhole(data, context);
        return true;
    }
    // Grown: an append leaves what was read as it was, at its start and before the place
    // where the reading goes on.
    platform::RegularFile file;
    // The first bytes and the bytes just before `committed` must be as they were; a rewrite that
    // also grew the file differs in one of them and is read whole.
    bool same = file.OpenQuietly(data.path) == platform::FileStatus::Ok &&
                ReadAt(file, 0, data.head.size()) == data.head;
    if (same && !data.before.isEmpty())
        same = ReadAt(file, static_cast<qint64>(data.committed) - data.before.size(),
                      data.before.size()) == data.before;
    if (!same) {
        ReadWhole(data, context);
        return true;
    }
    // An earlier problem, such as the file missing for a moment, is cleared before reading on.
    data.problem.clear();
    ReadFrom(data, context);
    return true;
}

void LogFileReader::ReadFrom(LogFileData& data, const Context& context) {
    platform::RegularFile file;
    const platform::FileStatus status = file.OpenQuietly(data.path);
    if (status != platform::FileStatus::Ok) {
        data.problem = NotReadText(data.path, status);
        data.faulted = true;
        data.seen = false;
        return;
    }
    // The size at open sizes the pieces and tells later whether the file shrank.
    const std::int64_t sizeAtOpen = file.Size();
    if (context.opened) context.opened();
    // Reading on starts at the end of the last whole record, so the bytes of an unfinished record
    // are read again.
    if (data.committed > 0 && !file.Seek(static_cast<qint64>(data.committed))) {
        data.problem = NotReadText(data.path, platform::FileStatus::Unreadable);
        data.faulted = true;
        return;
    }
    QsoCollector collector(data, context);
    // One buffer for the whole read: the bytes not used yet (an unfinished record) move to
    // its front before the next piece is read behind them.
    std::vector<char> buffer;
    std::size_t begin = 0, end = 0;
    // readTo runs ahead of committed by the bytes still in the buffer that the reader has not used
    // yet.
    std::uint64_t readTo = data.committed;  // file offset after the buffer's bytes
    bool capped = false, shrank = false, failed = false, stopped = false;
    for (;;) {
        if (context.stop && context.stop->load()) {
            stopped = true;
            break;
        }
        // The read counts as capped only when the file is larger than the limit, so a file of
        // exactly that size ends cleanly.
        if (readTo >= context.longestLog) {
            capped = sizeAtOpen > static_cast<std::int64_t>(context.longestLog);
            break;
        }
        if (begin > 0) {
            std::memmove(buffer.data(), buffer.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        // A piece, or what the file holds beyond here (and a little: it may have grown).
        const std::uint64_t left = static_cast<std::uint64_t>(std::max<std::int64_t>(
                                       sizeAtOpen - static_cast<std::int64_t>(readTo), 0)) +
                                   4096;
        // With 200 bytes left at open, want is 4296; the read gets 200, or more if the file grew;
        // the next turn asks for 4096 and a read of 0 ends the loop.
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>({kPiece, left, context.longestLog - readTo}));
        if (buffer.size() - end < want) buffer.resize(end + want);
        const qint64 got = file.Read(buffer.data() + end, static_cast<qint64>(want));
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) break;
        end += static_cast<std::size_t>(got);
        readTo += static_cast<std::uint64_t>(got);
        // The reader uses whole records only and returns how many bytes that was; the rest stays
        // between begin and end for the next turn.
        const std::size_t used =
            data.reader.Read(std::string_view(buffer.data() + begin, end - begin), collector);
        data.committed += used;
        begin += used;
        if (data.reader.FaultFound() != AdifReader::Fault::None) break;
    }
    // The loop reached the file's end short of the size seen at open.
    if (static_cast<std::int64_t>(readTo) < sizeAtOpen && !capped && !stopped && !failed)
        shrank = true;

    // The record named is the first one not completed: one past the count of whole records.
    const QString where = QStringLiteral("%1: stopped in record %2: ")
                              .arg(data.path, Number(data.reader.Records() + 1));
    // Every way of stopping early leaves faulted true, so the next check reads the file whole;
    // only a read that reached the end clears it.
    data.faulted = true;
    if (data.reader.FaultFound() != AdifReader::Fault::None) {
        data.problem = where + QString::fromStdString(data.reader.FaultText()) + QLatin1Char('.');
    } else if (failed) {
        data.problem = where + QStringLiteral("the file could not be read on.");
    } else if (shrank) {
        data.problem = where + QStringLiteral("the file shrank while it was read.");
    } else if (capped) {
        data.problem = where + QStringLiteral("only its first %1 MB are read.")
                                   .arg(Number(context.longestLog / (1024 * 1024)));
    } else if (stopped) {
        data.problem = where + QStringLiteral("the reading was called off.");
    } else {
        data.faulted = false;
        // An unfinished last record is what a logger writing the log leaves between two
        // writes: it is read once the rest arrives.
        data.problem = data.reader.RecordPending()
                           ? QStringLiteral(
                                 "%1: the file ends inside record %2; it is read once "
                                 "it is complete.")
                                 .arg(data.path, Number(data.reader.Records() + 1))
                           : QString();
    }
    // skipped adds up over appended reads, so the note speaks for the whole file.
    data.note =
        data.skipped == 0
            ? QString()
            : QStringLiteral("%1: %2 left out: no callsign in them (the first: record %3).")
                  .arg(data.path,
                       data.skipped == 1 ? QStringLiteral("1 record")
                                         : QStringLiteral("%1 records").arg(Number(data.skipped)),
                       Number(data.firstSkipped));
    Remember(data);
}

// Notes the file's identity, size and time of last write, and copies up to 256 bytes from its
// start and up to 64 just before `committed`; both lie in the part already used, so an unfinished
// record after it may change without forcing a whole read. A failed stat leaves seen false, and
// the next check reads whole.
void LogFileReader::Remember(LogFileData& data) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(data.path);
    data.seen = ::stat(name.constData(), &info) == 0;
    if (!data.seen) return;
    data.device = info.st_dev;
    data.inode = info.st_ino;
    data.size = info.st_size;
    data.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    data.head.clear();
    data.before.clear();
    platform::RegularFile file;
    if (file.OpenQuietly(data.path) != platform::FileStatus::Ok) return;
    data.head = ReadAt(file, 0, std::min<qint64>(kHeadBytes, static_cast<qint64>(data.committed)));
    const qint64 before = std::min<qint64>(kBeforeBytes, static_cast<qint64>(data.committed));
    if (before > 0)
        data.before = ReadAt(file, static_cast<qint64>(data.committed) - before, before);
}

// Reads one ADIF log file into the log book's QSOs, in pieces and in bounded memory: the whole
// file, or only what a logging program appended since the last read. Whatever stops a read
// (a broken field, a file that is no regular file, one too large, one that shrinks while it is
// read) is told in words that name the file and the record, and every QSO before it is kept.
// Runs on the log book's worker thread.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "AdifReader.h"
#include "LogQso.h"

class CDxccDatabase;

// What the log book keeps of one log file between reads.
struct LogFileData {
    QString path;
    std::vector<LogQso> qsos;
    AdifReader reader;
    std::uint64_t committed = 0;  // bytes up to the end of the last whole record
    std::uint64_t skipped = 0;    // records left out: no callsign in them
    std::uint64_t firstSkipped = 0;
    int firstDate = 0, lastDate = 0;  // QSO_DATE range, yyyymmdd; 0 when none
    QString problem;                  // why the last read stopped early; empty when it did not
    QString note;                     // records left out
    bool faulted = false;             // the file cannot be read on from `committed`
    // The file as last read, to tell an append from a rewrite.
    bool seen = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    QByteArray head;    // its first bytes
    QByteArray before;  // the bytes just before `committed`
};

class LogFileReader {
public:
    struct Context {
        const CDxccDatabase* database = nullptr;  // for entities of QSOs without a DXCC field
        int (*bandOf)(long long kHz) = nullptr;   // the window of the spots' band plan
        const std::atomic<bool>* stop = nullptr;  // ends a read between two pieces
        std::uint64_t longestLog = kLongestLog;
        // Called once the file is open, before its first byte is read (tests change the
        // file there, as another program might).
        std::function<void()> opened;
    };
    // A log larger than this is read up to here: some ten million QSOs.
    static constexpr std::uint64_t kLongestLog = 1024ull * 1024 * 1024;

    // Forgets what was read and reads the file from its start.
    static void ReadWhole(LogFileData& data, const Context& context);
    // Reads what was appended since the last read, or the whole file again when it was
    // rewritten or replaced. False when the file is as it was (nothing read).
    static bool ReadChanges(LogFileData& data, const Context& context);

private:
    static void ReadFrom(LogFileData& data, const Context& context);
    static void Remember(LogFileData& data);
};

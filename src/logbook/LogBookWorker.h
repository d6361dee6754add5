// The log book's worker thread: reads the log files (whole, or what was appended), the LoTW
// list, and builds the index of every log's QSOs, away from the user-interface thread. What it
// has done goes out as a report through the function it was given (called on the worker).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "LogFileReader.h"
#include "LogIndex.h"
#include "LotwList.h"

class CDxccDatabase;

class LogBookWorker {
public:
    struct FileReport {
        QString path;
        std::size_t qsos = 0;
        std::uint64_t records = 0;
        QString problem;  // why the last read stopped early
        QString note;     // records left out
        int firstDate = 0, lastDate = 0;
        QDateTime readAt;  // when it was last read (local time)
    };
    struct Report {
        std::uint64_t sequence = 0;  // the last request this report answers
        bool indexChanged = false;
        std::shared_ptr<const LogIndex> index;  // null while no log could be read
        std::vector<FileReport> files;
        bool lotwChanged = false;
        std::shared_ptr<const LotwList> lotw;
        QString lotwProblem;
    };
    using Deliver = std::function<void(Report report)>;

    LogBookWorker(int (*bandOf)(long long kHz), Deliver deliver);
    // Stops the worker: a read in progress ends at its next piece (1 MB), so this waits at
    // most that long.
    ~LogBookWorker();
    LogBookWorker(const LogBookWorker&) = delete;
    LogBookWorker& operator=(const LogBookWorker&) = delete;

    // Each returns the number of its request; the report of that number or a later one has
    // done it.
    std::uint64_t SetFiles(const QStringList& paths);
    std::uint64_t SetConfirmations(unsigned confirmations);
    std::uint64_t SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    std::uint64_t SetLotwFile(const QString& path);
    // The file may have changed: appended, rewritten, replaced or gone.
    std::uint64_t Check(const QString& path);
    // Logs larger than this are read up to here (tests make it small).
    void SetLongestLog(std::uint64_t bytes) { longestLog_ = bytes; }

private:
    struct Pending {
        std::optional<QStringList> files;
        std::optional<unsigned> confirmations;
        bool databaseChanged = false;
        std::shared_ptr<const CDxccDatabase> database;
        std::optional<QString> lotwFile;
        std::set<QString> checks;
    };
    std::uint64_t Ask(const std::function<void(Pending&)>& change);
    void Run();
    void Work(Pending pending, std::uint64_t sequence);
    struct Tracked {
        LogFileData data;
        QDateTime readAt;
    };
    static FileReport ReportOf(const Tracked& file);

    int (*bandOf_)(long long kHz);
    Deliver deliver_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> longestLog_{LogFileReader::kLongestLog};
    std::mutex lock_;
    std::condition_variable wake_;
    Pending pending_;
    bool asked_ = false;
    std::uint64_t sequence_ = 0;

    // The worker's own.
    std::vector<std::unique_ptr<Tracked>> files_;
    std::shared_ptr<const CDxccDatabase> database_;
    unsigned confirmations_ = kDefaultConfirmations;
    QString lotwFile_;

    std::thread thread_;  // last: started when everything above is ready
};

/*
 * Runs the log book's reading on a thread of its own. The setters only merge a change into the
 * shared Pending under the mutex and wake the thread, which takes the whole Pending at once and
 * works it through in Work. Files, database, confirmations and LoTW path are touched only by the
 * worker thread.
 */
#include "LogBookWorker.h"

#include <algorithm>

LogBookWorker::LogBookWorker(int (*bandOf)(long long kHz), Deliver deliver)
    : bandOf_(bandOf), deliver_(std::move(deliver)) {
    thread_ = std::thread([this] { Run(); });
}

LogBookWorker::~LogBookWorker() {
    {
        // Set under the lock so that Run cannot miss it between its check and its wait; through
        // the reader's context the same flag also ends a read between two pieces.
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t LogBookWorker::Ask(const std::function<void(Pending&)>& change) {
    std::uint64_t sequence;
    {
        std::lock_guard guard(lock_);
        // Requests made before the worker wakes merge here: a later SetFiles replaces an earlier
        // one, while checks add up in a set.
        change(pending_);
        asked_ = true;
        sequence = ++sequence_;
    }
    wake_.notify_all();
    return sequence;
}

std::uint64_t LogBookWorker::SetFiles(const QStringList& paths) {
    return Ask([&](Pending& p) { p.files = paths; });
}

std::uint64_t LogBookWorker::SetConfirmations(unsigned confirmations) {
    return Ask([&](Pending& p) { p.confirmations = confirmations; });
}

std::uint64_t LogBookWorker::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    return Ask([&](Pending& p) {
        p.database = std::move(database);
        p.databaseChanged = true;
    });
}

std::uint64_t LogBookWorker::SetLotwFile(const QString& path) {
    return Ask([&](Pending& p) { p.lotwFile = path; });
}

std::uint64_t LogBookWorker::Check(const QString& path) {
    return Ask([&](Pending& p) { p.checks.insert(path); });
}

void LogBookWorker::Run() {
    for (;;) {
        Pending pending;
        std::uint64_t sequence;
        {
            std::unique_lock lock(lock_);
            // A stop wins over pending work: what was asked and not yet taken is dropped and no
            // report goes out.
            wake_.wait(lock, [this] { return stop_ || asked_; });
            if (stop_) return;
            // Pending and sequence are taken together under one lock, so the report's number
            // covers every request merged into it: SetFiles returning 5 and Check returning 6
            // before the wake give one report numbered 6.
            pending = std::move(pending_);
            pending_ = Pending{};
            asked_ = false;
            sequence = sequence_;
        }
        Work(std::move(pending), sequence);
    }
}

void LogBookWorker::Work(Pending pending, std::uint64_t sequence) {
    LogFileReader::Context context;
    context.bandOf = bandOf_;
    context.stop = &stop_;
    context.longestLog = longestLog_.load();
    Report report;
    report.sequence = sequence;
    bool changed = false;
    // The database is taken at each call, so reads after a database change use the new one. A
    // whole read always counts as a change; a check counts only when ReadChanges returned true.
    auto read = [&](Tracked& file, bool whole) {
        LogFileReader::Context c = context;
        c.database = database_.get();
        const bool read = whole ? (LogFileReader::ReadWhole(file.data, c), true)
                                : LogFileReader::ReadChanges(file.data, c);
        if (read) file.readAt = QDateTime::currentDateTime();
        changed = changed || read;
    };

    if (pending.databaseChanged) {
        // Entities of QSOs without a DXCC field come from the prefix data: read again.
        database_ = std::move(pending.database);
        for (auto& file : files_) read(*file, true);
    }
    if (pending.confirmations && *pending.confirmations != confirmations_) {
        confirmations_ = *pending.confirmations;
        changed = true;
    }
    if (pending.files) {
        const QStringList& wanted = *pending.files;
        const std::size_t before = files_.size();
        // Logs no longer wanted are dropped; dropping one is a change, while a new order alone is
        // not.
        std::erase_if(files_, [&](const auto& f) { return !wanted.contains(f->data.path); });
        changed = changed || files_.size() != before;
        std::vector<std::unique_ptr<Tracked>> ordered;
        // The kept logs follow the order of the request; a path not yet tracked is read whole
        // here.
        for (const QString& path : wanted) {
            auto it = std::find_if(files_.begin(), files_.end(),
                                   [&](const auto& f) { return f->data.path == path; });
            if (it != files_.end()) {
                ordered.push_back(std::move(*it));
                continue;
            }
            auto file = std::make_unique<Tracked>();
            file->data.path = path;
            read(*file, true);
            ordered.push_back(std::move(file));
        }
        files_ = std::move(ordered);
    }
    // A path that is no tracked log reads nothing here; it may still name the LoTW list below.
    for (const QString& path : pending.checks) {
        for (auto& file : files_)
            if (file->data.path == path) read(*file, false);
    }
    // A stop during the reads ends the work without a report.
    if (stop_) return;

    // The LoTW list is loaded again when its path was set, or when a check names the path in use.
    if (pending.lotwFile || (!lotwFile_.isEmpty() && pending.checks.count(lotwFile_))) {
        if (pending.lotwFile) lotwFile_ = *pending.lotwFile;
        QString problem;
        report.lotw = std::make_shared<const LotwList>(LotwList::Load(lotwFile_, &problem));
        report.lotwProblem = problem;
        report.lotwChanged = true;
    }

    if (changed) {
        report.indexChanged = true;
        std::vector<const std::vector<LogQso>*> logs;
        bool anyRead = false;
        for (const auto& file : files_) {
            logs.push_back(&file->data.qsos);
            anyRead = anyRead || file->data.seen || !file->data.qsos.empty();
        }
        // Without a log that could be read there is nothing to tell a spot by: no statuses.
        if (anyRead) report.index = LogIndex::Build(logs, confirmations_);
    }
    for (const auto& file : files_) report.files.push_back(ReportOf(*file));
    deliver_(std::move(report));
}

LogBookWorker::FileReport LogBookWorker::ReportOf(const Tracked& file) {
    const LogFileData& d = file.data;
    FileReport r;
    r.path = d.path;
    r.qsos = d.qsos.size();
    r.records = d.reader.Records();
    r.problem = d.problem;
    r.note = d.note;
    r.firstDate = d.firstDate;
    r.lastDate = d.lastDate;
    r.readAt = file.readAt;
    return r;
}

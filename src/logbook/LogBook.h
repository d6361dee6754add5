// The operator's logs as the program knows them: which ADIF files they are, what they hold
// (an index of every QSO, read and kept up to date on a worker thread), which calls upload to
// LoTW, and the statuses' alerts and colours. The files are watched: a QSO a logging program
// appends is picked up within seconds without reading the whole file again; a file rewritten
// or replaced is read again. User-interface thread; the main window makes one and hands it to
// the pages and the feed, which ask it for the status of their spots.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "LogBookSettings.h"
#include "LogBookWorker.h"
#include "LogIndex.h"
#include "LotwList.h"

class CDxccDatabase;

class LogBook : public QObject {
    Q_OBJECT
public:
    using BandOf = int (*)(long long kHz);
    // `bandOf` places a frequency in the band plan the spots are shown with.
    explicit LogBook(BandOf bandOf, QObject* parent = nullptr);
    // Stops the worker (bounded: see LogBookWorker).
    ~LogBook() override;

    // The prefix data that names the entities of QSOs without a DXCC field; set it before
    // the logs (a new one reads them again).
    void SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    const std::shared_ptr<const CDxccDatabase>& Database() const { return database_; }
    // Takes the settings: logs, confirmations, LoTW list, alerts and colours. Logs new to the
    // list are read, forgotten ones dropped.
    void ApplySettings(const LogBookSettings& settings);
    const LogBookSettings& Settings() const { return settings_; }

    // The index of the logs read so far; null while no log is chosen or none could be read,
    // and then no spot has a status.
    const std::shared_ptr<const LogIndex>& Index() const { return index_; }
    NeedStatus StatusOf(std::uint16_t entity, int band, LogModeGroup mode,
                        std::uint64_t callHash) const {
        return index_ ? index_->StatusOf(entity, band, mode, callHash) : NeedStatus::None;
    }
    // The LoTW list in use (empty until read).
    const std::shared_ptr<const LotwList>& Lotw() const { return lotw_; }

    // Each chosen log as last read.
    const std::vector<LogBookWorker::FileReport>& Files() const { return files_; }
    // "12,345 QSOs from 2 logs, read 14:02"; "No log chosen" ...
    QString StatusText() const;
    QString LotwStatusText() const;
    // Work asked of the worker that it has not reported yet.
    bool Busy() const { return answered_ < asked_; }

    // Logs larger than this are read up to here (tests make it small).
    void SetLongestLog(std::uint64_t bytes);

signals:
    // A new index: a log was read, appended to or forgotten, or the confirmations changed.
    void IndexChanged();
    void LotwChanged();
    // What Files() and the status texts say changed.
    void StatusChanged();
    // The settings' alerts or colours changed (the index did not).
    void SettingsChanged();

private:
    void Apply(LogBookWorker::Report report);
    void Asked(std::uint64_t sequence) { asked_ = std::max(asked_, sequence); }
    void Watch();
    void FileChanged(const QString& path);
    void DirectoryChanged(const QString& folder);
    void Rewatch(const QString& path);

    LogBookSettings settings_;
    std::shared_ptr<const CDxccDatabase> database_;
    std::shared_ptr<const LogIndex> index_;
    std::shared_ptr<const LotwList> lotw_;
    QString lotwProblem_;
    std::vector<LogBookWorker::FileReport> files_;
    QFileSystemWatcher watcher_;
    std::uint64_t asked_ = 0;
    std::uint64_t answered_ = 0;
    bool settingsApplied_ = false;
    // Last: its reports may come until it is gone.
    std::unique_ptr<LogBookWorker> worker_;
};

#include "LogBook.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

LogBook::LogBook(BandOf bandOf, QObject* parent) : QObject(parent) {
    worker_ = std::make_unique<LogBookWorker>(bandOf, [this](LogBookWorker::Report report) {
        // Handed to the user-interface thread; a report still queued when the log book goes
        // is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)]() mutable { Apply(std::move(report)); },
            Qt::QueuedConnection);
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LogBook::FileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LogBook::DirectoryChanged);
}

LogBook::~LogBook() {
    disconnect(&watcher_, nullptr, this, nullptr);
    worker_.reset();
}

void LogBook::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    if (database == database_) return;
    database_ = database;
    Asked(worker_->SetDatabase(std::move(database)));
}

void LogBook::SetLongestLog(std::uint64_t bytes) { worker_->SetLongestLog(bytes); }

void LogBook::ApplySettings(const LogBookSettings& settings) {
    const LogBookSettings old = settings_;
    const bool first = !settingsApplied_;
    settingsApplied_ = true;
    settings_ = settings;
    if (first || settings.confirmations != old.confirmations)
        Asked(worker_->SetConfirmations(settings.confirmations));
    if (first || settings.LotwFileInUse() != old.LotwFileInUse())
        Asked(worker_->SetLotwFile(settings.LotwFileInUse()));
    if (first || settings.files != old.files) {
        Asked(worker_->SetFiles(settings.files));
        Watch();
    }
    if (settings.alerts != old.alerts || settings.colours != old.colours) emit SettingsChanged();
    emit StatusChanged();
}

// Each log and the folder it is in: a logger that saves by writing a new file and renaming
// it over the old one replaces the file the watch was on, and the folder tells of it.
void LogBook::Watch() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    QStringList paths;
    for (const QString& file : settings_.files) {
        if (QFileInfo::exists(file)) paths << file;
        const QString folder = QFileInfo(file).absolutePath();
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) paths << folder;
    }
    if (!paths.isEmpty()) watcher_.addPaths(paths);
}

void LogBook::FileChanged(const QString& path) {
    if (!settings_.files.contains(path)) return;
    Asked(worker_->Check(path));
    Rewatch(path);
}

void LogBook::DirectoryChanged(const QString& folder) {
    for (const QString& file : settings_.files) {
        if (QFileInfo(file).absolutePath() != folder) continue;
        Asked(worker_->Check(file));
        Rewatch(file);
    }
}

// A watch follows the file it was put on: once another file took the name (renamed over it,
// or deleted and made anew), the watch must be put on the new one.
void LogBook::Rewatch(const QString& path) {
    watcher_.removePath(path);
    if (QFileInfo::exists(path)) watcher_.addPath(path);
}

void LogBook::Apply(LogBookWorker::Report report) {
    answered_ = std::max(answered_, report.sequence);
    files_ = std::move(report.files);
    if (report.lotwChanged) {
        lotw_ = std::move(report.lotw);
        lotwProblem_ = report.lotwProblem;
        emit LotwChanged();
    }
    if (report.indexChanged) {
        index_ = std::move(report.index);
        emit IndexChanged();
    }
    emit StatusChanged();
}

QString LogBook::StatusText() const {
    if (settings_.files.isEmpty()) return QStringLiteral("No log chosen.");
    if (files_.empty()) return QStringLiteral("Reading...");
    std::size_t qsos = 0;
    QDateTime newest;
    for (const auto& f : files_) {
        qsos += f.qsos;
        if (f.readAt.isValid() && (!newest.isValid() || f.readAt > newest)) newest = f.readAt;
    }
    const QLocale english(QLocale::English);
    QString text = QStringLiteral("%1 %2 from %3 %4")
                       .arg(english.toString(static_cast<qulonglong>(qsos)),
                            qsos == 1 ? QStringLiteral("QSO") : QStringLiteral("QSOs"))
                       .arg(files_.size())
                       .arg(files_.size() == 1 ? QStringLiteral("log") : QStringLiteral("logs"));
    if (newest.isValid())
        text += QStringLiteral(", read ") + newest.toString(QStringLiteral("HH:mm"));
    if (Busy()) text += QStringLiteral(" (reading)");
    return text;
}

QString LogBook::LotwStatusText() const {
    if (!lotwProblem_.isEmpty()) return lotwProblem_;
    if (!lotw_) return QStringLiteral("Reading...");
    return QStringLiteral("%1 calls upload to LoTW (%2)")
        .arg(QLocale(QLocale::English).toString(static_cast<qulonglong>(lotw_->Size())),
             lotw_->Path());
}

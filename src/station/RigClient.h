// Talks to Hamlib's rig daemon rigctld over TCP with its text protocol, on a worker thread:
// tunes the radio to a spot and, when asked, reads its frequency once a second. Every reply's
// RPRT code is checked; each outcome, good or bad, is told as a status text with its kind.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "SpotMode.h"
#include "StationSettings.h"

namespace station {

class RigClient : public QObject {
    Q_OBJECT
public:
    // What a status text tells: the radio did as asked; the radio, or this program, refused
    // the request; rigctld could not be reached or gave no proper answer.
    enum class Outcome { Done, Refused, Unreachable };
    Q_ENUM(Outcome)

    explicit RigClient(QObject* parent = nullptr);
    // Waits for the worker: at most one reply time-out.
    ~RigClient() override;

    // Takes the rig part of the settings; a changed host or port is used from the next command.
    void Configure(const StationSettings& settings);
    bool Enabled() const;
    // How long a connection or a reply may take (2 s by default).
    void SetTimeout(std::chrono::milliseconds timeout);

    // Sets the radio to the frequency and, when known, the mode. A newer request replaces one
    // not yet sent. False (and nothing sent) while rig control is off or hz is no frequency.
    bool Tune(qint64 hz, SpotMode mode);
    // Tunes to a spot given by its frequency text in kHz: with the mode it names, else the
    // band plan's unless the settings keep the radio's mode. A text that is no frequency
    // sends nothing and says "Cannot tune to ..." at once. False when nothing is sent.
    bool TuneTo(const QString& kilohertzText, SpotModes modes);

signals:
    // On the user-interface thread.
    void StatusMessage(const QString& text, station::RigClient::Outcome outcome);
    void FrequencyRead(qint64 hz);

private:
    struct TuneRequest {
        qint64 hz = 0;
        SpotMode mode = SpotMode::Unknown;
    };

    void Run();
    void Wake();
    void Disconnect();
    // Connects when not connected; on failure the reason is in *error.
    bool EnsureConnected(const QString& host, int port, QString* error);
    // Sends one command in the extended protocol and reads up to its RPRT line. Returns the
    // lines before RPRT; nullopt with *error set on any failure, the error code included.
    std::optional<QByteArray> Command(const QByteArray& command, const QString& where,
                                      QString* error);
    // Waits until fd is ready for events or the deadline passes: its poll events, 0 on time-out,
    // -1 when the client is being destroyed.
    short WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline);
    // Command() on the connection, made first when there is none.
    std::optional<QByteArray> Exchange(const QByteArray& command, const StationSettings& settings,
                                       QString* error);
    void Post(const QString& status, Outcome outcome);
    void PostFrequency(qint64 hz);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    StationSettings settings_;
    bool settingsChanged_ = false;
    std::optional<TuneRequest> pending_;
    bool stop_ = false;
    std::atomic<long long> timeoutMs_{2000};
    int wakeFd_ = -1;                // eventfd: breaks the worker out of a wait on the socket
    int socket_ = -1;                // worker only
    QByteArray buffer_;              // worker only: bytes after the last reply
    bool closedUnanswered_ = false;  // worker only: the peer closed before any byte of a reply
    bool refused_ = false;           // worker only: the last failed command had an error code
    std::thread worker_;
};

}  // namespace station

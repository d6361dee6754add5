// Reaching the Internet on request: the "Connect to Internet" check. On this platform the
// network is up when the DX Summit host (or the proxy in front of it) can be found and takes
// a TCP connection within a time-out; all of it runs without blocking the window.
//
// The steps are reported through the virtual operations below, in the order a connection
// goes through them: establishing, waiting (the name is found), connected or an error, and
// released when the attempt ends (stopped, failed, or replaced by a new one).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class QTcpSocket;

class CNetConnection : public QObject {
    Q_OBJECT
public:
    // Status values; negative ones are errors.
    enum : std::int32_t {
        kConnected = 0x10,
        kDisconnected = 0x20,
        kWaiting = 0x40,
    };
    static constexpr std::int32_t kErrorInvalidUrl = static_cast<std::int32_t>(0x80040000);
    static constexpr std::int32_t kErrorHostNotFound = static_cast<std::int32_t>(0x80040001);
    static constexpr std::int32_t kErrorRefused = static_cast<std::int32_t>(0x80040002);
    static constexpr std::int32_t kErrorTimedOut = static_cast<std::int32_t>(0x80040003);
    static constexpr std::int32_t kErrorNetwork = static_cast<std::int32_t>(0x80040004);
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit CNetConnection(QObject* parent = nullptr);
    ~CNetConnection() override;

    // The proxy that "use proxy" goes through (host, optionally ":port"; `port` when the
    // address names none, 80 when both are empty). An empty address: no proxy is known.
    void SetProxy(const QString& address, const QString& port);
    void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // Ends a running attempt, then starts reaching the URL's host (through the proxy when
    // asked and one is known). 0, or kErrorInvalidUrl (nothing is reported then).
    std::int32_t Connect(const QString& url, bool useProxy);
    // Ends the running attempt, if any (reported as released).
    void Stop();

    bool Running() const { return running_; }
    std::int32_t LastStatus() const { return lastStatus_; }
    bool UseProxy() const { return useProxy_; }
    bool ProxyInUse() const { return proxyInUse_; }
    const QString& ProxyServer() const { return proxyServer_; }
    // Why the last attempt failed, in words.
    const QString& ErrorReport() const { return errorReport_; }

signals:
    // The attempt has ended and released what it held.
    void Released();

protected:
    // Dispatches a status to the operations below; a non-zero result ends the attempt.
    virtual int OnStatus(std::int32_t status);
    virtual int OnEstablishing() { return 0; }
    virtual int OnError() { return -1; }
    virtual int OnConnected() { return 0; }
    virtual int OnDisconnected() { return -1; }
    virtual int OnWaiting() { return 0; }
    virtual int OnReleased() { return 0; }

private:
    void Fail(std::int32_t status, const QString& report);
    void End();

    QTcpSocket* socket_ = nullptr;
    QTimer timeout_;
    int timeoutMs_ = kDefaultTimeoutMs;
    QString proxyAddress_;
    QString proxyPort_;
    QString host_;
    bool running_ = false;
    bool useProxy_ = false;
    bool proxyInUse_ = false;
    QString proxyServer_;
    std::int32_t lastStatus_ = 0;
    QString errorReport_;
};

class QPlainTextEdit;

// The connection of the Internet dialog: writes what happens into the dialog's log.
class CNetConnectionLog : public CNetConnection {
    Q_OBJECT
public:
    explicit CNetConnectionLog(QObject* parent = nullptr) : CNetConnection(parent) {}
    void SetLogField(QPlainTextEdit* field) { field_ = field; }
    // The log as written (CR LF line ends).
    const QString& Log() const { return log_; }

protected:
    int OnEstablishing() override;
    int OnError() override;
    int OnConnected() override;
    int OnDisconnected() override;
    int OnWaiting() override;
    int OnReleased() override;

private:
    void Append(const QString& text);

    QPlainTextEdit* field_ = nullptr;
    QString log_;
};

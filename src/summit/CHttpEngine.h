// Fetches one web page (GET) or posts one form (POST) on a worker thread, streams the answer
// into the archive folder and tells the owner window about every step by WM_HTTP_STATUS.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/Messages.h"

class HttpTransfer;

class CHttpEngine {
public:
    // wParam of WM_HTTP_STATUS. The worker sends them and waits for the owner, except
    // kReceiving and kResolving..kConnectionClosed, which are posted. Codes from 28 on say
    // which failure ended a request (after kActivityEnd, as kSendFailed does) or where a
    // redirect went; their lParam points at their text (ReportText), valid while handled.
    enum Status : int {
        kUrlEmpty = 0,
        kFormEmpty = 1,
        kUrlInvalid = 2,
        kThreadFailed = 3,
        kInternetFailed = 4,
        kInterrupted = 5,
        kCannotConnect = 6,
        kActivityStart = 7,
        kActivityEnd = 8,
        kSendFailed = 9,
        kQueryFailed = 10,
        kNotFound = 11,
        kCannotRetrieve = 12,
        kFileInfo = 13,
        kContentLength = 14,  // lParam: the length
        kReceiving = 15,
        kReadFailed = 16,
        kWriteFailed = 17,
        kComplete = 18,
        kReceived = 19,  // lParam: bytes received so far
        kResolving = 20,
        kResolved = 21,
        kConnecting = 22,
        kConnected = 23,
        kRedirecting = 24,
        kRequestComplete = 25,
        kConnectionClosed = 26,
        kFormTooLong = 27,
        kCertificateUntrusted = 28,  // text: why, and whose certificate
        kHeaderTooLong = 29,
        kRedirectRefused = 30,      // text: where the redirect pointed
        kTimedOut = 31,             // text: which time limit ran out
        kRedirectedElsewhere = 32,  // text: the other server's host:port; the request goes on
        kCannotReach = 33,          // text: which server or proxy refused, and why
        kNameUnknown = 34,          // text: the server or proxy whose name is not known
        // The server (or the proxy) wants a login that the engine does not have, or refused
        // the one it was given; text: who asks. The owner may ask the user and start again.
        kLoginNeeded = 35,
        kProxyLoginNeeded = 36,
    };
    static constexpr int kMaxFormBytes = 2047;

    // The status line text of a code ("Received %u bytes" filled from lParam); empty for
    // codes 7 and 8 and for unknown codes.
    static QString StatusText(int code, std::intptr_t lParam = 0);
    // The text that comes with a code from 28 on; empty for lParam 0.
    static QString ReportText(std::intptr_t lParam);

    CHttpEngine();
    ~CHttpEngine();
    CHttpEngine(const CHttpEngine&) = delete;
    CHttpEngine& operator=(const CHttpEngine&) = delete;

    void SetOwnerWindow(platform::WindowHandle window);
    // 1 direct, 2 named proxy, anything else the system's settings (0).
    void SetAccessType(int type);
    int AccessType() const { return accessType_; }
    void SetProxy(const QString& address, const QString& port, const QString& login,
                  const QString& password);
    // Servers are verified against this PEM file instead of the system's certificate store;
    // empty: the system's store.
    void SetCertificateFile(const QString& path);
    // How long making a connection may take, and how long a server may send nothing before
    // the request is given up: 60 and 120 seconds unless set otherwise (tests shorten them).
    void SetTimeLimits(int connectSeconds, int silentSeconds);

    // Start a request; false when it did not start (a code 0-3 or 27 was reported, or a
    // request is still running, which stays untouched).
    bool Get(const QString& url);
    bool Post(const QString& url, const QString& body);
    // The running request ends at its next step; while receiving, what has arrived so far
    // completes the download.
    void Stop();
    // Abandons the running request: it reports nothing more and is gone when this returns.
    void CloseHandles();
    // A worker is running.
    bool IsBusy() const;

    // The last started request: URL (with "http://" added when it had no scheme) and the
    // file that receives its answer.
    const QString& Url() const { return url_; }
    const QString& Body() const { return body_; }
    const QString& FilePath() const { return filePath_; }

private:
    bool Start(const QString& url, const QString* body);
    void Report(int code);
    void ReapFinishedWorker();

    QString url_, body_, host_, object_, filePath_;
    QString proxyAddress_, proxyPort_, login_, password_, certificateFile_;
    std::uint16_t port_ = 80;
    platform::WindowHandle ownerWindow_ = 0;
    int accessType_ = 0;
    int connectSeconds_ = 60;
    int silentSeconds_ = 120;
    void* cookies_ = nullptr;  // libcurl share handle
    std::shared_ptr<HttpTransfer> transfer_;
    std::thread worker_;
};

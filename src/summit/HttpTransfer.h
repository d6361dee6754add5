// One GET or POST run by the HTTP worker on libcurl: the step sequence from opening the
// handles to the stored file, with every step reported through the status channel.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "HttpStatusChannel.h"

struct HttpRequest {
    bool post = false;
    QString fetchUrl;  // what libcurl is given (scheme made https for port 443)
    QString filePath;
    QByteArray body;  // the form, already 8-bit
    int accessType = 0;
    QString proxyAddress, proxyPort, login, password;
    QString caFile;           // trusted certificates instead of the system's; empty: the system's
    int connectSeconds = 60;  // for making the connection
    int silentSeconds = 120;  // for a server that sends nothing
    CURLSH* share = nullptr;  // cookies kept between the engine's requests
};

class HttpTransfer {
public:
    HttpTransfer(HttpRequest request, HttpStatusChannel channel);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // The worker thread's whole life.
    void Run();
    // Any thread: the worker stops at its next check (a stalled wait on the network is
    // woken at once).
    void Stop();
    // Any thread: stop, and tell the owner nothing more.
    void Abandon();
    bool Finished() const { return finished_; }

private:
    enum class Stage { Waiting, Discard, Body };

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static int OnResolverStart(void* resolverState, void* reserved, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnPrerequest(void* self, char* remoteIp, char* localIp, int remotePort,
                            int localPort);

    bool OpenRoot();
    bool InstallReporting();
    bool CreateRequest();
    void Exchange();
    // Runs the transfer until libcurl is done or `running` is cleared; true when done.
    bool Pump(int& result);
    bool HeadersComplete();
    void SetCredentials();
    void Finish(std::initializer_list<int> codes);
    // Ends a request that libcurl failed before the body: says which failure when it can.
    void FinishFailed(int result);
    void CloseFile();
    void Cleanup();

    HttpRequest request_;
    HttpStatusChannel channel_;
    std::atomic<bool> running_{true};
    std::atomic<bool> finished_{false};
    std::mutex multiLock_;  // keeps multi_ alive while another thread wakes it
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    curl_slist* headers_ = nullptr;
    QFile file_;

    int attempt_ = 1;
    Stage stage_ = Stage::Waiting;
    bool retryAsProxy_ = false;
    bool resolving_ = false;
    bool resolvedReported_ = false;
    int redirects_ = 0;
    long status_ = 0;
    long long contentLength_ = -1;
    bool hasLocation_ = false;
    QString location_;        // of the last answer that had one
    bool connected_ = false;  // a request went out
    QString place_;           // host:port of the server asked last
    char errorText_[CURL_ERROR_SIZE] = {};
    std::vector<int> endCodes_;  // set by a callback that ended the transfer
    QString endText_;            // the text of the last of endCodes_, when it has one
    QString realm_;              // what the last login request called the protected place
    bool stoppedInBody_ = false;
    std::uint32_t total_ = 0;
};

/*
 * Runs one HTTP GET or POST with libcurl on the worker thread and reports each stage to the owner
 * through HttpStatusChannel. Run sets up the handles in order (root and proxy, callbacks, URL,
 * request options), then Exchange drives the transfer with Pump and asks once more with the stored
 * login after a 401 or 407. The header callback decides from the final status whether the body
 * goes to the archive file, is dropped or ends the transfer. The ending codes are then sent in
 * order and Cleanup frees the handles. Stop and Abandon may come from another thread: they clear
 * running_ and wake the multi handle under multiLock_.
 */
#include "HttpTransfer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "CHttpEngine.h"
#include "HttpFailure.h"
#include "HttpUrl.h"
#include "platform/OwnFile.h"

namespace {

const char kUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR "
    "2.0.50727; .NET CLR 3.0.04506.30; .NET CLR 3.0.04506.648; .NET CLR 3.0.4506.2152; .NET "
    "CLR 3.5.30729;)";
constexpr long kMaxRedirects = 10;
// Pump's longest wait between checks of running_; Stop cuts the wait short.
constexpr int kPollMs = 1000;

// "host:port" of a URL, the port written out, to tell one server from another.
QString PlaceOf(const QString& url) {
    // The host is lower-cased so that two spellings of one host compare equal; a URL that does not
    // parse gives an empty place.
    std::optional<summit::HttpUrl> parsed = summit::ParseHttpUrl(url);
    if (!parsed) return {};
    return parsed->host.toLower() + QLatin1Char(':') + QString::number(parsed->port);
}

bool StartsWithNoCase(const char* data, std::size_t size, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    if (size < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(data[i])) != prefix[i]) return false;
    return true;
}

// The realm="..." of an authentication header: the name the server gives the protected
// place, shown when the user is asked for a login.
QString RealmOf(const QString& header) {
    const qsizetype at = header.indexOf(QLatin1String("realm="), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    QString value = header.mid(at + 6).trimmed();
    // Quoted, the realm runs to the closing quote (or the end when there is none), so realm="a, b"
    // gives a, b; unquoted, it runs to the first comma, so realm=a, b gives a.
    if (value.startsWith(QLatin1Char('"'))) {
        const qsizetype close = value.indexOf(QLatin1Char('"'), 1);
        value = close < 0 ? value.mid(1) : value.mid(1, close - 1);
    } else {
        value = value.section(QLatin1Char(','), 0, 0).trimmed();
    }
    return ShownServerText(value, 60);
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, HttpStatusChannel channel)
    : request_(std::move(request)), channel_(std::move(channel)) {}

HttpTransfer::~HttpTransfer() { Cleanup(); }

void HttpTransfer::Stop() {
    // running_ is cleared before the lock is taken, so a Pump woken here sees it; the lock keeps
    // Cleanup from freeing multi_ during the wakeup.
    running_ = false;
    std::lock_guard guard(multiLock_);
    if (multi_) curl_multi_wakeup(multi_);
}

void HttpTransfer::Abandon() {
    // Cancelling first releases a worker blocked in a Send, so it can see the cleared flag and
    // end; its later reports are dropped.
    channel_.Cancel();
    Stop();
}

void HttpTransfer::Run() {
    // Each step checks running_, so a Stop during setup ends with kInterrupted before anything
    // reaches a server; after kActivityStart has gone out, every ending sends kActivityEnd first.
    if (!OpenRoot()) return Finish({CHttpEngine::kInternetFailed});
    if (!running_) return Finish({CHttpEngine::kInterrupted});
    if (!InstallReporting()) return Finish({CHttpEngine::kInternetFailed});
    if (!running_) return Finish({CHttpEngine::kInterrupted});
    if (curl_easy_setopt(easy_, CURLOPT_URL, request_.fetchUrl.toUtf8().constData()) != CURLE_OK)
        return Finish({CHttpEngine::kCannotConnect});
    if (!running_) return Finish({CHttpEngine::kInterrupted});
    // place_ names the server first asked; OnPrerequest changes it when a redirect reaches
    // another.
    place_ = PlaceOf(request_.fetchUrl);
    channel_.Send(CHttpEngine::kActivityStart);
    if (!CreateRequest()) return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kCannotConnect});
    if (!running_) return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kInterrupted});
    Exchange();
}

bool HttpTransfer::OpenRoot() {
    easy_ = curl_easy_init();
    CURLM* multi = curl_multi_init();
    {
        // multi_ is published under multiLock_ because Stop may read it from another thread.
        std::lock_guard guard(multiLock_);
        multi_ = multi;
    }
    if (!easy_ || !multi_) return false;
    bool ok = curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    // accessType 1 is direct and 2 a named proxy; any other value keeps libcurl's own proxy
    // choice, which looks at the environment.
    if (request_.accessType == 1) {
        // Direct: not even the environment's proxy.
        ok = ok && curl_easy_setopt(easy_, CURLOPT_PROXY, "") == CURLE_OK;
    } else if (request_.accessType == 2) {
        QString proxy = summit::ProxyText(request_.post, request_.proxyAddress, request_.proxyPort);
        // Without a proxy text the request cannot go out as set up, so Run reports
        // kInternetFailed.
        if (proxy.isEmpty()) return false;
        ok = ok && curl_easy_setopt(easy_, CURLOPT_PROXY, proxy.toUtf8().constData()) == CURLE_OK;
        // A proxy named without a port is on the web's port, as the form poster expects.
        ok = ok && curl_easy_setopt(easy_, CURLOPT_PROXYPORT, 80L) == CURLE_OK;
    }
    return ok;
}

bool HttpTransfer::InstallReporting() {
    bool ok = true;
    // ok turns false at the first option libcurl rejects, and the options after it are then not
    // set.
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_RESOLVER_START_FUNCTION, &HttpTransfer::OnResolverStart);
    set(CURLOPT_RESOLVER_START_DATA, this);
    set(CURLOPT_OPENSOCKETFUNCTION, &HttpTransfer::OnOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, this);
    set(CURLOPT_PREREQFUNCTION, &HttpTransfer::OnPrerequest);
    set(CURLOPT_PREREQDATA, this);
    set(CURLOPT_ERRORBUFFER, errorText_);
    return ok;
}

bool HttpTransfer::CreateRequest() {
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_BUFFERSIZE, 1024L);
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(request_.connectSeconds));
    // A server that goes silent for two minutes has gone: without this the request would
    // hold the engine (and every refresh) until the user stops it.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request_.silentSeconds));
    // Compressed answers are asked for and stored decoded: every encoding libcurl knows.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // A CA file, when given, replaces libcurl's default bundle for verification.
    if (!request_.caFile.isEmpty()) set(CURLOPT_CAINFO, request_.caFile.toLocal8Bit().constData());
    // The empty cookie file turns on libcurl's cookie engine without reading a file, so cookies
    // can pass between requests that use the same share.
    if (request_.share) {
        set(CURLOPT_SHARE, request_.share);
        set(CURLOPT_COOKIEFILE, "");
    }
    headers_ = curl_slist_append(
        headers_, request_.post ? "Accept: text/html, text/plain, text/csv" : "Accept: */*");
    headers_ = curl_slist_append(headers_, "Pragma: no-cache");
    headers_ = curl_slist_append(headers_, "Cache-Control: no-cache");
    headers_ = curl_slist_append(headers_, "Connection: Keep-Alive");
    if (request_.post) {
        headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded");
        // No 100-continue round trip: the whole form is small.
        headers_ = curl_slist_append(headers_, "Expect:");
        set(CURLOPT_POSTFIELDSIZE, static_cast<long>(request_.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request_.body.constData());
    }
    if (!headers_) return false;
    set(CURLOPT_HTTPHEADER, headers_);
    return ok;
}

void HttpTransfer::Exchange() {
    int result = CURLE_OK;
    bool done = false;
    for (;;) {
        // Per-pass state is reset before every pass, the login retry included, since the header
        // callback fills it anew.
        stage_ = Stage::Waiting;
        status_ = 0;
        contentLength_ = -1;
        hasLocation_ = false;
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
            return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kSendFailed});
        done = Pump(result);
        curl_multi_remove_handle(multi_, easy_);
        // The server asked for a login that we have: ask once more with it.
        if (done && endCodes_.empty() && stage_ == Stage::Discard && attempt_ == 1 && running_) {
            ++attempt_;
            // retryAsProxy_, set by HeadersComplete, chooses proxy or server credentials.
            SetCredentials();
            continue;
        }
        break;
    }
    // Ending codes chosen in a callback win over libcurl's result; the last one carries endText_
    // when there is one, e.g. kLoginNeeded with "The server example.org:80 asks for a login".
    if (!endCodes_.empty()) {
        CloseFile();
        std::vector<int> codes = endCodes_;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i + 1 == codes.size() && !endText_.isEmpty())
                channel_.Send(codes[i], endText_);
            else
                channel_.Send(codes[i]);
        }
        return Cleanup();
    }
    // stoppedInBody_ covers a stop seen by OnBody, whose refused chunk makes libcurl end the
    // transfer (so done is true); !done covers a stop seen by Pump.
    if (stage_ == Stage::Body && (stoppedInBody_ || !done)) {
        // Stopped while receiving: what has arrived is the download.
        CloseFile();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kComplete});
    }
    // A stop during a dropped challenge body, or any stop before the body began, is an
    // interruption.
    if (!done || (!running_ && stage_ == Stage::Discard))
        return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kInterrupted});
    if (result != CURLE_OK) {
        // A failure after the body began is a read failure; before it, DescribeFailure may give a
        // better reason.
        if (stage_ == Stage::Body) {
            CloseFile();
            return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kReadFailed});
        }
        return FinishFailed(result);
    }
    // A clean end without a body: no status line read gives kQueryFailed, any status
    // kCannotRetrieve.
    if (stage_ != Stage::Body)
        return Finish({CHttpEngine::kActivityEnd,
                       status_ == 0 ? CHttpEngine::kQueryFailed : CHttpEngine::kCannotRetrieve});
    // The reading loop's last, empty read.
    channel_.Send(CHttpEngine::kReceived, static_cast<std::intptr_t>(total_));
    // The flush comes before the close so that a failed write is still seen and reported as a
    // write failure.
    bool closed = file_.flush();
    CloseFile();
    if (!closed) return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kWriteFailed});
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Finish({CHttpEngine::kActivityEnd, CHttpEngine::kComplete});
}

bool HttpTransfer::Pump(int& result) {
    for (;;) {
        int active = 0;
        // A multi-level error counts as done with CURLE_FAILED_INIT, so Exchange reports it
        // through FinishFailed.
        if (curl_multi_perform(multi_, &active) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            return true;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            result = message->data.result;
            // Posted, not sent, so the worker does not wait on the owner here.
            channel_.Post(CHttpEngine::kRequestComplete);
            return true;
        }
        // false means not done: a stop, or an ending a callback has already chosen.
        if (!running_ || !endCodes_.empty()) return false;
        // Waits up to kPollMs for socket activity or a wakeup from Stop.
        curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
        if (!running_) return false;
    }
}

void HttpTransfer::SetCredentials() {
    // libcurl copies string options when they are set, so these local byte arrays may go once the
    // calls return.
    QByteArray login = request_.login.toUtf8();
    QByteArray password = request_.password.toUtf8();
    if (retryAsProxy_) {
        curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME, login.constData());
        curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD, password.constData());
        // Basic only: the retry sends the login with its first request instead of probing for a
        // scheme.
        curl_easy_setopt(easy_, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    } else {
        curl_easy_setopt(easy_, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(easy_, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    std::size_t n = size * count;
    // libcurl passes each header line whole, status and blank lines included, for every answer in
    // a redirect chain.
    if (StartsWithNoCase(data, n, "http/")) {
        // A new status line: an interim answer, a redirect hop or the final answer.
        t->status_ = 0;
        t->contentLength_ = -1;
        t->hasLocation_ = false;
        const char* space = static_cast<const char*>(std::memchr(data, ' ', n));
        // "HTTP/1.1 404 Not Found" gives 404; a status line without a blank leaves 0.
        if (space) t->status_ = std::strtol(space + 1, nullptr, 10);
    } else if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        return t->HeadersComplete() ? n : 0;
    } else if (StartsWithNoCase(data, n, "content-length:")) {
        // The 15 bytes of "Content-Length:" are skipped; strtoll skips the blank before the
        // number.
        std::string value(data + 15, n - 15);
        t->contentLength_ = std::strtoll(value.c_str(), nullptr, 10);
    } else if (StartsWithNoCase(data, n, "www-authenticate:") ||
               StartsWithNoCase(data, n, "proxy-authenticate:")) {
        // The header is cut to 1024 characters before the realm is looked for.
        t->realm_ = RealmOf(
            QString::fromLatin1(data, static_cast<qsizetype>(std::min<std::size_t>(n, 1024))));
    } else if (StartsWithNoCase(data, n, "location:")) {
        t->hasLocation_ = true;
        // Kept to say where a redirect that is not followed pointed; a long one is cut.
        t->location_ = QString::fromLatin1(
                           data + 9, static_cast<qsizetype>(std::min<std::size_t>(n - 9, 1024)))
                           .trimmed();
    }
    return n;
}

// The final answer's status decides the rest; false ends the transfer.
bool HttpTransfer::HeadersComplete() {
    // Once a stage is chosen, later header blocks change nothing.
    if (stage_ != Stage::Waiting) return true;
    // Interim 1xx answers are passed over; the final one follows.
    if (status_ >= 100 && status_ < 200) return true;
    bool redirect =
        status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308;
    // libcurl follows the redirect itself; redirects_ counts across the whole transfer, login
    // retry included, so an 11th redirect falls to the switch below as an answer not retrievable.
    if (redirect && hasLocation_ && redirects_ < kMaxRedirects) {
        ++redirects_;
        channel_.Post(CHttpEngine::kRedirecting);
        return true;
    }
    switch (status_) {
        case 200:
        case 206: {
            // Sent, not posted, so the owner has handled the file information before any body
            // arrives.
            channel_.Send(CHttpEngine::kFileInfo);
            if (contentLength_ >= 0)
                channel_.Send(CHttpEngine::kContentLength,
                              static_cast<std::intptr_t>(contentLength_));
            channel_.Post(CHttpEngine::kReceiving);
            // The archive is the program's own: a link, FIFO or device in the file's place is
            // replaced, never written through or waited for.
            const int fd = platform::OpenOwnFileForWriting(request_.filePath);
            if (fd < 0 || !file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                      QFileDevice::AutoCloseHandle)) {
                // When QFile did not take fd, it is closed here; once taken, AutoCloseHandle
                // closes it with the file.
                if (fd >= 0) ::close(fd);
                endCodes_ = {CHttpEngine::kActivityEnd, CHttpEngine::kWriteFailed};
                // false here makes the header callback return 0, which ends the transfer.
                return false;
            }
            stage_ = Stage::Body;
            return true;
        }
        case 401:
        case 407: {
            // The first challenge with a stored login drops its body and lets Exchange ask again;
            // a second challenge, or no stored login, ends below.
            if (attempt_ == 1 && !request_.login.isEmpty()) {
                retryAsProxy_ = status_ == 407;
                stage_ = Stage::Discard;
                return true;
            }
            // Without a login, or refused again: the owner may ask the user for one.
            const bool proxy = status_ == 407;
            const QString who = proxy ? QStringLiteral("The proxy")
                                      : QStringLiteral("The server ") + ShownServerText(place_);
            // E.g. a second 401 from example.org:80 gives "The server example.org:80 did not
            // accept the login".
            endText_ = attempt_ > 1 ? who + QStringLiteral(" did not accept the login")
                                    : who + QStringLiteral(" asks for a login");
            if (!realm_.isEmpty()) endText_ += QStringLiteral(" (\"%1\")").arg(realm_);
            endCodes_ = {CHttpEngine::kActivityEnd,
                         proxy ? CHttpEngine::kProxyLoginNeeded : CHttpEngine::kLoginNeeded};
            return false;
        }
        case 404:
            endCodes_ = {CHttpEngine::kActivityEnd, CHttpEngine::kNotFound};
            return false;
        default:
            endCodes_ = {CHttpEngine::kActivityEnd, CHttpEngine::kCannotRetrieve};
            return false;
    }
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    std::size_t n = size * count;
    // The body of a challenge that is being answered is read and dropped.
    if (t->stage_ == Stage::Discard) return n;
    // A body before any final answer was chosen ends the transfer as not retrievable, unless a
    // callback has already chosen an ending.
    if (t->stage_ != Stage::Body) {
        if (t->endCodes_.empty())
            t->endCodes_ = {CHttpEngine::kActivityEnd, CHttpEngine::kCannotRetrieve};
        return 0;
    }
    // After a stop the chunk is no longer written, but it is still counted and reported, then
    // refused so that libcurl ends.
    if (t->running_) {
        if (t->file_.write(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
            t->endCodes_ = {CHttpEngine::kActivityEnd, CHttpEngine::kWriteFailed};
            return 0;
        }
    }
    // Each chunk is reported with the running total and waited for, so the owner can Stop before
    // the next one; FileDownload compares it with its limit.
    t->total_ += static_cast<std::uint32_t>(n);
    t->channel_.Send(CHttpEngine::kReceived, static_cast<std::intptr_t>(t->total_));
    if (!t->running_) {
        t->stoppedInBody_ = true;
        return 0;
    }
    return n;
}

int HttpTransfer::OnResolverStart(void*, void*, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    // With resolvedReported_ cleared, the first socket opened after this lookup reports kResolved,
    // once.
    t->resolving_ = true;
    t->resolvedReported_ = false;
    t->channel_.Post(CHttpEngine::kResolving);
    return 0;
}

curl_socket_t HttpTransfer::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (t->resolving_ && !t->resolvedReported_) {
        t->resolvedReported_ = true;
        t->channel_.Post(CHttpEngine::kResolved);
    }
    t->channel_.Post(CHttpEngine::kConnecting);
    // Close-on-exec, so a child process started by the program does not inherit the connection.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int HttpTransfer::OnPrerequest(void* self, char*, char*, int, int) {
    auto* t = static_cast<HttpTransfer*>(self);
    // connected_ tells FinishFailed's timeout text which limit ran out.
    t->connected_ = true;
    t->channel_.Post(CHttpEngine::kConnected);
    // A redirect may hand the request to another server: the user is told where the answer
    // comes from.
    char* url = nullptr;
    if (curl_easy_getinfo(t->easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        const QString place = PlaceOf(QString::fromUtf8(url));
        if (!place.isEmpty() && place != t->place_) {
            t->place_ = place;
            t->channel_.Send(CHttpEngine::kRedirectedElsewhere, ShownServerText(place));
        }
    }
    return CURL_PREREQFUNC_OK;
}

void HttpTransfer::Finish(std::initializer_list<int> codes) {
    // Each code is sent and waited for in order, then the handles are freed.
    for (int code : codes) channel_.Send(code);
    Cleanup();
}

void HttpTransfer::FinishFailed(int result) {
    HttpFailureFacts facts;
    facts.result = static_cast<CURLcode>(result);
    facts.errorText = QString::fromUtf8(errorText_);
    // Any stage past Waiting means a final answer's header had arrived.
    facts.headersDone = stage_ != Stage::Waiting;
    facts.connected = connected_;
    facts.location = location_;
    facts.place = place_;
    long osErrno = 0;
    if (curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK) facts.osErrno = osErrno;
    facts.connectSeconds = request_.connectSeconds;
    facts.silentSeconds = request_.silentSeconds;
    // running_ is passed so that a Stop also ends the certificate look.
    std::optional<HttpFailure> failure = DescribeFailure(easy_, facts, running_);
    if (!failure) return Finish({CHttpEngine::kActivityEnd, CHttpEngine::kSendFailed});
    channel_.Send(CHttpEngine::kActivityEnd);
    if (failure->text.isEmpty())
        channel_.Send(failure->code);
    else
        channel_.Send(failure->code, failure->text);
    Cleanup();
}

void HttpTransfer::CloseFile() {
    if (file_.isOpen()) file_.close();
}

// Closes the request, connection and root handles, each once.
void HttpTransfer::Cleanup() {
    CloseFile();
    if (easy_) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
    {
        std::lock_guard guard(multiLock_);
        // Under multiLock_, so a Stop on another thread never wakes a freed multi handle.
        if (multi_) curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    if (headers_) {
        curl_slist_free_all(headers_);
        headers_ = nullptr;
    }
    finished_ = true;
}

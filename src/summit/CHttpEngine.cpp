/*
 * Runs one HTTP request at a time on a std::thread over libcurl and reports each step to the owner
 * window as WM_HTTP_STATUS codes. Get and Post both go through Start. Start checks the URL and
 * body, parses the URL, fixes the archive file that will receive the answer, copies the current
 * settings into an HttpRequest and hands it to an HttpTransfer shared with the worker. The engine
 * holds that transfer until it is finished and reaped, which is what blocks a second start;
 * CloseHandles and the destructor abandon and join it. One libcurl share handle per engine carries
 * cookies across its requests.
 */
#include "CHttpEngine.h"

#include <curl/curl.h>

#include <QDir>
#include <mutex>
#include <system_error>

#include "HttpTransfer.h"
#include "HttpUrl.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace {

// curl_global_init must run once per process before any handle is made; call_once keeps it to one
// call however many engines are built, also from several threads.
void StartLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Maps a status code to status line text. Codes from 28 on use the text lParam points at when it
// is non-zero, and a fixed fallback otherwise; kRedirectedElsewhere always prefixes its fixed
// part. Codes 7 and 8 and any unknown code fall to the empty default.
QString CHttpEngine::StatusText(int code, std::intptr_t lParam) {
    switch (code) {
        case kUrlEmpty:
            return QStringLiteral("The URL string is empty");
        case kFormEmpty:
            return QStringLiteral("The Form data is empty");
        case kUrlInvalid:
            return QStringLiteral("The URL is invalid");
        case kThreadFailed:
            return QStringLiteral("Internet thread initialization failed");
        case kInternetFailed:
            return QStringLiteral("Internet connection failed");
        case kInterrupted:
            return QStringLiteral("Data exchange has been interrupted");
        case kCannotConnect:
            return QStringLiteral("Cannot connect to the server");
        case kSendFailed:
            return QStringLiteral("Cannot send a request to the server");
        case kQueryFailed:
            return QStringLiteral("Cannot query information from the server");
        case kNotFound:
            return QStringLiteral("The requested page was not found on this server");
        case kCannotRetrieve:
            return QStringLiteral("The requested URL cannot be retrieved");
        case kFileInfo:
            return QStringLiteral("Getting file information...");
        case kContentLength:
            return QStringLiteral("Quering content length...");
        case kReceiving:
            return QStringLiteral("Receiving the file...");
        case kReadFailed:
            return QStringLiteral("Error occured while reading the file");
        case kWriteFailed:
            return QStringLiteral("Error occured while writing the file");
        case kComplete:
            return QStringLiteral("Download complete");
        case kReceived:
            // lParam is shown as an unsigned 32-bit count, so 1500 gives "Received 1500 bytes".
            return QStringLiteral("Received %1 bytes").arg(static_cast<std::uint32_t>(lParam));
        case kResolving:
            return QStringLiteral("Resolving host address...");
        case kResolved:
            return QStringLiteral("Host name resolved");
        case kConnecting:
            return QStringLiteral("Connecting to server... ");
        case kConnected:
            return QStringLiteral("Waiting for the server to respond a request ...");
        case kRedirecting:
            return QStringLiteral("Redirecting ...");
        case kRequestComplete:
            return QStringLiteral("Request completed");
        case kConnectionClosed:
            return QStringLiteral("Connection closed");
        case kFormTooLong:
            return QStringLiteral("The Form data is too long");
        case kCertificateUntrusted:
            return lParam ? ReportText(lParam)
                          : QStringLiteral("The server's certificate is not trusted");
        case kHeaderTooLong:
            return QStringLiteral("The server's answer has a header line that is too long");
        case kRedirectRefused:
            return lParam ? ReportText(lParam)
                          : QStringLiteral("The server redirected to a place that is not followed");
        case kTimedOut:
            return lParam ? ReportText(lParam)
                          : QStringLiteral("The server did not answer in time");
        case kRedirectedElsewhere:
            return QStringLiteral("Redirected to another server: ") + ReportText(lParam);
        case kCannotReach:
            return lParam ? ReportText(lParam) : QStringLiteral("Cannot connect to the server");
        case kNameUnknown:
            return lParam ? ReportText(lParam)
                          : QStringLiteral("Cannot find the server: its name is not known");
        case kLoginNeeded:
            return lParam ? ReportText(lParam) : QStringLiteral("The server asks for a login");
        case kProxyLoginNeeded:
            return lParam ? ReportText(lParam) : QStringLiteral("The proxy asks for a login");
        default:
            return {};
    }
}

// lParam is the address of a QString owned by the sender; reading it is valid only while that
// report is being handled.
QString CHttpEngine::ReportText(std::intptr_t lParam) {
    return lParam ? *reinterpret_cast<const QString*>(lParam) : QString();
}

CHttpEngine::CHttpEngine() {
    StartLibrary();
    // Sharing cookie data lets a cookie set by one request, such as a fetched form, go with the
    // engine's later requests. If the share cannot be made, cookies_ stays null.
    CURLSH* share = curl_share_init();
    if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    cookies_ = share;
}

CHttpEngine::~CHttpEngine() {
    // Handles are closed first because the worker's request may still be using the share handle
    // that is cleaned up next.
    CloseHandles();
    if (cookies_) curl_share_cleanup(static_cast<CURLSH*>(cookies_));
}

void CHttpEngine::SetOwnerWindow(platform::WindowHandle window) { ownerWindow_ = window; }

// Any value but 1 or 2 becomes 0, so 3 or -1 selects the system's settings.
void CHttpEngine::SetAccessType(int type) { accessType_ = (type == 1 || type == 2) ? type : 0; }

void CHttpEngine::SetProxy(const QString& address, const QString& port, const QString& login,
                           const QString& password) {
    proxyAddress_ = address;
    proxyPort_ = port;
    login_ = login;
    password_ = password;
}

void CHttpEngine::SetCertificateFile(const QString& path) { certificateFile_ = path; }

void CHttpEngine::SetTimeLimits(int connectSeconds, int silentSeconds) {
    connectSeconds_ = connectSeconds;
    silentSeconds_ = silentSeconds;
}

bool CHttpEngine::Get(const QString& url) { return Start(url, nullptr); }

bool CHttpEngine::Post(const QString& url, const QString& body) { return Start(url, &body); }

// Does nothing when no transfer exists.
void CHttpEngine::Stop() {
    if (transfer_) transfer_->Stop();
}

void CHttpEngine::CloseHandles() {
    if (transfer_) transfer_->Abandon();
    // Abandoning wakes the worker and releases any report it waits on, so this join is short
    // even when called while the owner handles one of its reports.
    if (worker_.joinable()) worker_.join();
    transfer_.reset();
}

// A transfer that has finished but has not yet been reaped counts as idle.
bool CHttpEngine::IsBusy() const { return transfer_ && !transfer_->Finished(); }

// Joins the thread of a finished transfer and drops it, so the next Start is not refused because
// of a request that already ended.
void CHttpEngine::ReapFinishedWorker() {
    if (transfer_ && transfer_->Finished()) {
        if (worker_.joinable()) worker_.join();
        transfer_.reset();
    }
}

// Reports from the engine's own checks carry lParam 0, and they go nowhere when no owner window is
// set.
void CHttpEngine::Report(int code) {
    if (ownerWindow_)
        platform::SendMessage(ownerWindow_, platform::WM_HTTP_STATUS,
                              static_cast<std::uintptr_t>(code), 0);
}

bool CHttpEngine::Start(const QString& url, const QString* body) {
    ReapFinishedWorker();
    // One request at a time: a second start leaves the running one exactly as it was.
    if (transfer_) return false;

    // url_ and body_ are recorded before any check, so Url() and Body() show a rejected request
    // too; a Get leaves body_ as it was.
    url_ = url;
    if (body) body_ = *body;
    // The checks run in this order and stop at the first failure, so an empty URL with an empty
    // body reports only kUrlEmpty.
    if (url.isEmpty()) {
        Report(kUrlEmpty);
        return false;
    }
    if (body && body->isEmpty()) {
        Report(kFormEmpty);
        return false;
    }
    QByteArray form = body ? platform::ToLatin1(*body) : QByteArray();
    // The limit applies to Latin-1 bytes: a 2048-byte form is refused, while 2047 bytes pass.
    if (form.size() > kMaxFormBytes) {
        Report(kFormTooLong);
        return false;
    }
    std::optional<summit::HttpUrl> parsed = summit::ParseHttpUrl(url);
    if (!parsed) {
        Report(kUrlInvalid);
        return false;
    }
    // After a good parse, url_ holds the parsed URL, with the scheme added when it was missing.
    url_ = parsed->url;
    host_ = parsed->host;
    object_ = parsed->object;
    port_ = parsed->port;
    // The answer file lives in the archive folder under a name derived from the object part of the
    // URL, and the folder is created when missing.
    filePath_ =
        platform::ArchiveFolder() + QLatin1Char('/') + summit::ArchiveFileName(parsed->object);
    QDir().mkpath(platform::ArchiveFolder());

    // The request takes a copy of every setting, so setters called while it runs change only later
    // requests.
    HttpRequest request;
    request.post = body != nullptr;
    request.fetchUrl = parsed->fetchUrl;
    request.filePath = filePath_;
    request.body = form;
    request.accessType = accessType_;
    request.proxyAddress = proxyAddress_;
    request.proxyPort = proxyPort_;
    request.login = login_;
    request.password = password_;
    request.caFile = certificateFile_;
    request.connectSeconds = connectSeconds_;
    request.silentSeconds = silentSeconds_;
    request.share = static_cast<CURLSH*>(cookies_);
    auto transfer =
        std::make_shared<HttpTransfer>(std::move(request), HttpStatusChannel(ownerWindow_));
    try {
        // The lambda holds its own reference to the transfer, which therefore lives until both the
        // worker and the engine let go of it; std::thread throws std::system_error when no thread
        // can be made.
        worker_ = std::thread([transfer] { transfer->Run(); });
    } catch (const std::system_error&) {
        Report(kThreadFailed);
        return false;
    }
    // transfer_ is set only after the thread exists, so a failed start leaves the engine idle and
    // ready for another request.
    transfer_ = std::move(transfer);
    return true;
}

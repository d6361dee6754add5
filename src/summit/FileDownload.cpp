/*
 * Runs one HTTP download at a time through a CHttpEngine that reports to this object's window, and
 * turns the engine's status reports into a single call of the caller's Done. Start loads the
 * Summit Internet settings into the engine, keeps the callback and asks for the URL. OnMessage
 * then watches the reports, stops the engine once the received count passes the longest answer
 * allowed, and on completion reads the stored file back. Finish hands over either bytes or an
 * error text and clears the callback.
 */
#include "FileDownload.h"

#include "CHttpEngine.h"
#include "SummitSettings.h"
#include "platform/RegularFile.h"

// The engine's reports go to Handle(), which is how they reach OnMessage.
FileDownload::FileDownload() : engine_(std::make_unique<CHttpEngine>()) {
    engine_->SetOwnerWindow(Handle());
}

// The engine goes first: its worker may be waiting for this target to take a report.
FileDownload::~FileDownload() { engine_.reset(); }

void FileDownload::Start(const QString& url, Done done) {
    engine_->CloseHandles();
    done_ = std::move(done);
    // tooLarge_ belongs to one download; left set, the next completion would be reported as too
    // large.
    tooLarge_ = false;
    const SummitSettings settings = SummitSettings::Load();
    engine_->SetAccessType(settings.accessType);
    engine_->SetProxy(settings.proxyAddress, settings.proxyPort, settings.proxyUser,
                      settings.proxyPassword);
    // A request that does not start reports why at once (through OnMessage).
    engine_->Get(url);
}

std::intptr_t FileDownload::OnMessage(unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    if (message != platform::WM_HTTP_STATUS) return 0;
    const int code = static_cast<int>(wParam);
    switch (code) {
        case CHttpEngine::kReceived:
            // lParam carries the running byte count: with the default limit of 16 MiB the first
            // report above 16,777,216 stops the engine, and the flag keeps later reports from
            // calling Stop again.
            if (static_cast<std::uint32_t>(lParam) > longest_ && !tooLarge_) {
                tooLarge_ = true;
                engine_->Stop();
            }
            return 0;
        case CHttpEngine::kComplete: {
            if (tooLarge_) {
                Finish({}, QStringLiteral("the answer is larger than any country file"));
                return 0;
            }
            platform::FileBytes file = platform::ReadSmallFile(engine_->FilePath(), longest_);
            if (file)
                Finish(file.bytes, {});
            else
                Finish({}, QStringLiteral("the answer could not be read back"));
            return 0;
        }
        case CHttpEngine::kUrlEmpty:
        case CHttpEngine::kUrlInvalid:
        case CHttpEngine::kThreadFailed:
        case CHttpEngine::kInternetFailed:
        case CHttpEngine::kInterrupted:
        case CHttpEngine::kCannotConnect:
        case CHttpEngine::kSendFailed:
        case CHttpEngine::kQueryFailed:
        case CHttpEngine::kNotFound:
        case CHttpEngine::kCannotRetrieve:
        case CHttpEngine::kReadFailed:
        case CHttpEngine::kWriteFailed:
        case CHttpEngine::kCertificateUntrusted:
        case CHttpEngine::kHeaderTooLong:
        case CHttpEngine::kRedirectRefused:
        case CHttpEngine::kTimedOut: {
            QString text = CHttpEngine::StatusText(code, lParam);
            // For these codes the engine's report text for lParam, when not empty, is added in
            // parentheses.
            if (code >= CHttpEngine::kCertificateUntrusted) {
                const QString more = CHttpEngine::ReportText(lParam);
                if (!more.isEmpty()) text += QStringLiteral(" (") + more + QLatin1Char(')');
            }
            Finish({}, text.isEmpty() ? QStringLiteral("the download failed") : text);
            return 0;
        }
        // Reports not listed above do not end the download and change nothing here.
        default:
            return 0;
    }
}

void FileDownload::Finish(const QByteArray& bytes, const QString& error) {
    // Done is moved out and cleared before it is called, so a second report of the same download
    // does nothing, and a Start made inside the callback keeps its new Done.
    if (!done_) return;
    Done done = std::move(done_);
    done_ = nullptr;
    done(bytes, error);
}

// Fetches one file over HTTP for the rest of the program (the country data of the DXCC page)
// with the HTTP engine and the Internet settings of the Summit page, and hands its bytes over.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Messages.h"

class CHttpEngine;

class FileDownload : public platform::MessageTarget {
public:
    // On the user-interface thread, once per Start: the bytes, or `error` set.
    using Done = std::function<void(const QByteArray& bytes, const QString& error)>;

    FileDownload();
    ~FileDownload() override;

    // A download still running is abandoned for the new one (its Done is never called).
    void Start(const QString& url, Done done);
    // Answers larger than this are stopped (a country file is some 300 kB).
    void SetLongestAnswer(qint64 bytes) { longest_ = bytes; }
    CHttpEngine& Engine() { return *engine_; }

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void Finish(const QByteArray& bytes, const QString& error);

    std::unique_ptr<CHttpEngine> engine_;
    Done done_;
    qint64 longest_ = 16 * 1024 * 1024;
    bool tooLarge_ = false;
};

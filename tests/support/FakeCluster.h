// A scriptable DX cluster node on loopback: sends prompts, pieces split at chosen bytes and
// floods on cue, closes or resets the connection, and records every byte the client sends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackServer.h"

class FakeCluster {
public:
    FakeCluster();
    ~FakeCluster();

    unsigned Port() const { return server_.Port(); }
    // Waits for the client to connect; false on time-out.
    bool WaitForClient(int timeoutMs = 5000);
    bool Send(const std::string& bytes);
    // Sends the text in pieces cut at the given offsets, with a pause between them so that
    // the client sees them as separate receives.
    bool SendPieces(const std::string& bytes, std::initializer_list<std::size_t> cuts,
                    int pauseMs = 60);
    // Everything the client has sent so far.
    std::string Received() const;
    // Waits until the client has sent text containing `what`.
    bool WaitForReceived(const std::string& what, int timeoutMs = 5000) const;
    // Waits until the client closed its end.
    bool WaitForClientClose(int timeoutMs = 5000) const;
    void Close();
    void Reset();

private:
    void ReadLoop();

    LoopbackServer server_;
    int peer_ = -1;
    std::thread reader_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::string received_;
    bool clientClosed_ = false;
    std::atomic<bool> stop_{false};
};

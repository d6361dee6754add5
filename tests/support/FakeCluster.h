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
    // Waits for the client to connect; false on time-out. After DropClient (or Close and
    // Reset) the next client is waited for the same way, on the same port.
    bool WaitForClient(int timeoutMs = 5000);
    // Whether a client connects within the time (nothing is accepted).
    bool ClientPending(int timeoutMs = 0) const;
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
    // Closes the client's connection (orderly); the node keeps listening.
    void Close();
    // Ends the client's connection with a reset.
    void Reset();
    // Sends `bytes` as fast as the client takes them, `count` times, on a thread of its own;
    // then closes the connection when `closeAfter` (the close comes mid-flood for a client
    // that has not read everything yet).
    void Flood(const std::string& bytes, int count, bool closeAfter);
    // Stops listening: clients are refused from now on.
    void StopListening() { server_.Stop(); }
    // Takes clients again on the same port; false when the port was taken meanwhile.
    bool ListenAgain() { return server_.Listen(); }

private:
    void ReadLoop();

    LoopbackServer server_;
    int peer_ = -1;
    std::thread reader_;
    std::thread flooder_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::string received_;
    bool clientClosed_ = false;
    std::atomic<bool> stop_{false};
};

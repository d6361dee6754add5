// The telnet connection to a DX cluster: one TCP stream read by a worker thread that queues
// the received blocks and tells the owner window about each one.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Messages.h"

class ClusterSocket {
public:
    // Error codes the operations set themselves (the standard socket error numbers).
    enum : int {
        kAccessDenied = 10013,     // Create while a socket exists
        kInvalidArgument = 10022,  // port not below 65536
        kNotASocket = 10038,       // Connect without a socket
        kAlreadyConnected = 10056,
        kNotConnected = 10057,  // Send while not connected
        kBadAddress = 10014,    // Send with no data
        kHostNotFound = 11001,  // the name did not resolve
    };
    enum State : int { kClosed = 0, kClosing = 1, kCreated = 2, kConnected = 3 };

    explicit ClusterSocket(platform::WindowHandle owner);
    ~ClusterSocket();
    ClusterSocket(const ClusterSocket&) = delete;
    ClusterSocket& operator=(const ClusterSocket&) = delete;

    bool Create();
    // Blocks for the name lookup and the connect; call it off the user-interface thread.
    bool Connect(const QString& host, unsigned port);
    int Send(const char* bytes, int length);
    int SendText(const QString& text);
    int Read(char* destination, int capacity);
    int Pending() const;
    void Close();

    int State() const;
    int LastError() const;
    int BlockSize() const { return kBlockSize; }

    // False when the network layer could not be started (every operation then fails).
    static bool LibraryStarted();

    static constexpr int kBlockSize = 1024;
    // The most received text that waits for Read; beyond it the worker stops receiving.
    static constexpr int kMaxQueuedBytes = 64 * 1024;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

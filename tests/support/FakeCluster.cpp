/*
 * Plays one scripted cluster node on a single accepted connection at a time. WaitForClient accepts
 * the connection and starts ReadLoop on its own thread; that thread appends every received byte to
 * received_ under lock_ and wakes changed_, which the Wait methods block on. Flood sends on a
 * second thread. Close and Reset set stop_ and join both threads before they let go of the
 * descriptor, so that neither thread still uses it once it is closed.
 */
#include "FakeCluster.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

FakeCluster::FakeCluster() = default;

FakeCluster::~FakeCluster() { Close(); }

bool FakeCluster::WaitForClient(int timeoutMs) {
    // A second call drops the first client. Close also joins the old reader, which must happen
    // before reader_ is assigned again: assigning to a joinable std::thread calls std::terminate.
    if (peer_ >= 0) Close();
    int peer = server_.Accept(timeoutMs);
    if (peer < 0) return false;
    {
        std::lock_guard guard(lock_);
        // Clearing the flag under the lock makes WaitForClientClose wait for this client rather
        // than report the close of the one before.
        clientClosed_ = false;
    }
    // Close and Reset leave stop_ true, so without this the new ReadLoop would leave at once.
    stop_ = false;
    peer_ = peer;
    reader_ = std::thread(&FakeCluster::ReadLoop, this);
    return true;
}

bool FakeCluster::ClientPending(int timeoutMs) const { return server_.Readable(timeoutMs); }

void FakeCluster::Flood(const std::string& bytes, int count, bool closeAfter) {
    // The earlier flood is joined before flooder_ is reused, for the same std::terminate rule as
    // the reader thread.
    if (flooder_.joinable()) flooder_.join();
    // The thread gets its own copy of the descriptor, so it never reads peer_, which Close sets to
    // -1 while the flood may still be running.
    const int peer = peer_;
    flooder_ = std::thread([peer, bytes, count, closeAfter] {
        for (int i = 0; i < count; ++i)
            if (!LoopbackServer::SendAll(peer, bytes)) return;
        // Only shutdown here: the descriptor stays with this object and is closed by Close or
        // Reset.
        if (closeAfter) ::shutdown(peer, SHUT_RDWR);
    });
}

void FakeCluster::ReadLoop() {
    char buffer[4096];
    while (!stop_) {
        pollfd p{peer_, POLLIN, 0};
        // The 50 ms timeout caps how long Close or Reset wait in join after setting stop_.
        int ready = ::poll(&p, 1, 50);
        if (ready <= 0) continue;
        ssize_t n = ::recv(peer_, buffer, sizeof buffer, 0);
        std::lock_guard guard(lock_);
        // recv gives 0 on an orderly close and a negative value on error. Both count as the client
        // closing, and the thread ends.
        if (n <= 0) {
            clientClosed_ = true;
            changed_.notify_all();
            return;
        }
        received_.append(buffer, static_cast<std::size_t>(n));
        changed_.notify_all();
    }
}

bool FakeCluster::Send(const std::string& bytes) { return LoopbackServer::SendAll(peer_, bytes); }

// Cuts are offsets from the start of the text, not lengths. For "ABCDEF" with cuts {2, 4}, it
// sends "AB", pauses, sends "CD", pauses, then sends "EF". With no cuts, the whole text goes in
// one send. The first failed send stops it.
bool FakeCluster::SendPieces(const std::string& bytes, std::initializer_list<std::size_t> cuts,
                             int pauseMs) {
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        if (!Send(bytes.substr(from, cut - from))) return false;
        from = cut;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return Send(bytes.substr(from));
}

std::string FakeCluster::Received() const {
    std::lock_guard guard(lock_);
    return received_;
}

// The predicate is checked before any waiting and searches everything received so far. Text that
// has already arrived returns true at once, and a match split over several receives is still
// found.
bool FakeCluster::WaitForReceived(const std::string& what, int timeoutMs) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return received_.find(what) != std::string::npos; });
}

bool FakeCluster::WaitForClientClose(int timeoutMs) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return clientClosed_; });
}

void FakeCluster::Close() {
    stop_ = true;
    if (flooder_.joinable()) flooder_.join();
    if (reader_.joinable()) reader_.join();
    if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
    LoopbackServer::Close(peer_);
    peer_ = -1;
}

void FakeCluster::Reset() {
    stop_ = true;
    if (flooder_.joinable()) flooder_.join();
    if (reader_.joinable()) reader_.join();
    // LoopbackServer::Reset closes with a zero linger, so the client sees a reset rather than an
    // orderly close.
    LoopbackServer::Reset(peer_);
    peer_ = -1;
}

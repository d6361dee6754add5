// Receive path: bytes per second through ClusterSocket::Read in 1024-byte pieces, beside a
// plain recv loop over the same loopback data in the same run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <thread>

#include "cluster/ClusterSocket.h"
#include "platform/Messages.h"
#include "support/LoopbackServer.h"

namespace {

// Measures the receive path over loopback. In each benchmark a feeder thread accepts the reader's
// connection, sends kTotal bytes (100 MiB) and closes. The reader counts bytes: one loop reads
// through ClusterSocket, which reports to a do-nothing owner, and the other calls recv directly.
// main creates the QCoreApplication before any benchmark runs.
constexpr std::size_t kTotal = 100u << 20;

struct NullOwner : platform::MessageTarget {
    std::intptr_t OnMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
};

// Accept waits for the reader's connect, so the feeder is started on its own thread before
// connecting. 1600 blocks of 64 KiB make exactly kTotal, as kTotal is a multiple of the block
// size.
void Feed(LoopbackServer& server) {
    int peer = server.Accept();
    std::string block(64 * 1024, 'x');
    for (std::size_t sent = 0; sent < kTotal; sent += block.size())
        LoopbackServer::SendAll(peer, block);
    LoopbackServer::Close(peer);
}

void BM_ClusterSocketRead(benchmark::State& state) {
    for (auto _ : state) {
        LoopbackServer server;
        NullOwner owner;
        ClusterSocket socket(owner.Handle());
        socket.Create();
        std::thread feeder([&] { Feed(server); });
        socket.Connect(QStringLiteral("127.0.0.1"), server.Port());
        std::size_t got = 0;
        char piece[1024];
        while (got < kTotal) {
            int n = socket.Read(piece, sizeof piece);
            // A zero from Read yields the thread before the next try instead of spinning.
            if (n == 0) std::this_thread::yield();
            got += static_cast<std::size_t>(n);
        }
        feeder.join();
        // No event loop runs here, so each event posted during the run is dropped before the next
        // iteration.
        QCoreApplication::removePostedEvents(nullptr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void BM_PlainRecv(benchmark::State& state) {
    for (auto _ : state) {
        LoopbackServer server;
        std::thread feeder([&] { Feed(server); });
        ClusterSocket probe(0);  // starts the network layer the same way
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(server.Port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::size_t got = 0;
        char piece[1024];
        ssize_t n;
        while ((n = ::recv(fd, piece, sizeof piece, 0)) > 0) got += static_cast<std::size_t>(n);
        ::close(fd);
        feeder.join();
        benchmark::DoNotOptimize(got);
    }
    // With three iterations this reports 3 × 104,857,600 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

}  // namespace

BENCHMARK(BM_ClusterSocketRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainRecv)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Server link throughput over loopback: one framed command out, one
// framed perception in.
#include "tests/support/testdata.h"
#include "utils/network.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

namespace
{

// A connected link and the server's end of it.
struct Link
{
    // Listens on loopback with port 0, so the system picks a free port, which getsockname reads
    // back and the link is given. Init runs with cout silenced and before accept; the backlog of 1
    // lets its connection wait for accept.
    Link() : net(new Network)
    {
        listenFD = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a;
        std::memset(&a, 0, sizeof(a));
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        ::bind(listenFD, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(listenFD, 1);
        ::getsockname(listenFD, reinterpret_cast<sockaddr*>(&a), &len);
        net->SetPort(ntohs(a.sin_port));
        std::streambuf* old = std::cout.rdbuf(nullptr);
        net->Init();
        std::cout.rdbuf(old);
        serverFD = ::accept(listenFD, nullptr, nullptr);
    }
    ~Link()
    {
        // Done is silenced the same way as Init.
        std::streambuf* old = std::cout.rdbuf(nullptr);
        net->Done();
        std::cout.rdbuf(old);
        ::close(serverFD);
        ::close(listenFD);
    }
    boost::shared_ptr<Network> net;
    int listenFD;
    int serverFD;
};

std::string Perception()
{
    return ReadTestDataLines("perception-standing.txt", 1).at(0);
}

void BM_PutMessage(benchmark::State& state)
{
    Link link;
    // Reads and discards everything so PutMessage does not stall on a full socket buffer; it stops
    // when recv fails or sees the shutdown.
    std::thread drain([&]() {
        char buf[65536];
        while (::recv(link.serverFD, buf, sizeof(buf), 0) > 0)
        {
        }
    });
    // a command string of 22 joint commands
    std::string cmd;
    for (int i = 0; i < 22; ++i) cmd += "(lle" + std::to_string(i) + " -0.123)";
    for (auto _ : state) benchmark::DoNotOptimize(link.net->PutMessage(cmd));
    // Each command is counted with its 4-byte length prefix.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cmd.size() + 4));
    ::shutdown(link.serverFD, SHUT_RDWR);
    drain.join();
}
BENCHMARK(BM_PutMessage);

void BM_GetMessage(benchmark::State& state)
{
    Link link;
    const std::string payload = Perception();
    const std::uint32_t be = htonl(static_cast<std::uint32_t>(payload.size()));
    std::string frames;
    // Builds sixteen frames, each a big-endian 4-byte length followed by the perception, sent as
    // one buffer.
    for (int i = 0; i < 16; ++i) frames += std::string(reinterpret_cast<const char*>(&be), 4) + payload;
    // Resends the frames until send fails; MSG_NOSIGNAL turns a closed socket into an error return
    // rather than a signal.
    std::thread feed([&]() {
        for (;;)
        {
            std::size_t sent = 0;
            while (sent < frames.size())
            {
                const ssize_t n = ::send(link.serverFD, frames.data() + sent, frames.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return;
                sent += static_cast<std::size_t>(n);
            }
        }
    });
    std::string msg;
    for (auto _ : state) benchmark::DoNotOptimize(link.net->GetMessage(msg));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(payload.size() + 4));
    ::shutdown(link.serverFD, SHUT_RDWR);
    feed.join();
}
BENCHMARK(BM_GetMessage);

} // namespace


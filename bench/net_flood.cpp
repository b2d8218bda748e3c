// Hostile peers against an engine server of this process, in a frame loop
// paced at 60 Hz (each frame polls the network and hands the events on as
// the step's dispatcher does, with no game code behind them).
//
// tiny_packet_flood: one local client, past its login, sends 100,000 engine
// packets of one byte (1.3 MB) in one burst. Reported: the longest frame's
// work (stall_ms, the target is 250 ms at most), the frames it took to hand
// every packet on, and the longest frame's work in the second after (after_ms,
// which must stay far below 16.7 ms for 60 Hz; late_after counts frames past
// it). The limit ("plain") is a plain C++ loop that receives the same bytes
// from a socket of its own and splits them into packets without events;
// ratio is the frames' whole work (work_ms: reads, a buffer, a map and an
// event per packet, and handing the events on) over it.
//
// held_packets: 40 clients past their login each send the header of a
// maximal packet (16 MB) and all but one byte of it. Reported: the growth of
// the process's resident memory, at its peak and at the end (the target is
// 64 MB at most), and that growth over the bytes the server holds.
#include "base/threads/Mutex.h"
#include "net/network/Net_Startup.h"
#include "net/network/Network_Poll.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Network_Sockets.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/async/HttpRequestList.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kTinyPackets = 100000;
constexpr int kHoldingClients = 40;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Hands every posted event on as the dispatcher does: oldest first, its
// clean-up (map and buffer) run, the record deleted. The events handed on.
int DispatchPosted()
{
    int count = 0;
    ScopedLock lock(HttpMutex());
    for (HTTP_REQ_CONTEXT* record = HttpRequestList_Head(); record != nullptr;)
    {
        HTTP_REQ_CONTEXT* next = record->next;
        if (record->url == nullptr && record->status.load() == HTTP_STATE_COMPLETE)
        {
            HttpRequestList_Unlink(record);
            record->cleanup(record, record->userData);
            delete record;
            ++count;
        }
        record = next;
    }
    return count;
}

int ConnectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A client that has read the greeting and sent its login; the server
// answers (and counts it connected) in a frame of the loop.
int LoggedInClient(int port)
{
    const int fd = ConnectTo(port);
    std::string greeting(kHandshakeGreetingSize, '\0');
    size_t got = 0;
    while (fd >= 0 && got < greeting.size())
    {
        Network_Poll();
        const ssize_t n = recv(fd, greeting.data() + got, greeting.size() - got, MSG_DONTWAIT);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n == 0)
            return -1;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string login(kLoginRecordSize, '\0');
    Engine_WriteLogin(reinterpret_cast<uint8_t*>(login.data()));
    SendAll(fd, login);
    return fd;
}

std::string TinyPackets()
{
    std::string packet(kEngineHeaderSize, '\0');
    Engine_WriteHeader(reinterpret_cast<uint8_t*>(packet.data()), 1);
    packet += 'z';
    std::string all;
    all.reserve(packet.size() * kTinyPackets);
    for (int i = 0; i < kTinyPackets; ++i)
        all += packet;
    return all;
}

// The plain limit: the same bytes through a socket pair of its own, received
// in 64 KB reads and split at each header.
double PlainSplitMs(const std::string& bytes)
{
    int pair[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    const int size = 4 * 1024 * 1024;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    std::thread sender([&] { SendAll(pair[0], bytes); });
    const auto start = Clock::now();
    std::vector<uint8_t> chunk(64 * 1024);
    std::vector<uint8_t> carry;
    size_t packets = 0;
    size_t received = 0;
    while (received < bytes.size())
    {
        const ssize_t n = recv(pair[1], chunk.data(), chunk.size(), 0);
        if (n <= 0)
            break;
        received += static_cast<size_t>(n);
        carry.insert(carry.end(), chunk.begin(), chunk.begin() + n);
        size_t at = 0;
        while (carry.size() - at >= kEngineHeaderSize &&
               carry.size() - at >= kEngineHeaderSize + ReadU32LE(carry.data() + at + 8))
        {
            at += kEngineHeaderSize + ReadU32LE(carry.data() + at + 8);
            ++packets;
        }
        carry.erase(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const double ms = Ms(Clock::now() - start);
    sender.join();
    close(pair[0]);
    close(pair[1]);
    benchmark::DoNotOptimize(packets);
    return ms;
}

int ServerPort(int32_t server)
{
    return Socket_GetSlot(server)->server->listener->port;
}

void TinyPacketFlood(benchmark::State& state)
{
    const std::string bytes = TinyPackets();
    for (auto _ : state)
    {
        const int32_t server = Network_CreateServer(0, 0, 4, false);
        const int fd = LoggedInClient(ServerPort(server));
        // Frames until the login is answered.
        for (int i = 0; i < 10; ++i)
        {
            Network_Poll();
            DispatchPosted();
        }
        std::thread sender([&] { SendAll(fd, bytes); });
        int delivered = 0;
        int frames = 0;
        double stall = 0;
        double work = 0;
        auto deadline = Clock::now();
        while (delivered < kTinyPackets && frames < 3600)
        {
            const auto start = Clock::now();
            Network_Poll();
            delivered += DispatchPosted();
            const double frameWork = Ms(Clock::now() - start);
            stall = std::max(stall, frameWork);
            work += frameWork;
            ++frames;
            deadline += kFrame;
            std::this_thread::sleep_until(deadline);
        }
        double after = 0;
        int late = 0;
        for (int i = 0; i < 60; ++i)
        {
            const auto start = Clock::now();
            Network_Poll();
            DispatchPosted();
            const double frameWork = Ms(Clock::now() - start);
            after = std::max(after, frameWork);
            late += frameWork > Ms(kFrame) ? 1 : 0;
            deadline += kFrame;
            std::this_thread::sleep_until(deadline);
        }
        sender.join();
        close(fd);
        Sockets_FreeAll();
        DispatchPosted();
        const double plain = PlainSplitMs(bytes);
        state.counters["delivered"] = delivered;
        state.counters["stall_ms"] = stall;
        state.counters["frames"] = frames;
        state.counters["work_ms"] = work;
        state.counters["after_ms"] = after;
        state.counters["late_after"] = late;
        state.counters["plain_ms"] = plain;
        state.counters["ratio"] = plain > 0 ? work / plain : 0;
    }
}

double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void HeldPackets(benchmark::State& state)
{
    for (auto _ : state)
    {
        const int32_t server = Network_CreateServer(0, 0, kHoldingClients + 1, false);
        const int port = ServerPort(server);
        std::vector<int> clients;
        for (int i = 0; i < kHoldingClients; ++i)
            clients.push_back(LoggedInClient(port));
        for (int i = 0; i < 10; ++i)
        {
            Network_Poll();
            DispatchPosted();
        }
        std::string held(kEngineHeaderSize + kMaxMessageBytes - 1, 'x');
        Engine_WriteHeader(reinterpret_cast<uint8_t*>(held.data()), kMaxMessageBytes);
        // The peak is counted from here.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = ResidentMb();
        const double peakBefore = PeakMb();
        std::atomic<int> finished{0};
        std::vector<std::thread> senders;
        for (int fd : clients)
            senders.emplace_back([&, fd] {
                SendAll(fd, held);
                ++finished;
            });
        auto deadline = Clock::now();
        for (int frame = 0; frame < 3600 && finished.load() < kHoldingClients; ++frame)
        {
            Network_Poll();
            DispatchPosted();
            deadline += kFrame;
            std::this_thread::sleep_until(deadline);
        }
        for (int frame = 0; frame < 30; ++frame)
        {
            Network_Poll();
            DispatchPosted();
        }
        const double growth = ResidentMb() - before;
        const double peak = PeakMb() - std::max(before, peakBefore);
        const double heldMb =
            static_cast<double>(Socket_GetSlot(server)->server->heldBytes) / (1024.0 * 1024.0);
        const int kept = Socket_GetSlot(server)->server->clientCount;
        for (int fd : clients)
            shutdown(fd, SHUT_RDWR);
        for (std::thread& sender : senders)
            sender.join();
        for (int fd : clients)
            close(fd);
        Sockets_FreeAll();
        DispatchPosted();
        state.counters["growth_mb"] = growth;
        state.counters["peak_growth_mb"] = peak;
        state.counters["held_mb"] = heldMb;
        state.counters["clients_kept"] = kept;
        state.counters["growth_over_held"] = heldMb > 0 ? growth / heldMb : 0;
    }
}
} // namespace

BENCHMARK(TinyPacketFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HeldPackets)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

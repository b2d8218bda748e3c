/*
 * Carries one connection or datagram socket through connecting, handshake, sending and receiving.
 * ConnectWrap starts a client and either waits for the outcome or leaves the later stages to
 * UpdateConnection, which posts it as an event. Stream bytes come in through ProcessIncoming, pass
 * the frame reader on WebSocket servers, are cut into packets by UnpackFrom and end in the
 * server's HandleClientData or in DeliverData; an unfinished packet waits in pendingPacket. The
 * flags broken, dropRequested and budgetPaused stop these loops, so code that calls a handler has
 * to test them before it goes on.
 */
#include "net/sockets/zqSocket.h"

#include "base/console/Console.h"
#include "base/time/Timing.h"
#include "net/debugger/DebugServer.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Network_Events.h"
#include "net/sockets/PollBudget.h"
#include "net/sockets/ReliableUdp.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/WebSocketClient.h"
#include "net/sockets/WebSocketHandshake.h"
#include "net/sockets/WebSocketUrl.h"
#include "net/sockets/zqServer.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int32_t kDatagramGrowth = 32 * 1024;
// A waiting synchronous connect looks after in-process servers this often.
constexpr int32_t kConnectServiceMs = 10;

bool TimedOut(int64_t since)
{
    return Timing_GetTime() - since > int64_t{g_network_connect_timeout_ms} * 1000;
}

// Rounds up to whole milliseconds, so that a small remainder does not become a zero wait: 1500
// microseconds left give 2, 1 gives 1, and none gives 0.
int32_t LeftMs(int64_t since)
{
    const int64_t left = int64_t{g_network_connect_timeout_ms} * 1000 - (Timing_GetTime() - since);
    return left <= 0 ? 0 : static_cast<int32_t>((left + 999) / 1000);
}

// A failure is logged and not reported to the caller.
void SetOption(int fd, int level, int name, const void* value, socklen_t size)
{
    if (setsockopt(fd, level, name, value, size) != 0)
        g_pMainConsole->Output("Error (0x%08x): Could not set socket option\n", errno);
}
} // namespace

zqSocket::zqSocket(int32_t socketType) : type(socketType) {}

// Wraps a descriptor that accept has already opened and owns it from here on: the destructor
// closes it.
zqSocket::zqSocket(int os, int32_t socketType, bool smallBuffer) : osSocket(os), type(socketType)
{
    if (smallBuffer)
        AllocReceiveBuffer(kAcceptedReceiveBuffer);
}

zqSocket::~zqSocket()
{
    webSocketClient.reset();
    Close();
    if (broadcastSocket >= 0)
        close(broadcastSocket);
}

void zqSocket::AllocReceiveBuffer(int32_t size)
{
    receiveBuffer.resize(static_cast<size_t>(size));
}

int zqSocket::CreateOSSocket()
{
    // An open descriptor is kept, so Init and Connect can both call this on the same socket.
    if (osSocket >= 0)
        return 0;
    osSocket = socket(AF_INET, (type == eSocketType_udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      0);
    return osSocket >= 0 ? 0 : -1;
}

// Opens the socket and sets its options. The result can be negative although the socket is open,
// which is why zqServer::Start also looks at osSocket. For a type other than TCP, UDP or WebSocket
// it fails before a socket exists.
int zqSocket::Init()
{
    if (type != eSocketType_tcp && type != eSocketType_udp && !IsTypeWebSocket())
        return -1;
    if (CreateOSSocket() != 0)
    {
        g_pMainConsole->Output("Error: Can't create socket\n");
        return -1;
    }
    if (type != eSocketType_udp)
    {
        const int on = 1;
        if (setsockopt(osSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        {
            g_pMainConsole->Output("Error (0x%8x): Could not set socket option\n", errno);
            return -1;
        }
        // debuggerLink has to be set before Init, or this option is left out; Bind reads the flag
        // as well.
        if (debuggerLink && SetAvoidTimeWait() != 0)
            return -1;
    }
    if (!Socket_SetNonBlocking(osSocket))
        g_pMainConsole->Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(receiveTimeoutMs, sendTimeoutMs);
}

int zqSocket::Bind(int32_t bindPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The debugger link takes local peers only.
    address.sin_addr.s_addr = htonl(debuggerLink ? INADDR_LOOPBACK : INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(bindPort));
    // A restarted game must get its port back at once, even while the
    // connections its last run closed linger in TIME_WAIT. Only streams:
    // on UDP the option would let two servers share one port.
    if (type != eSocketType_udp)
    {
        const int on = 1;
        SetOption(osSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    int result = bind(osSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result != 0) {
        // A UDP port held by a socket without the option stays its own.
        g_pMainConsole->Output("Error (0x%8x): Can't bind port\n", errno);
        g_pMainConsole->Output("Setting SO_REUSEADDR and retrying...");
        const int on = 1;
        SetOption(osSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        result = bind(osSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (result != 0)
            g_pMainConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", errno);
    }
    if (result == 0)
    {
        // Port 0 asks for any free port: the one taken is the socket's.
        socklen_t length = sizeof address;
        if (getsockname(osSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    return result;
}

int zqSocket::Listen(int backlog)
{
    const int result = listen(osSocket, backlog);
    if (result != 0)
        g_pMainConsole->Output("Error: Can't listen to socket\n");
    return result;
}

// The peer's address goes into this listener's own peerAddress, from which the server copies it to
// the client it makes. The new descriptor is non-blocking from the start.
int zqSocket::Accept()
{
    socklen_t length = sizeof peerAddress;
    const int accepted =
        accept4(osSocket, reinterpret_cast<sockaddr*>(&peerAddress), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted < 0)
        Socket_LogLastError();
    return accepted;
}

int zqSocket::Connect(const char* host, int32_t connectPort)
{
    sockaddr_in address;
    if (!Socket_ResolveHost(host, address))
        return -1;
    Socket_AddressText(address.sin_addr, ipText);
    port = connectPort;
    address.sin_port = htons(static_cast<uint16_t>(connectPort));
    if (CreateOSSocket() != 0)
        return -1;
    const int on = 1;
    setsockopt(osSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!Socket_SetNonBlocking(osSocket))
        g_pMainConsole->Output("ioctlsocket failed with error: %ld\n", static_cast<long>(errno));
    // On a non-blocking socket connect usually returns at once with EINPROGRESS, which means under
    // way and not failed.
    if (connect(osSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
    {
        g_pMainConsole->Output("Socket(%d): connect to %s:%d failed with error %d\n", id, ipText, connectPort, errno);
        Close();
        return -1;
    }
    // Here 0 means that the connect has begun; UpdateConnection follows it from now on through
    // connectPending and connectStart.
    if (g_network_async_connect)
    {
        connectPending = 1;
        connectStart = Timing_GetTime();
        return 0;
    }
    const int64_t start = Timing_GetTime();
    const int events = Socket_Wait(osSocket, POLLOUT, LeftMs(start));
    if (events != 0 && PollConnected() == 1)
        return 0;
    g_pMainConsole->Output(events != 0 ? "Socket error connecting\n" : "Socket timeout connecting\n");
    Close();
    return -1;
}

// Gives 1 when connected, 0 while the connect is under way and -1 when it failed or there is no
// socket.
int zqSocket::PollConnected()
{
    if (osSocket < 0)
        return -1;
    const int events = Socket_Wait(osSocket, POLLOUT, 0);
    if (events == 0)
        return 0;
    int error = 0;
    socklen_t length = sizeof error;
    // A refused connect makes the socket writable too, so being writable proves nothing by itself.
    // SO_ERROR holds the real outcome, and 0 there is success.
    if (getsockopt(osSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
        (events & (POLLERR | POLLHUP)) != 0)
        return -1;
    return 1;
}

// Needs webSocketUrl, which ConnectWrap fills in before it calls this.
void zqSocket::StartWebSocketClient()
{
    webSocketClient = std::make_unique<SocketWebSocketClient>(id, *webSocketUrl,
                                                              webSocketProtocol.empty() ? nullptr
                                                                                        : webSocketProtocol.c_str());
    webSocketConnectPending = 1;
}

void zqSocket::DeleteWebSocketClient()
{
    webSocketClient.reset();
    webSocketConnectPending = 0;
}

void zqSocket::Close()
{
    if (osSocket >= 0)
        close(osSocket);
    // With -1 a second Close does nothing; by then the system may have given the old number to
    // another descriptor.
    osSocket = -1;
}

// Shuts the connection down but leaves the object alive, as its methods may still be running
// further up the call chain. ClearParked frees pendingPacket, into which the data pointer of
// UnpackFrom may point, so callers must test broken before they touch the data again.
void zqSocket::CloseForError(const char* reason)
{
    g_pMainConsole->Output("Socket(%d): closing the connection (%s)\n", id, reason);
    Close();
    DeleteWebSocketClient();
    ClearParked();
    broken = true;
}

void zqSocket::FailConnect()
{
    DeleteWebSocketClient();
    Close();
    Network_PostConnectResultEvent(id, false);
}

// Prepares and starts a client connection. A WebSocket socket takes its host from the URL, other
// types use it as given. In asynchronous mode 0 means started; otherwise it means that the
// connection, and for a framed socket the engine handshake, is complete. Failures are negative.
int ConnectWrap(zqSocket* socket, const char* host, int32_t port, bool framed)
{
    if (socket->IsTypeWebSocket())
    {
        auto url = std::make_unique<WebSocketUrl>();
        if (!WebSocketUrl::Parse(host, socket->type == eSocketType_wss, *url))
        {
            g_pMainConsole->Output("Unable to parse WebSocket URL '%s'\n", host);
            return -1;
        }
        if (socket->type == eSocketType_wss && !url->secure)
        {
            g_pMainConsole->Output(
                "Socket type is eSocketType_wss, but URL (%s) is insecure - upgrading to wss://\n", host);
            url->secure = 1;
            if (url->port == 80)
                url->port = 443;
        }
        if (port != 0)
        {
            if (port < 0 || port > 65535)
                return -1;
            url->port = static_cast<uint16_t>(port);
        }
        // For WebSocket sockets ipText holds the host as the URL has it, not a resolved address.
        std::snprintf(socket->ipText, sizeof socket->ipText, "%s", url->host.c_str());
        socket->port = url->port;
        socket->webSocketUrl = std::move(url);
    }
    socket->framed = framed ? 1 : 0;
    socket->handshakeWanted = socket->framed;
    socket->connectStart = Timing_GetTime();
    // Bytes parked from an earlier connection must go, or they would be joined with the first ones
    // of the new connection.
    socket->ClearParked();

    if (socket->IsTypeWebSocket())
        socket->StartWebSocketClient();
    else
    {
        const int result = socket->Connect(host, port);
        if (result != 0)
        {
            g_pMainConsole->Output("Socket ConnectWrap failed error:%d\n", result);
            return result < 0 ? result : -1;
        }
    }

    if (g_network_async_connect)
    {
        g_pMainConsole->Output("ConnectWrap with g_network_async_connect setting handshake state to %d %d\n",
                               socket->framed, socket->id);
        return 0;
    }

    if (socket->IsTypeWebSocket())
    {
        g_pMainConsole->Output("Socket(%d): Waiting for synchronous connection to %s to complete...\n", socket->id,
                               host);
        int state = 0;
        while (state == 0 && !TimedOut(socket->connectStart))
        {
            // Waits in slices of at most 50 ms; with 30 ms left the slice is 30. Between slices
            // the servers of this process get a pass, without which a client connecting to one of
            // them would wait in vain.
            state = socket->webSocketClient->WaitForConnection(std::min(50, LeftMs(socket->connectStart)));
            Network_ProcessServers();
        }
        socket->webSocketConnectPending = 0;
        if (state != 1)
        {
            socket->webSocketClient.reset();
            return -1;
        }
    }

    if (socket->framed)
    {
        socket->handshakeStep = 0;
        // The result is 1 while waiting, 2 when done and 0 on failure. The steps have time-outs of
        // their own, so the loop ends even when the peer stays silent.
        int step = socket->ProcessVrSHandshake();
        while (step == 1)
        {
            // Sleeps until the peer answers, looking after servers of this
            // process now and then so that one of them can answer.
            if (socket->webSocketClient != nullptr)
                socket->webSocketClient->Wait(kConnectServiceMs);
            else
                Socket_Wait(socket->osSocket, POLLIN, kConnectServiceMs);
            Network_ProcessServers();
            step = socket->ProcessVrSHandshake();
        }
        if (step == 0)
        {
            socket->webSocketClient.reset();
            socket->webSocketConnectPending = 0;
            socket->Close();
            return -1;
        }
    }
    g_pMainConsole->Output("Socket(%d): Synchronous connection completed\n", socket->osSocket);
    return 0;
}

// Gives 2 when exactly n bytes were read, 1 when they are not there yet and 0 when the read has
// failed. A client WebSocket takes one whole message, whose length must be n.
int zqSocket::ReadExact(uint8_t* out, int32_t n)
{
    if (IsTypeWebSocket() && ownerServer == nullptr)
    {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        bool text = false;
        if (webSocketClient == nullptr)
            return 0;
        if (!webSocketClient->Receive(bytes, length, text))
            return webSocketClient->IsClosed() ? 0 : 1;
        if (length != static_cast<size_t>(n))
            return 0;
        std::memcpy(out, bytes, length);
        return 2;
    }
    if (osSocket < 0)
        return 0;
    // Peeking leaves a partial record in the kernel: with 10 of 16 bytes there, nothing is taken
    // and the next call sees the 10 again. Bytes behind the record stay there too, for
    // ProcessIncoming to read later.
    const ssize_t peeked = recv(osSocket, out, static_cast<size_t>(n), MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0)
        return 0;
    if (peeked < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 1 : 0;
    if (peeked < n)
        return 1;
    return Read(out, n) == n ? 2 : 0;
}

// Answers for a waiting step in the handshake's own codes: 1 to go on waiting, 0 when the step has
// run out of time.
int zqSocket::WaitForStep(int step) const
{
    if (!TimedOut(handshakeStepStart))
        return 1;
    g_pMainConsole->Output("Socket(%d): Handshake step %d timed out (start=%lld, now=%lld).\n", id, step,
                           static_cast<long long>(handshakeStepStart), static_cast<long long>(Timing_GetTime()));
    return 0;
}

// Runs one step of the client's side per call, without blocking for input: step 0 starts the
// clock, step 1 waits for the greeting and sends the login, step 3 waits for the reply. The caller
// sets handshakeStep to 0 beforehand and calls again while the result is 1; 2 means done and 0
// failed.
int zqSocket::ProcessVrSHandshake()
{
    switch (handshakeStep)
    {
    case 0:
        handshakeStepStart = Timing_GetTime();
        if (!handshakeWanted)
        {
            g_pMainConsole->Output("ProcessVrSHandshake shouldn't happen %d\n", id);
            return 2;
        }
        g_pMainConsole->Output("Starting VrS handshake for socket(%d) at t=%lld\n", id,
                               static_cast<long long>(handshakeStepStart));
        handshakeStep = 1;
        return 1;
    case 1: {
        uint8_t greeting[kHandshakeGreetingSize];
        const int read = ReadExact(greeting, static_cast<int32_t>(sizeof greeting));
        if (read == 0 || (read == 2 && std::memcmp(greeting, kHandshakeGreeting, sizeof greeting) != 0))
        {
            g_pMainConsole->Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", id);
            return 0;
        }
        if (read == 2)
        {
            uint8_t login[kLoginRecordSize];
            Engine_WriteLogin(login);
            const bool sent = IsTypeWebSocket() ? webSocketClient != nullptr &&
                                                      webSocketClient->Send(login, sizeof login, false)
                                                : SendAll(login, sizeof login);
            if (!sent)
            {
                g_pMainConsole->Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", id);
                return 0;
            }
            g_pMainConsole->Output("Socket(%d): Handshake step 1 completed.\n", id);
            // The reply gets a full time-out of its own and not what the greeting left over.
            handshakeStepStart = Timing_GetTime();
            handshakeStep = 3;
            return 1;
        }
        return WaitForStep(1);
    }
    case 3: {
        uint8_t reply[kReplyRecordSize];
        const int read = ReadExact(reply, static_cast<int32_t>(sizeof reply));
        if (read == 2)
        {
            // A reply that does not match goes on with read still 2, and the test for a value
            // other than 1 then turns it into a failure.
            if (ReadU32LE(reply) == kReplyMagicC && ReadU32LE(reply + 4) == kReplyMagicD &&
                ReadU32LE(reply + 8) == kReplyRecordSize)
            {
                g_pMainConsole->Output("ProcessVrSHandshakeData2 returning true %d\n", id);
                g_pMainConsole->Output("Socket(%d): Handshake completed.\n", id);
                return 2;
            }
            g_pMainConsole->Output("ProcessVrSHandshakeData2 failed SIG1 %d SIG2 %d Size %d\n",
                                   static_cast<int>(ReadU32LE(reply)), static_cast<int>(ReadU32LE(reply + 4)),
                                   static_cast<int>(ReadU32LE(reply + 8)));
        }
        if (read != 1)
        {
            g_pMainConsole->Output("Socket(%d): Handshake step 2 failed (format mismatch).\n", id);
            return 0;
        }
        return WaitForStep(2);
    }
    default:
        return 0;
    }
}

// Moves an asynchronous connect on without blocking. The pending flags stand for its stages: TCP
// connect, WebSocket connect, engine handshake. A stage that finishes clears its flag and either
// sets the next one, which is then tried in the same call, or posts success. A failed stage goes
// through FailConnect, which posts the opposite.
void zqSocket::UpdateConnection()
{
    if (connectPending)
    {
        const int connected = PollConnected();
        if (connected == 0)
        {
            if (!TimedOut(connectStart))
                return;
            g_pMainConsole->Output("Socket(%d): Socket connection timed out (start=%lld, now=%lld)\n", id,
                                   static_cast<long long>(connectStart), static_cast<long long>(Timing_GetTime()));
        }
        // A time-out arrives here with connected still 0, so the test below treats it like a
        // refused connect.
        connectPending = 0;
        if (connected != 1)
        {
            FailConnect();
            return;
        }
        if (IsTypeWebSocket())
            StartWebSocketClient();
        else if (framed)
        {
            handshakeStep = 0;
            handshakePending = 1;
        }
        else
            Network_PostConnectResultEvent(id, true);
    }
    if (webSocketConnectPending)
    {
        // Without a client object the state is 2, which counts as failed like other values besides
        // 0 and 1.
        const int state = webSocketClient != nullptr ? webSocketClient->PollConnection() : 2;
        if (state == 0)
        {
            if (!TimedOut(connectStart))
                return;
            g_pMainConsole->Output("Socket(%d): WebSocket connection timed out (start=%lld, now=%lld)\n", id,
                                   static_cast<long long>(connectStart), static_cast<long long>(Timing_GetTime()));
        }
        webSocketConnectPending = 0;
        if (state != 1)
        {
            FailConnect();
            return;
        }
        if (framed)
        {
            handshakeStep = 0;
            handshakePending = 1;
        }
        else
            Network_PostConnectResultEvent(id, true);
    }
    if (handshakePending)
    {
        const int step = ProcessVrSHandshake();
        if (step == 1)
            return;
        handshakePending = 0;
        if (step == 0)
            FailConnect();
        else
            Network_PostConnectResultEvent(id, true);
    }
}

// Sends the whole range or closes the connection, because after part of a record the peer could no
// longer tell where the next one starts. After false the socket is closed, and sending again is
// pointless.
bool zqSocket::SendAll(const uint8_t* bytes, size_t size)
{
    size_t sent = 0;
    while (sent < size)
    {
        if (osSocket < 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE, which by default would end the process.
        const ssize_t n = send(osSocket, bytes + sent, size - sent, MSG_NOSIGNAL | ioFlags);
        if (n > 0)
        {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The kernel took part of it: wait for room, as long as the send
        // time-out allows while nothing moves.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            Socket_Wait(osSocket, POLLOUT, std::max(sendTimeoutMs, 1)) != 0)
            continue;
        CloseForError(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? "send timed out" : std::strerror(errno));
        return false;
    }
    return true;
}

int zqSocket::Write(const uint8_t* bytes, int32_t size)
{
    return static_cast<int>(send(osSocket, bytes, static_cast<size_t>(size), MSG_NOSIGNAL | ioFlags));
}

int zqSocket::Read(uint8_t* bytes, int32_t size)
{
    return static_cast<int>(recv(osSocket, bytes, static_cast<size_t>(size), ioFlags));
}

// The count is 0 for a closed socket or a failed query as well as for an empty queue.
int zqSocket::BytesAvailable()
{
    int available = 0;
    if (osSocket < 0 || ioctl(osSocket, FIONREAD, &available) != 0)
        return 0;
    return available;
}

// Formats the address that accept stored and does not ask the system, so peerAddress has to be set
// beforehand.
int zqSocket::GetPeerAddress()
{
    Socket_AddressText(peerAddress.sin_addr, ipText);
    otherPort = ntohs(peerAddress.sin_port);
    return otherPort;
}

int zqSocket::SetTimeouts(int32_t readMs, int32_t writeMs)
{
    // The values are stored even when there is no socket, so that Init can apply them later.
    // SendAll also uses sendTimeoutMs itself, since a non-blocking send does not wait.
    receiveTimeoutMs = readMs;
    sendTimeoutMs = writeMs;
    if (osSocket < 0)
        return -1;
    // 1500 ms are split into 1 second and 500,000 microseconds, as the second field must stay
    // below one million.
    const timeval receive{readMs / 1000, (readMs % 1000) * 1000};
    const timeval sendTime{writeMs / 1000, (writeMs % 1000) * 1000};
    const int first = setsockopt(osSocket, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
    const int second = setsockopt(osSocket, SOL_SOCKET, SO_SNDTIMEO, &sendTime, sizeof sendTime);
    return first != 0 ? first : second;
}

int zqSocket::SetAvoidTimeWait()
{
    if (osSocket < 0)
        return -1;
    // Lingering switched on with zero seconds makes close reset the connection: unsent data is
    // thrown away, and the port does not linger in TIME_WAIT.
    const linger value{1, 0};
    const int result = setsockopt(osSocket, SOL_SOCKET, SO_LINGER, &value, sizeof value);
    if (result != 0)
        g_pMainConsole->Output("Error (0x%08x): Could not set socket option\n", errno);
    return result;
}

int zqSocket::SendPacket(const uint8_t* bytes, int32_t size)
{
    if (Socket_NetworkDebug())
    {
        g_pMainConsole->Output("WRI : ");
        Console_HexDump(g_pMainConsole, bytes, size);
    }
    // Header and payload are joined so that they go out through one SendAll. The result counts the
    // header too: size plus kEngineHeaderSize.
    sendBuffer.resize(static_cast<size_t>(size) + kEngineHeaderSize);
    Engine_WriteHeader(sendBuffer.data(), static_cast<uint32_t>(size));
    std::memcpy(sendBuffer.data() + kEngineHeaderSize, bytes, static_cast<size_t>(size));
    return SendAll(sendBuffer.data(), sendBuffer.size()) ? static_cast<int>(sendBuffer.size()) : -1;
}

// Sends one datagram and returns 0, or -1 when the host does not resolve, -2 when the send fails
// and -3 when fewer bytes went out than asked.
int zqSocket::SendTo(const char* host, int32_t toPort, const uint8_t* bytes, int32_t size)
{
    sockaddr_in address;
    if (!Socket_ResolveHost(host, address))
        return -1;
    address.sin_port = htons(static_cast<uint16_t>(toPort));
    const ssize_t sent = sendto(osSocket, bytes, static_cast<size_t>(size), MSG_NOSIGNAL | ioFlags,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0)
    {
        Socket_LogLastError();
        return -2;
    }
    return sent < size ? -3 : 0;
}

int zqSocket::SendDatagram(const char* host, int32_t toPort, const uint8_t* bytes, int32_t size, bool withHeader)
{
    const uint8_t* data = bytes;
    int32_t length = size;
    if (withHeader)
    {
        sendBuffer.resize(static_cast<size_t>(size) + kEngineHeaderSize);
        Engine_WriteHeader(sendBuffer.data(), static_cast<uint32_t>(size));
        std::memcpy(sendBuffer.data() + kEngineHeaderSize, bytes, static_cast<size_t>(size));
        data = sendBuffer.data();
        length = static_cast<int32_t>(sendBuffer.size());
    }
    const int result = SendTo(host, toPort, data, length);
    return result < 0 ? result : length;
}

int zqSocket::Broadcast(int32_t toPort, const uint8_t* bytes, int32_t size)
{
    // The broadcast socket is made on first use and kept until the destructor. Without
    // SO_BROADCAST the system refuses to send to the broadcast address.
    if (broadcastSocket < 0)
    {
        broadcastSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (broadcastSocket < 0)
            return -1;
        const int on = 1;
        SetOption(broadcastSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    address.sin_port = htons(static_cast<uint16_t>(toPort));
    const ssize_t sent = sendto(broadcastSocket, bytes, static_cast<size_t>(size), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0)
    {
        Socket_LogLastError();
        return -2;
    }
    return sent < size ? -3 : 0;
}

int zqSocket::SendWebSocket(const uint8_t* bytes, int32_t size, bool withHeader, bool text)
{
    if (ownerServer == nullptr && webSocketClient == nullptr)
        return -1;
    // The header and payload need a block of their own, because sendBuffer is cleared below to
    // take the frame, which would wipe a payload built there.
    std::vector<uint8_t> block;
    const uint8_t* data = bytes;
    size_t length = static_cast<size_t>(size);
    if (withHeader)
    {
        block.resize(length + kEngineHeaderSize);
        Engine_WriteHeader(block.data(), static_cast<uint32_t>(size));
        std::memcpy(block.data() + kEngineHeaderSize, bytes, length);
        data = block.data();
        length = block.size();
    }
    if (ownerServer != nullptr)
    {
        sendBuffer.clear();
        WebSocket_EncodeFrame(sendBuffer, text ? WS_OP_TEXT : WS_OP_BINARY, data, length, nullptr);
        // Unlike in SendPacket, the result is size without the header.
        return SendAll(sendBuffer.data(), sendBuffer.size()) ? size : -1;
    }
    return webSocketClient->Send(data, length, text) ? size : -1;
}

void zqSocket::DeliverData(int32_t size, const uint8_t* bytes, int32_t messageType)
{
    if (Socket_NetworkDebug())
    {
        g_pMainConsole->Output("RCV : ");
        Console_HexDump(g_pMainConsole, bytes, size);
    }
    deliveryBuffer.assign(bytes, bytes + size);
    const uint8_t* payload = deliveryBuffer.data();
    int32_t length = size;
    // The header is taken off when both its magic and its size field match; otherwise the bytes go
    // on as they are. The length it announces is cut to what came: with 20 bytes and an announced
    // 50, min(50, 20 - 12) gives 8.
    if (size >= static_cast<int32_t>(kEngineHeaderSize) && ReadU32LE(payload) == kEngineMagic &&
        ReadU32LE(payload + 4) == kEngineHeaderSize)
    {
        // Never past the bytes that came, whatever the header says.
        length = static_cast<int32_t>(std::min<uint32_t>(ReadU32LE(payload + 8), static_cast<uint32_t>(size) - 12));
        payload += kEngineHeaderSize;
    }
    // A packet that is a header with nothing behind it posts no event.
    if (length <= 0)
        return;
    const int32_t buffer = BufferManager_Create(length, BUFFER_FIXED, 1);
    IBuffer* target = BufferManager_Get(buffer);
    if (target == nullptr)
        return;
    std::memcpy(target->m_pData, payload, static_cast<size_t>(length));
    target->m_usedSize = length;
    Network_PostDataEvent(id, buffer, length, messageType);
}

// Cuts the bytes into packets, hands them on one by one and returns how many bytes were used; the
// caller keeps the rest. From 100 bytes with two packets of 40 and the first 20 of a third, it
// uses 80. It also stops when a handler breaks or drops the connection and when the budget runs
// out.
size_t zqSocket::UnpackFrom(const uint8_t* data, size_t length, zqServer* server, int32_t messageType)
{
    size_t used = 0;
    while (used < length && !broken && !dropRequested)
    {
        if (!PollBudget_HasRoom())
        {
            budgetPaused = true;
            // The message type is kept with the pause, because ResumeParked has no message to take
            // it from.
            pausedMessageType = messageType;
            return used;
        }
        const uint8_t* at = data + used;
        const size_t left = length - used;
        size_t packet = 0;
        switch (Engine_ScanPacket(at, left, packet))
        {
        case PacketScan::Raw:
            packet = left;
            // A login record is read whole and alone, whatever follows it.
            if (server != nullptr && state == SOCKET_STATE_LOGIN)
            {
                // A login has a fixed size, so a shorter piece waits for the rest. Bytes behind
                // the record are scanned in the next round, when the handler has already changed
                // the state.
                packet = debuggerLink ? Debug_LoginSize() : kLoginRecordSize;
                if (left < packet)
                    return used;
            }
            break;
        case PacketScan::NeedMore:
            return used;
        case PacketScan::Invalid:
            CloseForError("packet length out of range");
            return used;
        case PacketScan::Packet:
            // The length is announced but the end has not arrived, so the packet stays unused
            // until more bytes come.
            if (packet > left)
                return used;
            break;
        }
        PollBudget_TakeEvent();
        if (server != nullptr)
            server->HandleClientData(this, at, packet, messageType);
        else
            DeliverData(static_cast<int32_t>(packet), at, messageType);
        used += packet;
    }
    return used;
}

// Keeps unfinished bytes for the next read. data must not point into pendingPacket, since erasing
// and reserving move its content. The part already used is cut off here, when new bytes come, and
// not after each scan.
void zqSocket::Park(const uint8_t* data, size_t length, const zqServer* server)
{
    if (pendingRead > 0)
    {
        pendingPacket.erase(pendingPacket.begin(), pendingPacket.begin() + static_cast<std::ptrdiff_t>(pendingRead));
        pendingRead = 0;
    }
    // The room is chosen here, never by the vector's doubling: a packet whose
    // length is announced gets exactly its room at once while the server
    // has it, anything else grows by half at most up to the limit. What is
    // held is the room taken, so the limits bound the memory.
    const size_t needed = pendingPacket.size() + length;
    if (needed > pendingPacket.capacity())
    {
        const bool joining = !pendingPacket.empty();
        // With room for 1000, 900 held and 200 more coming, needed is 1100 and growing by half
        // gives 1500, unless HeldLimit is lower. needed wins even over the limit; for a server's
        // client KeepWithinLimits then closes the connection.
        size_t room = std::max(needed, std::min(pendingPacket.capacity() * 3 / 2, HeldLimit()));
        size_t packet = 0;
        // A client that has not logged in gets no room on the strength of a length it announces.
        if (state != SOCKET_STATE_LOGIN && state != SOCKET_STATE_UPGRADE &&
            Engine_ScanPacket(joining ? pendingPacket.data() : data, joining ? pendingPacket.size() : length,
                              packet) == PacketScan::Packet &&
            packet > needed && packet <= HeldLimit() &&
            (server == nullptr || server->heldBytes + packet <= kServerHeldLimit))
            room = packet;
        pendingPacket.reserve(room);
    }
    pendingPacket.insert(pendingPacket.end(), data, data + length);
}

// Gives back the memory and not just the content, because HeldBytes counts the capacity.
void zqSocket::ClearParked()
{
    pendingPacket.clear();
    pendingPacket.shrink_to_fit();
    pendingRead = 0;
    budgetPaused = false;
}

// With nothing parked, the bytes are scanned where they lie and just the unused tail is copied.
// Otherwise the new bytes are appended first, as a packet may begin in the old ones and end in the
// new.
void zqSocket::Unpack(const uint8_t* data, size_t length, zqServer* server, int32_t messageType)
{
    if (pendingPacket.empty())
    {
        const size_t used = UnpackFrom(data, length, server, messageType);
        if (!broken && used < length)
            Park(data + used, length - used, server);
        return;
    }
    // ResumeParked passes null and 0 to have the parked bytes scanned again, and then there is
    // nothing to append.
    if (length > 0)
        Park(data, length, server);
    const size_t used =
        UnpackFrom(pendingPacket.data() + pendingRead, pendingPacket.size() - pendingRead, server, messageType);
    if (broken)
        return;
    pendingRead += used;
    // A budget pause leaves at least one byte unused, so ClearParked does not wipe a pause set by
    // this scan.
    if (pendingRead == pendingPacket.size())
        ClearParked();
}

// Goes on after a budget pause. Parked packets are worked off before the frames still in the
// reader, which came after them; the other way round the data would arrive out of order.
bool zqSocket::ResumeParked(zqServer* server)
{
    budgetPaused = false;
    if (!pendingPacket.empty())
        Unpack(nullptr, 0, server, pausedMessageType);
    if (!broken && !budgetPaused && ownerServer != nullptr && type == eSocketType_ws && frameReader != nullptr)
        return DecodeWebSocketFrames(nullptr, 0, server) && !broken;
    return !broken;
}

size_t zqSocket::HeldBytes() const
{
    return pendingPacket.capacity() + pendingHead.size() + (frameReader != nullptr ? frameReader->Held() : 0);
}

size_t zqSocket::HeldLimit() const
{
    // Before login a peer gets room for a request head and one read, far from what a full packet
    // may take.
    if (state == SOCKET_STATE_LOGIN || state == SOCKET_STATE_UPGRADE)
        return kPollReadChunk + kMaxHandshakeHead;
    // A maximal packet or message, and the read that brought its end.
    return kMaxMessageBytes + kEngineHeaderSize + kPollReadChunk;
}

void zqSocket::TakeWebSocketMessages()
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    bool text = false;
    while (PollBudget_HasRoom() && webSocketClient != nullptr && webSocketClient->Receive(bytes, length, text))
    {
        PollBudget_TakeEvent();
        std::vector<uint8_t> joined;
        // A packet may be spread over several messages, so the part kept earlier is put in front
        // of this one. The swap empties pendingPacket, and bytes then points into joined, which
        // lives until the end of this round.
        if (!pendingPacket.empty())
        {
            joined.swap(pendingPacket);
            joined.insert(joined.end(), bytes, bytes + length);
            bytes = joined.data();
            length = joined.size();
        }
        size_t packet = length;
        const PacketScan scan = length > 0 ? Engine_ScanPacket(bytes, length, packet) : PacketScan::Raw;
        // An unfinished packet is stored in pendingPacket and waits for the next message; an empty
        // message is passed over.
        if (length == 0 || (scan == PacketScan::Packet && packet > length))
        {
            if (length > 0)
                pendingPacket.assign(bytes, bytes + length);
            g_pMainConsole->Output("Got a WebSocket message, but UnpackVrS() didn't like it, dropping!\n");
            continue;
        }
        if (scan == PacketScan::Invalid)
        {
            CloseForError("packet length out of range");
            return;
        }
        // What the scan does not recognize as a packet is delivered whole, whatever length the
        // scan left behind.
        if (scan != PacketScan::Packet)
            packet = length;
        DeliverData(static_cast<int32_t>(packet), bytes, text ? kMessageText : kMessageBinary);
    }
}

// False covers an empty queue, a closed connection and an error alike, and the caller tells them
// apart by when it asked. into grows but does not shrink here, so length, not its size, says how
// many bytes are valid.
bool zqSocket::ReadStream(std::vector<uint8_t>& into, size_t& length)
{
    length = 0;
    const int available = BytesAvailable();
    if (available <= 0)
        return false;
    const size_t wanted = std::min(static_cast<size_t>(available), PollBudget_ReadSize());
    if (into.size() < wanted)
        into.resize(wanted);
    const int got = Read(into.data(), static_cast<int32_t>(wanted));
    if (got <= 0)
        return false;
    length = static_cast<size_t>(got);
    PollBudget_TakeBytes(length);
    return true;
}

// False tells the caller that the connection is over. The server calls this when poll reported the
// socket or a pause is to be resumed, so a first read that finds nothing is taken as the peer
// having closed.
bool zqSocket::ProcessIncoming(zqServer* server)
{
    if (IsTypeWebSocket() && ownerServer == nullptr)
    {
        if (webSocketClient == nullptr)
            return false;
        TakeWebSocketMessages();
        return true;
    }
    // Bytes already held are worked off before new ones are read, which keeps the stream in order.
    if (budgetPaused)
        return ResumeParked(server);
    // A server's clients read into the server's buffer: what stays is parked.
    std::vector<uint8_t>& into = server != nullptr ? server->receiveBuffer : receiveBuffer;
    size_t length = 0;
    if (!ReadStream(into, length))
        return false;
    // Read after read while the pass has budget and the kernel has bytes.
    for (;;)
    {
        if (ownerServer != nullptr && type == eSocketType_ws)
        {
            if (!DecodeWebSocketFrames(into.data(), length, server))
                return false;
        }
        else
            Unpack(into.data(), length, server, kMessageNone);
        if (broken)
            return false;
        // A later read that finds nothing is no failure: the kernel may just be empty for now, and
        // a close shows up at the first read of the next call.
        if (budgetPaused || dropRequested || !PollBudget_HasRoom() || !ReadStream(into, length))
            return true;
    }
}

void zqSocket::ReceiveDatagrams()
{
    while (PollBudget_HasRoom())
    {
        const int waiting = BytesAvailable();
        if (static_cast<size_t>(waiting) > receiveBuffer.size())
            receiveBuffer.resize(receiveBuffer.size() + kDatagramGrowth);
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t got = recvfrom(osSocket, receiveBuffer.data(), receiveBuffer.size(), MSG_DONTWAIT | ioFlags,
                                     reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (got <= 0)
            return;
        PollBudget_TakeEvent();
        PollBudget_TakeBytes(static_cast<size_t>(got));
        if (senderLength >= sizeof sender && sender.sin_family == AF_INET)
        {
            Socket_AddressText(sender.sin_addr, ipText);
            port = ntohs(sender.sin_port);
        }
        int32_t start = 0;
        if (reliableUdp)
        {
            // The result is the offset at which the payload starts; after a negative one the
            // datagram is not delivered. With 50 bytes and a start of 8, the remaining 42 are
            // delivered.
            start = Rely_Unpack(id, receiveBuffer.data(), static_cast<int32_t>(got), ipText, port);
            if (start < 0)
                continue;
        }
        DeliverData(static_cast<int32_t>(got) - start, receiveBuffer.data() + start, kMessageNone);
    }
}

void zqSocket::SendCloseFrame(int32_t code)
{
    // The code goes out high byte first, as RFC 6455 has it: 1002 becomes 0x03, 0xEA.
    const uint8_t payload[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
    sendBuffer.clear();
    WebSocket_EncodeFrame(sendBuffer, WS_OP_CLOSE, payload, sizeof payload, nullptr);
    SendAll(sendBuffer.data(), sendBuffer.size());
}

// Feeds the bytes to the frame reader and handles what it yields until it has nothing more. Null
// with length 0 takes up frames left over from a pause. Where the result is false, broken has been
// set as well.
bool zqSocket::DecodeWebSocketFrames(const uint8_t* bytes, size_t length, zqServer* server)
{
    // During the upgrade the bytes are still HTTP text, so they go to the server and not to a
    // frame reader.
    if (state == SOCKET_STATE_UPGRADE)
    {
        server->HandleClientData(this, bytes, length, kMessageNone);
        return true;
    }
    if (frameReader == nullptr)
        frameReader = std::make_unique<WebSocketReader>(true);
    frameReader->Feed(bytes, length);
    for (;;)
    {
        if (!PollBudget_HasRoom())
        {
            // Frames not yet taken stay in the reader, and ResumeParked comes back for them.
            budgetPaused = true;
            return true;
        }
        const WebSocketEvent event = frameReader->Next();
        if (event.kind == WebSocketEvent::None)
            return true;
        switch (event.kind)
        {
        case WebSocketEvent::Message:
            if (event.length == 0)
                break;
            // Messages need not match packets: Unpack joins a packet spread over several messages
            // and cuts up a message that holds several packets.
            Unpack(event.data, event.length, server, event.text ? kMessageText : kMessageBinary);
            // A requested drop alone still gives true, since ProcessStream tests that flag itself
            // before it looks at the result.
            if (broken || dropRequested)
                return !broken;
            break;
        case WebSocketEvent::Ping:
            sendBuffer.clear();
            WebSocket_EncodeFrame(sendBuffer, WS_OP_PONG, event.data, event.length, nullptr);
            if (!SendAll(sendBuffer.data(), sendBuffer.size()))
                return false;
            break;
        case WebSocketEvent::Close:
            if (event.closeCode >= 0)
                g_pMainConsole->Output("Socket(%d): Connection closed, error code %d.\n", id, event.closeCode);
            else
                g_pMainConsole->Output("Socket(%d): Connection closed, no error.\n", id);
            sendBuffer.clear();
            // The answer repeats the peer's status code, the first two payload bytes, and leaves
            // out a reason text behind it. A payload shorter than two bytes is answered with an
            // empty one.
            WebSocket_EncodeFrame(sendBuffer, WS_OP_CLOSE, event.data, event.length >= 2 ? 2 : 0, nullptr);
            SendAll(sendBuffer.data(), sendBuffer.size());
            return true;
        case WebSocketEvent::Error:
            if (std::strcmp(event.error, "unknown opcode") == 0)
                g_pMainConsole->Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n",
                                       id, event.header & 0x0F, event.header,
                                       static_cast<int>(frameReader->Buffered()));
            // The close frame has to go out before CloseForError, which closes the socket it is
            // sent on.
            SendCloseFrame(event.closeCode);
            CloseForError(event.error);
            return false;
        default:
            break;
        }
    }
    return true;
}

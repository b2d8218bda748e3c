/*
 * Drives one client connection as a state machine that moves only when its owner calls in. Advance
 * takes it from Connecting through Tls (secure URLs only) and Response to Open, and several steps
 * can fall in one pass. Received bytes go from ReadSocket to m_plain, through the frame reader and
 * into m_messages, where Receive takes them; outgoing bytes pass through Queue and wait in m_out,
 * or inside the TLS session, for Flush. Failure before Open ends in Phase::Failed, while a
 * connection the peer ends once open keeps its phase and sets m_closed.
 */
#include "net/sockets/WebSocketClient.h"

#include "base/console/Console.h"
#include "base/encoding/Base64.h"
#include "base/time/Timing.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/PollBudget.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/TlsSession.h"
#include "net/sockets/WebSocketHandshake.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Outgoing bytes the peer has not taken past this fail the connection.
constexpr size_t kMaxQueuedBytes = 2 * size_t{kMaxMessageBytes};
// A connect not answered within this has the next address tried beside it
// (an address of a family the network drops would otherwise take the whole
// connect time-out).
constexpr int64_t kFallbackDelayUs = 300 * 1000;

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
// until the whole range is filled.
void RandomBytes(uint8_t* out, size_t length)
{
    while (length > 0)
    {
        const ssize_t got = getrandom(out, length, 0);
        if (got <= 0)
            continue;
        out += got;
        length -= static_cast<size_t>(got);
    }
}

// The 16 random bytes become 24 Base64 characters, which fit the 32-byte buffer with their
// terminator. The constructor keeps the key because the request sends it and the check of the
// response needs the same one.
std::string NewKey()
{
    uint8_t nonce[16];
    RandomBytes(nonce, sizeof nonce);
    char text[32];
    Base64_Encode(nonce, sizeof nonce, text, sizeof text);
    return text;
}
} // namespace

// The first connect starts here already. A failure is not thrown but leaves Phase::Failed, which
// the next PollConnection reports as 2.
SocketWebSocketClient::SocketWebSocketClient(int32_t socketId, const WebSocketUrl& url, const char* protocol)
    : m_socketId(socketId)
    , m_url(url)
    , m_protocol(protocol != nullptr ? protocol : "")
    , m_key(NewKey())
{
    m_addresses = Socket_ResolveStream(m_url.host.c_str(), m_url.port);
    if (m_addresses.empty()) {
        Fail("the host cannot be resolved");
        return;
    }
    if (!StartAttempt())
        Fail(m_attemptError.c_str());
}

// Closes the descriptors without sending a close frame, and drops whatever is still queued.
SocketWebSocketClient::~SocketWebSocketClient()
{
    CloseAttempts();
    if (m_fd >= 0)
        close(m_fd);
}

bool SocketWebSocketClient::StartAttempt()
{
    while (m_nextAddress < m_addresses.size()) {
        // The index moves on before the attempt, so each address is tried at most once, whatever
        // its outcome.
        const sockaddr_storage& address = m_addresses[m_nextAddress++];
        const socklen_t length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A family the system does not support fails here, and the next address gets its turn.
        // Only the last error text is kept.
        if (fd < 0) {
            m_attemptError = std::strerror(errno);
            continue;
        }
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // EINPROGRESS is the usual answer of a non-blocking connect; its real outcome is read
        // later in TakeConnectedAttempt.
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
            m_attemptError = std::strerror(errno);
            close(fd);
            continue;
        }
        m_attempts.push_back(fd);
        // The delay counts from the newest attempt: with three silent addresses the second starts
        // after about 300 ms and the third about 300 ms after that, as far as the owner polls
        // often enough.
        m_attemptStart = Timing_GetTime();
        return true;
    }
    return false;
}

bool SocketWebSocketClient::TakeConnectedAttempt()
{
    for (size_t i = 0; i < m_attempts.size();) {
        const int fd = m_attempts[i];
        if (Socket_Wait(fd, POLLOUT, 0) == 0) {
            ++i;
            continue;
        }
        // A socket turns writable when its connect fails as well as when it succeeds; only
        // SO_ERROR tells the two apart.
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        // Taken off the list before CloseAttempts runs, which would otherwise close the winning
        // descriptor too. The index stays, as the next attempt has moved into this place.
        m_attempts.erase(m_attempts.begin() + static_cast<std::ptrdiff_t>(i));
        if (error == 0) {
            m_fd = fd;
            CloseAttempts();
            return true;
        }
        m_attemptError = std::strerror(error);
        close(fd);
    }
    return false;
}

void SocketWebSocketClient::CloseAttempts()
{
    for (const int fd : m_attempts)
        close(fd);
    m_attempts.clear();
}

// Final: Advance does nothing in this phase, and the check keeps a second failure from being
// logged. m_tls is left alone because reason may point into its error text.
void SocketWebSocketClient::Fail(const char* reason)
{
    if (m_phase == Phase::Failed)
        return;
    g_pMainConsole->Output("Socket(%d): %s\n", m_socketId, reason);
    g_pMainConsole->Output("Socket(%d): WebSocket connection failed\n", m_socketId);
    m_phase = Phase::Failed;
    CloseAttempts();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

// Leaves the phase and the descriptor as they are, so messages already in m_messages can still be
// received. The flag makes the log line appear once.
void SocketWebSocketClient::PeerClosed()
{
    if (m_closed)
        return;
    g_pMainConsole->Output("Socket(%d) - Lost connection to %s\n", m_socketId, m_url.host.c_str());
    m_closed = true;
}

bool SocketWebSocketClient::Flush()
{
    // Records that OpenSSL produced on its own, such as handshake answers, are collected here too,
    // so a pass that only read must still end in a flush.
    if (m_tls != nullptr)
        m_tls->TakeCiphertext(m_out);
    size_t sent = 0;
    while (sent < m_out.size())
    {
        // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = send(m_fd, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        m_out.clear();
        return false;
    }
    m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(sent));
    // What the kernel refused stays at the front of m_out and goes first next time. A peer that
    // stops reading lets the rest grow, and passing the limit counts as an error.
    return m_out.size() <= kMaxQueuedBytes;
}

bool SocketWebSocketClient::ReadSocket()
{
    uint8_t chunk[16 * 1024];
    bool peerGone = false;
    // A read's worth per call: a peer that streams cannot keep the frame
    // here; the rest waits in the kernel.
    for (size_t taken = 0; taken < kPollReadChunk; taken += sizeof chunk)
    {
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0)
        {
            if (m_tls != nullptr)
                m_tls->PutCiphertext(chunk, static_cast<size_t>(n));
            else
                m_plain.insert(m_plain.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Zero bytes is the peer's orderly end and any other error ends the connection as well.
        // What came before it is still decrypted below.
        peerGone = true;
        break;
    }
    bool closed = false;
    if (m_tls != nullptr && !m_tls->Decrypt(m_plain, closed))
        return false;
    if (peerGone || closed)
    {
        // An end during the handshake is a failure, as no connection was ever established.
        if (m_phase != Phase::Open)
            return false;
        PeerClosed();
    }
    return true;
}

void SocketWebSocketClient::Queue(const uint8_t* bytes, size_t length)
{
    if (m_tls != nullptr)
        m_tls->Encrypt(bytes, length);
    else
        m_out.insert(m_out.end(), bytes, bytes + length);
}

void SocketWebSocketClient::SendFrame(uint8_t opcode, const uint8_t* payload, size_t length)
{
    uint8_t mask[4];
    // RFC 6455 asks for a fresh, unpredictable mask for every frame a client sends.
    RandomBytes(mask, sizeof mask);
    std::vector<uint8_t> frame;
    // 14 is the largest header: 2 bytes, 8 of extended length and 4 of mask.
    frame.reserve(length + 14);
    WebSocket_EncodeFrame(frame, opcode, payload, length, mask);
    Queue(frame.data(), frame.size());
}

void SocketWebSocketClient::TakeFrames()
{
    if (!m_plain.empty())
    {
        m_reader.Feed(m_plain.data(), m_plain.size());
        m_plain.clear();
    }
    // An event's data points into the reader and lasts only until the next call of Next, so
    // messages are copied and replies are encoded before the loop goes on.
    for (WebSocketEvent event = m_reader.Next(); event.kind != WebSocketEvent::None; event = m_reader.Next())
    {
        switch (event.kind)
        {
        case WebSocketEvent::Message:
            if (!m_closed)
                m_messages.push_back(Message{std::vector<uint8_t>(event.data, event.data + event.length), event.text});
            break;
        case WebSocketEvent::Ping:
            if (!m_closed)
                SendFrame(WS_OP_PONG, event.data, event.length);
            break;
        case WebSocketEvent::Close:
            // The reply repeats the peer's status code, its first two bytes, and leaves out the
            // reason text. A close without a code is answered with an empty one.
            if (!m_closed)
                SendFrame(WS_OP_CLOSE, event.data, event.length >= 2 ? 2 : 0);
            PeerClosed();
            break;
        case WebSocketEvent::Error:
            g_pMainConsole->Output("Socket(%d): WebSocket error (%s)\n", m_socketId, event.error);
            if (!m_closed)
            {
                // The code goes high byte first: 1002 is 0x03EA and is sent as 03 EA.
                const uint8_t code[2] = {static_cast<uint8_t>(event.closeCode >> 8),
                                         static_cast<uint8_t>(event.closeCode)};
                SendFrame(WS_OP_CLOSE, code, sizeof code);
                Flush();
            }
            PeerClosed();
            return;
        default:
            break;
        }
    }
}

void SocketWebSocketClient::Advance()
{
    if (m_phase == Phase::Failed)
        return;
    if (m_phase == Phase::Connecting)
    {
        if (!TakeConnectedAttempt()) {
            const bool slow = Timing_GetTime() - m_attemptStart >= kFallbackDelayUs;
            // StartAttempt runs only when nothing is under way or the newest connect is slow.
            // Having no address left is not yet a failure while an older attempt may still answer.
            if ((m_attempts.empty() || slow) && !StartAttempt() && m_attempts.empty())
                Fail(m_attemptError.c_str());
            return;
        }
        if (m_url.secure)
        {
            m_tls = std::make_unique<TlsSession>();
            if (!m_tls->Start(m_url.host))
            {
                Fail(m_tls->Error().c_str());
                return;
            }
            m_phase = Phase::Tls;
        }
        else
        {
            const std::string request = WebSocket_BuildRequest(m_url.host, m_url.port, false, m_url.path, m_key,
                                                               m_protocol.c_str());
            Queue(reinterpret_cast<const uint8_t*>(request.data()), request.size());
            m_phase = Phase::Response;
        }
    }
    // Runs in every phase after the connect. Under TLS, Decrypt can already carry the handshake
    // forward here, before Handshake is asked for its state.
    if (!ReadSocket())
    {
        Fail(m_tls != nullptr && !m_tls->Error().empty() ? m_tls->Error().c_str() : "the server closed the connection");
        return;
    }
    if (m_phase == Phase::Tls)
    {
        const TlsSession::Result result = m_tls->Handshake();
        if (result == TlsSession::Result::Failed)
        {
            Fail(m_tls->Error().c_str());
            return;
        }
        if (result == TlsSession::Result::Done)
        {
            const std::string request = WebSocket_BuildRequest(m_url.host, m_url.port, true, m_url.path, m_key,
                                                               m_protocol.c_str());
            Queue(reinterpret_cast<const uint8_t*>(request.data()), request.size());
            m_phase = Phase::Response;
            // Data may have come behind the handshake.
            bool closed = false;
            m_tls->Decrypt(m_plain, closed);
        }
    }
    if (m_phase == Phase::Response)
    {
        // Zero means that the head is not complete, so the bytes stay in m_plain and are looked at
        // again with the next ones. The length check bounds what a server can make this side keep.
        const size_t head = WebSocket_HeadLength(reinterpret_cast<const char*>(m_plain.data()), m_plain.size());
        if (head == 0 && m_plain.size() > kMaxHandshakeHead)
        {
            Fail("the server's answer is too long");
            return;
        }
        if (head > 0)
        {
            const char* reason = WebSocket_CheckResponse(reinterpret_cast<const char*>(m_plain.data()), head, m_key);
            if (reason != nullptr)
            {
                Fail(reason);
                return;
            }
            // Only the head goes: a server may send its first frames right behind it, and
            // TakeFrames below reads them in this same pass.
            m_plain.erase(m_plain.begin(), m_plain.begin() + static_cast<std::ptrdiff_t>(head));
            m_phase = Phase::Open;
            g_pMainConsole->Output("Socket(%d): WebSocket connection established\n", m_socketId);
        }
    }
    if (m_phase == Phase::Open)
        TakeFrames();
    // Last, so that everything queued above, from the TLS hello to a pong, leaves in the pass that
    // made it.
    if (m_fd >= 0 && !Flush())
    {
        if (m_phase == Phase::Open)
            PeerClosed();
        else
            Fail("the connection broke");
    }
}

short SocketWebSocketClient::WantedEvents() const
{
    // POLLOUT is asked for only with bytes waiting; an idle socket is nearly always writable and
    // would end the sleep at once.
    return static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT));
}

// An open connection stays 1 after the peer has closed it; IsClosed tells that apart.
int SocketWebSocketClient::PollConnection()
{
    Advance();
    switch (m_phase)
    {
    case Phase::Open:
        return 1;
    case Phase::Failed:
        return 2;
    default:
        return 0;
    }
}

int SocketWebSocketClient::WaitForConnection(int32_t milliseconds)
{
    const int64_t end = Timing_GetTime() + int64_t{milliseconds} * 1000;
    for (;;)
    {
        const int state = PollConnection();
        if (state != 0)
            return state;
        int32_t wait = 50;
        if (milliseconds >= 0)
        {
            const int64_t left = end - Timing_GetTime();
            if (left <= 0)
                return 0;
            // Rounded up so that a remainder under a millisecond does not become a zero wait and a
            // busy loop: 12300 us gives 13 ms. The cap of 50 ms lets Advance start the next
            // address on time.
            wait = static_cast<int32_t>(std::min<int64_t>((left + 999) / 1000, 50));
        }
        Wait(wait);
    }
}

void SocketWebSocketClient::Wait(int32_t milliseconds)
{
    if (m_fd >= 0) {
        Socket_Wait(m_fd, WantedEvents(), milliseconds);
        return;
    }
    // With neither a socket nor an attempt there is nothing to sleep on, so the call returns at
    // once.
    if (m_attempts.empty())
        return;
    std::vector<pollfd> entries;
    for (const int fd : m_attempts)
        entries.push_back(pollfd{fd, POLLOUT, 0});
    poll(entries.data(), entries.size(), milliseconds < 0 ? 0 : milliseconds);
}

bool SocketWebSocketClient::Send(const uint8_t* bytes, size_t length, bool text)
{
    // Reads first, so that a close which has already arrived is noticed before the message is
    // encoded.
    if (m_phase == Phase::Open)
        Advance();
    if (m_closed)
    {
        g_pMainConsole->Output("Attempted to send packet on closed WebSocket\n");
        return false;
    }
    if (m_phase != Phase::Open)
        return false;
    SendFrame(text ? WS_OP_TEXT : WS_OP_BINARY, bytes, length);
    if (!Flush())
    {
        PeerClosed();
        return false;
    }
    // True says that the message is queued in order, not that the kernel or the peer has taken all
    // of it.
    return true;
}

bool SocketWebSocketClient::Receive(const uint8_t*& bytes, size_t& length, bool& text)
{
    if (m_phase == Phase::Open && !m_closed)
        Advance();
    if (m_messages.empty())
        return false;
    // Moved into m_current, which keeps the returned pointer good after the queue has dropped the
    // entry. An empty message also returns true with length 0, so callers go by the result.
    m_current = std::move(m_messages.front());
    m_messages.pop_front();
    bytes = m_current.bytes.data();
    length = m_current.bytes.size();
    text = m_current.text;
    return true;
}

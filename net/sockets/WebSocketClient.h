// The client side of WebSocket connections (RFC 6455) for sockets of types
// 6 (ws) and 7 (wss): non-blocking TCP connects to the host's addresses of
// both families (the next one starts when one fails or is slow to answer,
// the first to connect is kept), TLS for secure URLs, the
// opening handshake with its accept value checked, then masked frames out
// and whole messages in. All progress happens on the calling thread, in
// the calls of the owning socket's poll.
#pragma once

#include "net/sockets/WebSocketFrame.h"
#include "net/sockets/WebSocketUrl.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

class TlsSession;

class WebSocketClient
{
public:
    virtual ~WebSocketClient() = default;
    // 0 still connecting, 1 connected, 2 failed.
    virtual int PollConnection() = 0;
    // Waits until the connection is decided or the time has passed (a
    // negative time waits without limit); the results of PollConnection.
    virtual int WaitForConnection(int32_t milliseconds) = 0;
    // True when the message is on its way (in order behind earlier ones).
    virtual bool Send(const uint8_t* bytes, size_t length, bool text) = 0;
    // True with a whole message; the bytes stay valid until the next call.
    virtual bool Receive(const uint8_t*& bytes, size_t& length, bool& text) = 0;
    // The server closed the connection.
    virtual bool IsClosed() = 0;
    // Sleeps in poll(2) until the connection has something to do, at most
    // the time given.
    virtual void Wait(int32_t milliseconds) = 0;
};

class SocketWebSocketClient final : public WebSocketClient
{
public:
    SocketWebSocketClient(int32_t socketId, const WebSocketUrl& url, const char* protocol);
    ~SocketWebSocketClient() override;

    int PollConnection() override;
    int WaitForConnection(int32_t milliseconds) override;
    bool Send(const uint8_t* bytes, size_t length, bool text) override;
    bool Receive(const uint8_t*& bytes, size_t& length, bool& text) override;
    bool IsClosed() override { return m_closed; }
    void Wait(int32_t milliseconds) override;

private:
    enum class Phase
    {
        Connecting,
        Tls,
        Response,
        Open,
        Failed,
    };

    struct Message
    {
        std::vector<uint8_t> bytes;
        bool text = false;
    };

    void Advance();
    // Starts a connect to the next address that takes one; false when none
    // is left.
    bool StartAttempt();
    // Keeps the first attempt that connected in m_fd; false while none has.
    bool TakeConnectedAttempt();
    void CloseAttempts();
    void Fail(const char* reason);
    void PeerClosed();
    // Sends what is queued as far as the kernel takes it; false on error.
    bool Flush();
    // Reads what has arrived into m_plain; false on error.
    bool ReadSocket();
    void Queue(const uint8_t* bytes, size_t length);
    void SendFrame(uint8_t opcode, const uint8_t* payload, size_t length);
    void TakeFrames();
    short WantedEvents() const;

    int32_t m_socketId;
    WebSocketUrl m_url;
    std::string m_protocol;
    std::string m_key;
    int m_fd = -1;
    std::vector<sockaddr_storage> m_addresses;
    size_t m_nextAddress = 0;
    std::vector<int> m_attempts; // connects under way, oldest first
    int64_t m_attemptStart = 0;
    std::string m_attemptError;
    Phase m_phase = Phase::Connecting;
    bool m_closed = false;
    std::unique_ptr<TlsSession> m_tls;
    std::vector<uint8_t> m_out;   // bytes for the socket (ciphertext under TLS)
    std::vector<uint8_t> m_plain; // received plaintext not yet taken
    WebSocketReader m_reader{false};
    std::deque<Message> m_messages;
    Message m_current;
};

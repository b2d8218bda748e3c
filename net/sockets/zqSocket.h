// One script socket connection: a POSIX IPv4 socket (TCP or UDP) or a
// WebSocket client connection. It connects synchronously or in the
// background, runs the engine handshake (EngineProtocol.h), frames engine
// packets, unpacks incoming streams into packets and hands received data to
// game code as networking data events. It also holds what a server keeps
// per accepted client, including the server's side of WebSocket framing.
// OS sockets stay non-blocking: sends that the kernel takes only in part are
// completed by waiting in poll(2) up to the send time-out, or the
// connection is closed.
#pragma once

#include "net/sockets/WebSocketFrame.h"

#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <vector>

class zqServer;
class WebSocketClient;
struct WebSocketUrl;

enum SocketType : int32_t
{
    eSocketType_tcp = 0,
    eSocketType_udp = 1,
    eSocketType_bluetooth = 2,
    eSocketType_stream = 3,
    eSocketType_chunked = 4,
    eSocketType_chunked2 = 5,
    eSocketType_ws = 6,
    eSocketType_wss = 7,
};

enum SocketState : int32_t
{
    SOCKET_STATE_NONE = 0,
    SOCKET_STATE_LOGIN = 1,     // a server awaits the client's login record
    SOCKET_STATE_CONNECTED = 2,
    SOCKET_STATE_CLOSED = 3,
    SOCKET_STATE_UPGRADE = 4,   // a server awaits the WebSocket upgrade request
};

// Data event message types.
constexpr int32_t kMessageNone = 0;
constexpr int32_t kMessageBinary = 1;
constexpr int32_t kMessageText = 2;

constexpr int32_t kScriptReceiveBuffer = 64 * 1024;
constexpr int32_t kAcceptedReceiveBuffer = 4096;

class zqSocket
{
public:
    explicit zqSocket(int32_t type);
    // Wraps an accepted OS socket; smallBuffer gives it a 4096-byte receive buffer.
    zqSocket(int osSocket, int32_t type, bool smallBuffer);
    ~zqSocket();
    zqSocket(const zqSocket&) = delete;
    zqSocket& operator=(const zqSocket&) = delete;

    void AllocReceiveBuffer(int32_t size);
    bool IsTypeWebSocket() const { return type == eSocketType_ws || type == eSocketType_wss; }

    // A UDP socket for type 1, TCP for the others; 0 or -1.
    int CreateOSSocket();
    // Creates and configures the OS socket of a server or a link.
    int Init();
    int Bind(int32_t port);
    int Listen(int backlog);
    // A pending connection into peerAddress, or -1.
    int Accept();
    // Plain TCP connect (synchronous unless g_network_async_connect).
    int Connect(const char* host, int32_t port);
    // Background progress of connects and handshakes.
    void UpdateConnection();
    // One step of the client side of the handshake: 0 failed, 1 in progress, 2 done.
    int ProcessVrSHandshake();
    // 0 failed, 1 not there yet, 2 read.
    int ReadExact(uint8_t* out, int32_t n);
    // Reads and unpacks a stream or WebSocket connection; false when nothing
    // was read or the connection is gone.
    bool ProcessIncoming(zqServer* server);
    void ReceiveDatagrams();
    // Hands one packet or chunk to game code (an engine header is dropped).
    void DeliverData(int32_t size, const uint8_t* bytes, int32_t messageType);

    int SendPacket(const uint8_t* bytes, int32_t size);
    int SendDatagram(const char* host, int32_t port, const uint8_t* bytes, int32_t size, bool framed);
    // 0 sent, -1 host not resolved, -2 socket error, -3 short send.
    int SendTo(const char* host, int32_t port, const uint8_t* bytes, int32_t size);
    int Broadcast(int32_t port, const uint8_t* bytes, int32_t size);
    // size on success, -1 otherwise.
    int SendWebSocket(const uint8_t* bytes, int32_t size, bool framed, bool text);
    // All of the bytes, or false with the connection closed.
    bool SendAll(const uint8_t* bytes, size_t size);
    // One send / receive of the OS socket.
    int Write(const uint8_t* bytes, int32_t size);
    int Read(uint8_t* bytes, int32_t size);
    int BytesAvailable();
    // 1 connected, -1 failed, 0 not yet.
    int PollConnected();
    int GetPeerAddress();
    int SetTimeouts(int32_t readMs, int32_t writeMs);
    int SetAvoidTimeWait();
    void StartWebSocketClient();
    void Close();
    // Closes a connection whose peer broke the protocol.
    void CloseForError(const char* reason);

    // Server side of a WebSocket connection: the messages in new bytes;
    // false when the connection broke the protocol and was closed.
    bool DecodeWebSocketFrames(const uint8_t* bytes, size_t length, zqServer* server);
    // Drops what is held for packets not yet handed on.
    void ClearParked();
    // Bytes held for packets and messages not yet handed on (the room taken
    // for an unfinished packet counts whole).
    size_t HeldBytes() const;
    // The most it may hold: a maximal packet once connected, a read's worth
    // before the login.
    size_t HeldLimit() const;

    int osSocket = -1;
    int broadcastSocket = -1;
    int32_t type;
    int32_t ioFlags = 0;
    sockaddr_in peerAddress{};
    int32_t state = SOCKET_STATE_NONE;
    uint8_t debuggerLink = 0;
    uint8_t connectPending = 0;
    uint8_t webSocketConnectPending = 0;
    uint8_t framed = 0;
    uint8_t handshakeWanted = 0;
    uint8_t handshakePending = 0;
    uint8_t reliableUdp = 0;
    // A server's client that failed its login or upgrade: the server frees
    // it, without an event, once its data has been handled.
    bool dropRequested = false;
    // The connection was closed because its peer broke the protocol.
    bool broken = false;
    int32_t handshakeStep = 0;
    int64_t handshakeStepStart = 0;
    int64_t connectStart = 0;
    int64_t acceptedAt = 0; // when a server took the connection
    // The pass's budget ran out with packets of this connection read but
    // not yet handed on; the next pass hands them on before reading more.
    bool budgetPaused = false;
    int32_t pausedMessageType = kMessageNone;
    size_t accountedBytes = 0; // HeldBytes() as the server last counted it
    std::vector<uint8_t> receiveBuffer;
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> deliveryBuffer;
    std::vector<uint8_t> pendingPacket; // its first pendingRead bytes are handed on
    size_t pendingRead = 0;
    std::vector<uint8_t> pendingHead; // an upgrade request's head so far (server side)
    std::unique_ptr<WebSocketReader> frameReader; // server side
    int32_t id = -1;
    char ipText[64] = {};
    int32_t port = 0;
    int32_t otherPort = 0;
    int32_t receiveTimeoutMs = 120;
    int32_t sendTimeoutMs = 120;
    std::string webSocketProtocol;
    std::unique_ptr<WebSocketUrl> webSocketUrl;
    std::unique_ptr<WebSocketClient> webSocketClient;
    zqServer* ownerServer = nullptr;

private:
    void Unpack(const uint8_t* data, size_t length, zqServer* server, int32_t messageType);
    // Hands on the whole packets at the start of the bytes, as far as the
    // pass's budget goes; the bytes used.
    size_t UnpackFrom(const uint8_t* data, size_t length, zqServer* server, int32_t messageType);
    // Keeps bytes that are not yet a whole packet (or wait for the budget).
    void Park(const uint8_t* data, size_t length, const zqServer* server);
    // Hands on what the budget held back; false when the connection is gone.
    bool ResumeParked(zqServer* server);
    bool ReadStream(std::vector<uint8_t>& into, size_t& length);
    void TakeWebSocketMessages();
    void FailConnect();
    // 1 while the handshake step may still wait, else 0 after its time-out line.
    int WaitForStep(int step) const;
    void DeleteWebSocketClient();
    // The server's close frame with the code, before it drops the connection.
    void SendCloseFrame(int32_t code);
};

// The connect of the connect builtins: WebSocket URLs for types 6 and 7,
// the engine handshake when framed; 0 or a negative failure.
int ConnectWrap(zqSocket* socket, const char* host, int32_t port, bool framed);

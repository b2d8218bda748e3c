// A listening server: a TCP, UDP or WebSocket socket bound to a port that
// takes up to a maximum number of clients, greets each with the engine
// handshake (unless raw), keeps the accepted connections in its client
// table and reads them every poll. WebSocket servers first answer the
// client's HTTP upgrade request (RFC 6455), then speak WebSocket framing.
// Readiness is tested with poll(2), so any number of clients fits.
#pragma once

#include "net/sockets/EngineProtocol.h"
#include "net/sockets/PollBudget.h"

#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <vector>

class zqSocket;

// Sent to a client that the server cannot take, without a terminating zero.
constexpr char kRefusalNotice[] = "Vr:BYE";

// A client that has not logged in (or upgraded) by then is dropped, so that
// idle connections cannot hold a server's places.
constexpr int64_t kLoginTimeoutMs = 3000;
// When the server is full, a client that has waited this long without
// logging in makes room for a new connection.
constexpr int64_t kIdleMakesRoomMs = 1000;
// All that a server's clients may hold of unfinished packets together: two
// maximal packets at once.
constexpr size_t kServerHeldLimit = 2 * (kMaxMessageBytes + kEngineHeaderSize + kPollReadChunk);

class zqServer
{
public:
    explicit zqServer(bool raw);
    ~zqServer();
    zqServer(const zqServer&) = delete;
    zqServer& operator=(const zqServer&) = delete;

    // 0, or a negative failure (the listener is gone then).
    int Start(int32_t type, int32_t port, int32_t maxClients, bool debuggerLink);
    void SetId(int32_t id);
    // One service pass: accepts, reads clients, notices those that left.
    void Process();
    // What a client's packet or chunk means in its state.
    void HandleClientData(zqSocket* client, const uint8_t* bytes, size_t length, int32_t messageType);
    // True when the client was in the table (it is taken out and uncounted).
    bool RemoveClient(zqSocket* client);
    void HandleWebSocketUpgrade(zqSocket* client, const uint8_t* bytes, size_t length);
    // The debugger's login: the engine login record followed by the run's token.
    void HandleDebuggerLogin(zqSocket* client, const uint8_t* bytes, size_t length);

    zqSocket* listener = nullptr;
    std::vector<zqSocket*> clients; // the listener first
    std::vector<zqSocket*> selectCopy;
    std::vector<pollfd> readiness;
    std::vector<uint8_t> receiveBuffer;
    int32_t id = -1;
    uint8_t raw;
    int32_t type = 0;
    int32_t maxClients;
    int32_t clientCount = 0;
    size_t heldBytes = 0; // the clients' unfinished packets, as last counted
    size_t nextClient = 0; // where the next pass starts

private:
    void ProcessStream();
    void ProcessDatagrams();
    void AcceptClient();
    void Refuse(zqSocket* client);
    void Disconnect(zqSocket* client);
    void Drop(zqSocket* client);
    // Drops the clients whose login is overdue.
    void DropLateLogins();
    // The client that has waited longest without logging in, or null.
    zqSocket* OldestPendingClient() const;
    // Counts what the client holds; false, with the connection closed, when
    // it or the server is over its limit.
    bool KeepWithinLimits(zqSocket* client);
    // Engine handshake records go as WebSocket messages on type-6 servers.
    bool SendRecord(zqSocket* client, const uint8_t* bytes, size_t length);
    bool IsClient(const zqSocket* client) const;
};

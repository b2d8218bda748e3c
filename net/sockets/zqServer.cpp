/*
 * Accepts connections on a listening socket, takes clients through their opening steps and hands
 * later data to the game as events or to the debugger. Process makes one pass under the socket
 * mutex and a poll budget: stream clients are read through zqSocket::ProcessIncoming, which calls
 * back into HandleClientData, where the client's state decides what the bytes mean. A handler that
 * wants a client gone sets dropRequested, and ProcessStream removes it once the read has returned.
 * The clients table, clientCount and heldBytes have to change together, which RemoveClient sees to
 * when a client leaves.
 */
#include "net/sockets/zqServer.h"

#include "base/console/Console.h"
#include "base/threads/Mutex.h"
#include "base/time/Timing.h"
#include "net/debugger/DebugServer.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Network_Events.h"
#include "net/sockets/PollBudget.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/WebSocketHandshake.h"
#include "net/sockets/zqSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>

namespace
{
constexpr int32_t kServerReceiveBuffer = 64 * 1024;
constexpr int32_t kDatagramGrowth = 32 * 1024;
constexpr int kBacklog = 5;

bool IsStreamType(int32_t type)
{
    return type == eSocketType_tcp || type == eSocketType_stream || type == eSocketType_ws ||
           type == eSocketType_wss;
}

void LogRequestData(const std::vector<uint8_t>& bytes)
{
    std::string line = "Request data:";
    char text[8];
    for (uint8_t byte : bytes)
    {
        std::snprintf(text, sizeof text, byte > 31 ? " %c" : " %02x", byte);
        line += text;
    }
    g_pMainConsole->Output("%s\n", line.c_str());
}
} // namespace

zqServer::zqServer(bool isRaw) : raw(isRaw ? 1 : 0), maxClients(kMaxServerClients)
{
    receiveBuffer.resize(kServerReceiveBuffer);
}

zqServer::~zqServer()
{
    delete listener;
}

int zqServer::Start(int32_t serverType, int32_t serverPort, int32_t clientLimit, bool debuggerLink)
{
    maxClients = clientLimit;
    type = serverType;
    if (serverType == eSocketType_bluetooth || serverType >= 8 || serverType < 0)
        return -1;
    delete listener;
    listener = new zqSocket(serverType);
    listener->debuggerLink = debuggerLink ? 1 : 0;
    // Init can fail on a late option and still leave an open socket. That is tolerated here; the
    // start fails when there is no socket at all.
    if (listener->Init() != 0 && listener->osSocket < 0)
    {
        g_pMainConsole->Output("Error: Can't open main server socket\n");
        delete listener;
        listener = nullptr;
        return -1;
    }
    int result = listener->Bind(serverPort);
    if (result != 0)
    {
        g_pMainConsole->Output("cannot bind port ");
        delete listener;
        listener = nullptr;
        return result;
    }
    if (IsStreamType(serverType))
    {
        result = listener->Listen(kBacklog);
        if (result != 0)
        {
            g_pMainConsole->Output("cannot listen on selected port");
            delete listener;
            listener = nullptr;
            return result;
        }
    }
    clients.clear();
    clients.reserve(kMaxSockets);
    // The listener takes the first place in the table, so ProcessStream polls it along with the
    // clients. It is not counted in clientCount.
    clients.push_back(listener);
    return 0;
}

void zqServer::SetId(int32_t serverId)
{
    id = serverId;
    // Datagrams are delivered through the listener itself, whose id goes into the data event, so
    // it must carry the server's id.
    if (listener != nullptr)
        listener->id = serverId;
}

// Takes the client out of the table and gives back its share of heldBytes, but leaves the freeing
// to Drop and Disconnect. The listener is refused, as it sits in the table without being a client.
bool zqServer::RemoveClient(zqSocket* client)
{
    auto found = std::find(clients.begin(), clients.end(), client);
    if (found == clients.end() || client == listener)
        return false;
    clients.erase(found);
    --clientCount;
    // std::min keeps the unsigned total from wrapping below zero if the two counts should
    // disagree.
    heldBytes -= std::min(heldBytes, client->accountedBytes);
    client->accountedBytes = 0;
    return true;
}

bool zqServer::IsClient(const zqSocket* client) const
{
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

void zqServer::Process()
{
    if (listener == nullptr)
        return;
    ScopedLock lock(SocketMutex());
    PollBudgetScope budget;
    if (IsStreamType(type))
        ProcessStream();
    else
        ProcessDatagrams();
}

void zqServer::ProcessStream()
{
    // The pass walks a copy, because accepting and dropping change clients while the loop runs.
    // readiness[i] belongs to selectCopy[i], so both must keep the same order and size.
    selectCopy = clients;
    readiness.resize(selectCopy.size());
    for (size_t i = 0; i < selectCopy.size(); ++i)
        readiness[i] = pollfd{selectCopy[i]->osSocket, POLLIN, 0};
    if (poll(readiness.data(), readiness.size(), 0) < 0)
    {
        Socket_LogLastError();
        return;
    }
    // An accept may drop an idle client to make room: entries after it are
    // checked against the live table before they are touched.
    bool accepted = false;
    // The pass starts where the last one ran out of budget, so that no
    // client is always served last.
    const size_t count = selectCopy.size();
    const size_t first = nextClient < count ? nextClient : 0;
    for (size_t k = 0; k < count; ++k)
    {
        // With 4 entries and first = 2 the order is 2, 3, 0, 1.
        const size_t i = (first + k) % count;
        zqSocket* client = selectCopy[i];
        if (accepted && !IsClient(client))
            continue;
        // A client paused for lack of budget holds bytes already taken from the kernel, about
        // which poll reports nothing, so it gets its turn without an event.
        if ((readiness[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !client->budgetPaused)
            continue;
        if (client == listener)
        {
            AcceptClient();
            accepted = true;
            continue;
        }
        if (!PollBudget_HasRoom())
        {
            // The client at which the budget ran out comes first in the next pass. Its unread
            // bytes stay in the kernel, and poll reports them again.
            nextClient = i;
            break;
        }
        if (!IsClient(client))
            continue;
        const bool read = client->ProcessIncoming(this);
        // dropRequested is looked at first: a refused login goes through Drop, which posts no
        // connect event, while a lost connection goes through Disconnect, which may post one.
        if (client->dropRequested)
            Drop(client);
        else if (!read || !KeepWithinLimits(client))
            Disconnect(client);
    }
    DropLateLogins();
}

bool zqServer::KeepWithinLimits(zqSocket* client)
{
    const size_t held = client->HeldBytes();
    // Replaces the client's last counted share with the present one: with a total of 100, a share
    // of 30 and 50 held now, the total becomes 120.
    heldBytes = heldBytes - std::min(heldBytes, client->accountedBytes) + held;
    client->accountedBytes = held;
    if (held <= client->HeldLimit() && heldBytes <= kServerHeldLimit)
        return true;
    // CloseForError closes the OS socket and frees what was parked, but the object stays in the
    // table until the caller disconnects it. accountedBytes is still set then, so RemoveClient can
    // take it off the total.
    client->CloseForError(held > client->HeldLimit() ? "unfinished packets past the connection's limit"
                                                     : "unfinished packets past the server's limit");
    return false;
}

zqSocket* zqServer::OldestPendingClient() const
{
    zqSocket* oldest = nullptr;
    for (zqSocket* client : clients)
        if (client != listener && (client->state == SOCKET_STATE_LOGIN || client->state == SOCKET_STATE_UPGRADE) &&
            (oldest == nullptr || client->acceptedAt < oldest->acceptedAt))
            oldest = client;
    return oldest;
}

void zqServer::DropLateLogins()
{
    const int64_t now = Timing_GetTime();
    // Each round drops the client that has waited longest and looks again; Drop takes it out of
    // the table, so the loop gets on. It ends at the first one still in time, as the others came
    // no earlier. Times are in microseconds: 3000 ms are 3,000,000.
    for (zqSocket* client = OldestPendingClient();
         client != nullptr && now - client->acceptedAt > kLoginTimeoutMs * 1000; client = OldestPendingClient())
    {
        g_pMainConsole->Output("Client(%d) did not log in within %d ms: closing it\n", client->id,
                               static_cast<int>(kLoginTimeoutMs));
        Drop(client);
    }
}

void zqServer::ProcessDatagrams()
{
    if (Socket_Wait(listener->osSocket, POLLIN, 0) == 0)
        return;
    while (PollBudget_HasRoom())
    {
        const int waiting = listener->BytesAvailable();
        if (static_cast<size_t>(waiting) > receiveBuffer.size())
            receiveBuffer.resize(receiveBuffer.size() + kDatagramGrowth);
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t got = recvfrom(listener->osSocket, receiveBuffer.data(), receiveBuffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (got <= 0)
            return;
        PollBudget_TakeEvent();
        PollBudget_TakeBytes(static_cast<size_t>(got));
        // Senders have no client object of their own here: the listener takes on the address of
        // the last datagram, and must have it before the data is delivered.
        Socket_AddressText(sender.sin_addr, listener->ipText);
        listener->port = listener->otherPort = ntohs(sender.sin_port);
        HandleClientData(listener, receiveBuffer.data(), static_cast<size_t>(got), kMessageNone);
    }
}

// Meant for a client that has no table entry and no slot yet, so a plain delete is enough. Once it
// is in clients, Drop has to be used instead.
void zqServer::Refuse(zqSocket* client)
{
    client->GetPeerAddress();
    g_pMainConsole->Output("Client Refused: %s\n", client->ipText);
    if (!client->SendAll(reinterpret_cast<const uint8_t*>(kRefusalNotice), sizeof kRefusalNotice - 1))
        g_pMainConsole->Output("send error");
    delete client;
}

void zqServer::AcceptClient()
{
    const int accepted = listener->Accept();
    if (accepted < 0)
        return;
    auto* client = new zqSocket(accepted, type, true);
    // Accept wrote the peer's address into the listener, where the next accept overwrites it.
    client->peerAddress = listener->peerAddress;
    client->ownerServer = this;
    client->debuggerLink = listener->debuggerLink;
    client->acceptedAt = Timing_GetTime();
    const bool stranger = client->debuggerLink && !Socket_IsLoopback(client->peerAddress);
    // When the server is full, a client that has waited a while without
    // logging in makes room for the new connection (the debugger's one
    // place at once): a login never waits behind an idle connection.
    zqSocket* idle = stranger || clientCount < maxClients ? nullptr : OldestPendingClient();
    const int64_t patience = client->debuggerLink ? 0 : kIdleMakesRoomMs * 1000;
    // Drop lowers clientCount, so the test below can then find a place for the newcomer. The wait
    // is in microseconds: 1000 ms are 1,000,000, and for the debugger it is 0.
    if (idle != nullptr && client->acceptedAt - idle->acceptedAt >= patience)
    {
        g_pMainConsole->Output("Client(%d) has not logged in: closing it for a new connection\n", idle->id);
        Drop(idle);
    }
    if (clientCount >= maxClients || stranger)
    {
        Refuse(client);
        return;
    }
    int32_t slot = -1;
    if (!client->debuggerLink)
    {
        // A debugger link takes no slot and keeps -1 as its id.
        slot = Socket_AllocSlot();
        if (slot < 0)
        {
            Refuse(client);
            return;
        }
        g_SocketSlots[slot].acceptedByServer = 1;
        g_SocketSlots[slot].socket = client;
    }
    ++clientCount;
    clients.push_back(client);
    client->GetPeerAddress();
    g_pMainConsole->Output("Client(%d) Connected: %s\n", slot, client->ipText);
    client->port = listener->port;
    client->id = slot;
    // A WebSocket client cannot take the greeting before its HTTP upgrade is answered, so
    // HandleWebSocketUpgrade sends it later. Elsewhere the login state is set first and the
    // greeting follows.
    if (!raw && type != eSocketType_ws)
    {
        client->state = SOCKET_STATE_LOGIN;
        if (!client->SendAll(reinterpret_cast<const uint8_t*>(kHandshakeGreeting), kHandshakeGreetingSize))
        {
            g_pMainConsole->Output("send error");
            Drop(client);
        }
        return;
    }
    if (type == eSocketType_ws)
    {
        client->state = SOCKET_STATE_UPGRADE;
        return;
    }
    client->state = SOCKET_STATE_CONNECTED;
    Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->ipText, true);
}

void zqServer::Drop(zqSocket* client)
{
    // The table entry goes first, since the client may no longer exist after FreeSocket. When that
    // returns a negative value, the object is deleted here.
    RemoveClient(client);
    if (client->debuggerLink)
        Debug_OnDisconnected(client);
    if (FreeSocket(client) < 0)
        delete client;
}

// The values for the event are copied up front, because the client may be gone by the time it is
// posted. A client that leaves in the login state posts nothing, as its connection was not
// announced either.
void zqServer::Disconnect(zqSocket* client)
{
    g_pMainConsole->Output("Client(%d) Disconnected: %s\n", client->id, client->ipText);
    const int32_t previous = client->state;
    const int32_t clientId = client->id;
    const int32_t clientPort = client->port;
    const int32_t otherPort = client->otherPort;
    const std::string ip = client->ipText;
    RemoveClient(client);
    if (client->debuggerLink)
        Debug_OnDisconnected(client);
    client->Close();
    client->state = SOCKET_STATE_CLOSED;
    if (FreeSocket(client) < 0)
        delete client;
    if (previous == SOCKET_STATE_CONNECTED || previous == SOCKET_STATE_UPGRADE)
        Network_PostConnectEvent(id, clientId, clientPort, otherPort, ip.c_str(), false);
}

bool zqServer::SendRecord(zqSocket* client, const uint8_t* bytes, size_t length)
{
    if (type == eSocketType_ws)
        return client->SendWebSocket(bytes, static_cast<int32_t>(length), false, false) >= 0;
    return client->SendAll(bytes, length);
}

void zqServer::HandleClientData(zqSocket* client, const uint8_t* bytes, size_t length, int32_t messageType)
{
    if (!IsStreamType(type))
    {
        client->DeliverData(static_cast<int32_t>(length), bytes, messageType);
        return;
    }
    switch (client->state)
    {
    case SOCKET_STATE_UPGRADE:
        HandleWebSocketUpgrade(client, bytes, length);
        return;
    case SOCKET_STATE_LOGIN: {
        if (client->debuggerLink)
        {
            HandleDebuggerLogin(client, bytes, length);
            return;
        }
        uint8_t reply[kReplyRecordSize];
        Engine_WriteReply(reply);
        // The state changes after the reply has gone out, so a client whose reply failed is not
        // announced. On failure the client is just marked: zqSocket is still unpacking its bytes
        // further up the call chain, and deleting it here would pull the object from under that
        // loop.
        if (!Engine_IsLogin(bytes, length) || !SendRecord(client, reply, sizeof reply))
        {
            g_pMainConsole->Output("ERROR: login failed\n");
            client->dropRequested = true;
            return;
        }
        client->state = SOCKET_STATE_CONNECTED;
        Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->ipText, true);
        return;
    }
    case SOCKET_STATE_CONNECTED:
        if (client->debuggerLink)
        {
            ProcessDebugPacket(client, g_DebugState.reply, bytes, length);
            return;
        }
        client->DeliverData(static_cast<int32_t>(length), bytes, messageType);
        return;
    default:
        return;
    }
}

// Goes like the engine login but posts no connect event; the debugger side is told through
// Debug_SetConnected.
void zqServer::HandleDebuggerLogin(zqSocket* client, const uint8_t* bytes, size_t length)
{
    uint8_t reply[kReplyRecordSize];
    Engine_WriteReply(reply);
    if (!Debug_IsValidLogin(bytes, length) || !SendRecord(client, reply, sizeof reply))
    {
        g_pMainConsole->Output("ERROR: debugger login failed\n");
        client->dropRequested = true;
        return;
    }
    client->state = SOCKET_STATE_CONNECTED;
    Debug_SetConnected(client);
}

void zqServer::HandleWebSocketUpgrade(zqSocket* client, const uint8_t* bytes, size_t length)
{
    std::vector<uint8_t>& head = client->pendingHead;
    head.insert(head.end(), bytes, bytes + length);
    const char* text = reinterpret_cast<const char*>(head.data());
    const char* reason = nullptr;
    size_t headLength = 0;
    // The method is tested before the blank line has come, so that a peer speaking something else
    // is turned away after four bytes and not at the size limit.
    if (head.size() >= 4 && std::strncmp(text, "GET", 3) != 0)
    {
        g_pMainConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->id,
                               "first packet isn't a HTTP request");
        LogRequestData(head);
        client->dropRequested = true;
        return;
    }
    headLength = WebSocket_HeadLength(text, head.size());
    if (headLength == 0)
    {
        // The request head may come in pieces: wait for its blank line.
        if (head.size() <= kMaxHandshakeHead)
            return;
        reason = "request head larger than 8 KB";
    }
    std::string key;
    if (reason == nullptr)
        reason = WebSocket_CheckRequest(text, headLength, key);
    if (reason != nullptr)
    {
        g_pMainConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->id, reason);
        client->dropRequested = true;
        return;
    }
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                               "Upgrade\r\nSec-WebSocket-Accept: " +
                               WebSocket_AcceptValue(key) + "\r\n\r\n";
    if (!client->SendAll(reinterpret_cast<const uint8_t*>(answer.data()), answer.size()))
    {
        client->dropRequested = true;
        return;
    }
    g_pMainConsole->Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->id);
    // Bytes past the head are already WebSocket frames. They are copied because head is emptied
    // next: with 200 bytes gathered and a head of 180, rest holds 20.
    const std::vector<uint8_t> rest(head.begin() + static_cast<std::ptrdiff_t>(headLength), head.end());
    head.clear();
    head.shrink_to_fit();
    // Both branches leave SOCKET_STATE_UPGRADE before the remaining frames are decoded; in that
    // state DecodeWebSocketFrames would send them straight back here.
    if (raw)
    {
        client->state = SOCKET_STATE_CONNECTED;
        Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->ipText, true);
    }
    else
    {
        client->state = SOCKET_STATE_LOGIN;
        if (!SendRecord(client, reinterpret_cast<const uint8_t*>(kHandshakeGreeting), kHandshakeGreetingSize))
        {
            client->dropRequested = true;
            return;
        }
    }
    // Frames that came right behind the request.
    if (!rest.empty())
        client->DecodeWebSocketFrames(rest.data(), rest.size(), this);
}

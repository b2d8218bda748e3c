/*
 * Opens servers in the shared slot table and routes outgoing datagrams to the right socket. A send
 * goes from a script buffer through Network_SendUdp to Network_SendDatagramBytes, which picks the
 * reliable layer, the slot's own socket or a server's listener. The reliable layer comes back into
 * Network_SendDatagramBytes with its finished datagram, this time unframed.
 */
#include "net/sockets/Network_Sockets.h"

#include "base/console/ReportError.h"
#include "base/threads/Mutex.h"
#include "net/sockets/ReliableUdp.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>

int32_t Network_CreateServer(int32_t type, int32_t port, int32_t maxClients, bool raw)
{
    // Socket_AllocSlot takes the same mutex again, so it has to allow nested locking by one
    // thread.
    ScopedLock lock(SocketMutex());
    if (maxClients > kMaxServerClients)
    {
        ReportError("Maximum number of clients for server must be less than %d on this platform", kMaxServerClients);
        return -1;
    }
    if (maxClients < 1)
    {
        ReportError("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (type == eSocketType_bluetooth)
    {
        ReportError("Error: Bluetooth not yet implemented");
        return -1;
    }
    if (type == eSocketType_wss)
    {
        ReportError("Error: WSS not yet implemented");
        return -1;
    }
    const int32_t id = Socket_AllocSlot();
    if (id < 0)
    {
        ReportError("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new zqServer(raw);
    g_SocketSlots[id].server = server;
    // Start reports success as 0. On failure the server is deleted and its slot reset, so the
    // table keeps no pointer to it and the id can be handed out again.
    if (server->Start(type, port, maxClients, false) != 0)
    {
        delete server;
        g_SocketSlots[id] = SocketSlot{};
        return -1;
    }
    server->SetId(id);
    return id;
}

int32_t Network_SendDatagramBytes(int32_t id, const char* host, int32_t port, const uint8_t* bytes, int32_t size,
                                  bool framed)
{
    ScopedLock lock(SocketMutex());
    SocketSlot* slot = Socket_GetSlot(id);
    if (slot == nullptr)
        return -1;
    if (slot->socket != nullptr)
    {
        // Only framed data takes the reliable path. Rely_Send returns here with framed false,
        // which skips this branch and ends the recursion.
        if (framed && slot->socket->reliableUdp)
            return Rely_Send(id, host, port, bytes, size);
        return slot->socket->SendDatagram(host, port, bytes, size, framed);
    }
    // Without a socket of its own the slot is a server's, and the datagram leaves from its
    // listener.
    zqSocket* listener = Socket_SlotSocket(id);
    return listener != nullptr ? listener->SendDatagram(host, port, bytes, size, framed) : -1;
}

int32_t Network_SendUdp(int32_t id, const char* host, int32_t port, int32_t buffer, int32_t size, bool framed)
{
    IBuffer* data = BufferManager_Get(buffer);
    if (data == nullptr || Socket_GetSlot(id) == nullptr)
        return -1;
    // A negative size becomes 0, and 500 asked of a 200-byte buffer becomes 200.
    size = std::clamp(size, 0, data->m_size);
    return Network_SendDatagramBytes(id, host, port, data->m_pData, size, framed);
}

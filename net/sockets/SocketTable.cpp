/*
 * Maps script socket ids to sockets and servers and controls how these objects are freed. An id is
 * an index into g_SocketSlots: Socket_AllocSlot marks a slot as used, the caller stores its object
 * there, and Socket_Free empties the slot and deletes what it held. SocketMutex guards the table
 * and is taken again in nested calls, as when FreeSocket calls Socket_Free, so it must be
 * reentrant.
 */
#include "net/sockets/SocketTable.h"

#include "base/console/Console.h"
#include "base/threads/Mutex.h"
#include "net/sockets/PollBudget.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"

SocketSlot g_SocketSlots[kMaxSockets];
int32_t g_network_connect_timeout_ms = 50000;
bool g_network_async_connect = false;

Mutex* SocketMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("SocketMutex");
    return s_mutex;
}

SocketSlot* Socket_GetSlot(int32_t id)
{
    // The unsigned comparison also rejects negative ids: -1 becomes 4294967295.
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kMaxSockets) || !g_SocketSlots[id].inUse)
        return nullptr;
    return &g_SocketSlots[id];
}

zqSocket* Socket_SlotSocket(int32_t id)
{
    SocketSlot* slot = Socket_GetSlot(id);
    if (slot == nullptr)
        return nullptr;
    if (slot->socket != nullptr)
        return slot->socket;
    return slot->server != nullptr ? slot->server->listener : nullptr;
}

// Hands out the lowest free index, so ids are reused. The slot comes back marked but empty; a
// caller that fails to fill it must reset it.
int32_t Socket_AllocSlot()
{
    ScopedLock lock(SocketMutex());
    for (int32_t i = 0; i < kMaxSockets; ++i)
    {
        if (g_SocketSlots[i].inUse)
            continue;
        g_SocketSlots[i] = SocketSlot{};
        g_SocketSlots[i].inUse = 1;
        return i;
    }
    return -1;
}

namespace
{
void FreeServer(zqServer* server)
{
    for (SocketSlot& slot : g_SocketSlots)
    {
        // RemoveClient tells whether an accepted socket belongs to this server; those of other
        // servers stay in place.
        if (!slot.acceptedByServer || slot.socket == nullptr || !server->RemoveClient(slot.socket))
            continue;
        delete slot.socket;
        slot = SocketSlot{};
    }
    delete server;
}

void FreeClientSocket(zqSocket* socket)
{
    // Every server drops the socket before it is deleted, so none keeps a dangling pointer.
    for (SocketSlot& slot : g_SocketSlots)
        if (slot.inUse && slot.server != nullptr)
            slot.server->RemoveClient(socket);
    socket->Close();
    socket->state = SOCKET_STATE_CLOSED;
    delete socket;
}
} // namespace

void Socket_Free(int32_t id)
{
    if (static_cast<uint32_t>(id) >= static_cast<uint32_t>(kMaxSockets))
    {
        g_pMainConsole->Output("FreeSocket: Specified socket %d invalid\n", id);
        return;
    }
    ScopedLock lock(SocketMutex());
    SocketSlot& slot = g_SocketSlots[id];
    if (!slot.inUse)
        return;
    // Emptied first: freeing a server walks the table for its clients.
    const SocketSlot held = slot;
    slot = SocketSlot{};
    if (held.server != nullptr)
        FreeServer(held.server);
    if (held.socket != nullptr)
        FreeClientSocket(held.socket);
}

int32_t FreeSocket(zqSocket* socket)
{
    ScopedLock lock(SocketMutex());
    for (int32_t i = 0; i < kMaxSockets; ++i)
    {
        // Compares client sockets only, so a server's listener is not found and gives -1.
        if (g_SocketSlots[i].inUse && g_SocketSlots[i].socket == socket)
        {
            Socket_Free(i);
            return i;
        }
    }
    return -1;
}

// Forgets the entries without closing or deleting their objects.
void Socket_ClearTable()
{
    ScopedLock lock(SocketMutex());
    for (SocketSlot& slot : g_SocketSlots)
        slot = SocketSlot{};
}

void Network_FreeAllSockets()
{
    for (int32_t i = 0; i < kMaxSockets; ++i)
        if (g_SocketSlots[i].inUse)
            Socket_Free(i);
}

void Network_ProcessServers()
{
    ScopedLock lock(SocketMutex());
    // Opened after the lock and shared by the servers, so together they stay within one pass's
    // budget.
    PollBudgetScope budget;
    for (SocketSlot& slot : g_SocketSlots)
        if (slot.inUse && slot.server != nullptr)
            slot.server->Process();
}

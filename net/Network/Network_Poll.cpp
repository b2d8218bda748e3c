/*
 * Services the socket slots once per call, holding SocketMutex throughout. A slot with a server
 * only has that server processed; a slot with a socket first advances its connection, then reads.
 * The reliable-UDP update runs last, under the same lock.
 */
#include "net/Network/Network_Poll.h"

#include "base/threads/Mutex.h"
#include "net/Sockets/ReliableUdp.h"
#include "net/Sockets/SocketTable.h"
#include "net/Sockets/zqServer.h"
#include "net/Sockets/zqSocket.h"

namespace
{
bool IsBusyConnecting(const zqSocket* socket)
{
    return socket->connectPending || socket->webSocketConnectPending || socket->handshakePending;
}

void ReadSocket(zqSocket* socket)
{
    switch (socket->type)
    {
    case eSocketType_udp:
    case eSocketType_chunked:
    case eSocketType_chunked2:
        // Datagram types are read only while they own an open descriptor.
        if (socket->osSocket >= 0)
            socket->ReceiveDatagrams();
        return;
    default:
        socket->ProcessIncoming(nullptr);
        return;
    }
}
} // namespace

void Network_Poll()
{
    ScopedLock lock(SocketMutex());
    for (SocketSlot& slot : g_SocketSlots)
    {
        if (!slot.inUse)
            continue;
        if (slot.server != nullptr)
        {
            slot.server->Process();
            continue;
        }
        zqSocket* socket = slot.socket;
        if (socket == nullptr)
            continue;
        socket->UpdateConnection();
        // A connection finished just now is read in the same poll.
        if (!slot.acceptedByServer && !socket->receiveBuffer.empty() && !IsBusyConnecting(socket))
            ReadSocket(socket);
    }
    Rely_Update();
}

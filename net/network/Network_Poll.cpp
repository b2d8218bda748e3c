#include "net/network/Network_Poll.h"

#include "base/threads/Mutex.h"
#include "net/sockets/PollBudget.h"
#include "net/sockets/ReliableUdp.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"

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
        if (socket->osSocket >= 0)
            socket->ReceiveDatagrams();
        return;
    default:
        socket->ProcessIncoming(nullptr);
        if (socket->HeldBytes() > socket->HeldLimit())
            socket->CloseForError("unfinished packets past the connection's limit");
        return;
    }
}

// The slot the next poll starts at: where the last one ran out of budget,
// else the first, so that sockets are read in id order.
int32_t s_nextSlot = 0;
} // namespace

void Network_Poll()
{
    ScopedLock lock(SocketMutex());
    PollBudgetScope budget;
    const int32_t first = s_nextSlot;
    bool spent = false;
    for (int32_t k = 0; k < kMaxSockets; ++k)
    {
        const int32_t index = (first + k) % kMaxSockets;
        SocketSlot& slot = g_SocketSlots[index];
        if (!slot.inUse)
            continue;
        if (!spent && !PollBudget_HasRoom())
        {
            spent = true;
            s_nextSlot = index;
        }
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
        if (!spent && !slot.acceptedByServer && !socket->receiveBuffer.empty() && !IsBusyConnecting(socket))
            ReadSocket(socket);
    }
    if (!spent)
        s_nextSlot = 0;
    Rely_Update();
}

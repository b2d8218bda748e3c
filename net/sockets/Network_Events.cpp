/*
 * Turns socket happenings into maps that game code reads in the asynchronous networking event.
 * Each poster takes the socket mutex, builds a map of named values and hands it to the async
 * queue; the data poster also passes the buffer along with its map. Address and port come from the
 * slot table for data and connect results, while connects and disconnects get them from the
 * caller.
 */
#include "net/sockets/Network_Events.h"

#include "base/threads/Mutex.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqSocket.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "world/objects/Event.h"

namespace
{
constexpr double kTypeConnect = 1;
constexpr double kTypeDisconnect = 2;
constexpr double kTypeData = 3;
constexpr double kTypeConnectResult = 4;
} // namespace

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected)
{
    ScopedLock lock(SocketMutex());
    // The leading count equals the number of key, number, text triples that follow; a numeric
    // entry has nullptr as its text. Adding a key means raising the count too.
    const int32_t map = DsMap_CreateWithPairs(
        6, "type", connected ? kTypeConnect : kTypeDisconnect, nullptr, "id", static_cast<double>(serverId), nullptr,
        "socket", static_cast<double>(clientId), nullptr, "port", static_cast<double>(port), nullptr, "other_port",
        static_cast<double>(otherPort), nullptr, "ip", 0.0, ip);
    Async_PostMapEvent(map, EVENT_OTHER_NETWORKING);
}

void Network_PostDataEvent(int32_t socketId, int32_t buffer, int32_t size, int32_t messageType)
{
    // Held until the event is posted, because ip points into the socket's own text and a free
    // under this mutex would delete that socket.
    ScopedLock lock(SocketMutex());
    // The id may no longer lead to a socket; the event still goes out, with port 0.
    const zqSocket* socket = Socket_SlotSocket(socketId);
    const char* ip = socket != nullptr ? socket->ipText : "";
    const double port = socket != nullptr ? socket->port : 0;
    const int32_t map = DsMap_CreateWithPairs(5, "type", kTypeData, nullptr, "id", static_cast<double>(socketId),
                                              nullptr, "buffer", static_cast<double>(buffer), nullptr, "size",
                                              static_cast<double>(size), nullptr, "ip", 0.0, ip);
    DsMap_TryAddReal(map, "port", port);
    // Game code finds this key only on messages that have a type, so it can be absent from the
    // map.
    if (messageType != kMessageNone)
        DsMap_TryAddReal(map, "message_type", messageType);
    Async_PostMapEventWithBuffer(map, buffer, EVENT_OTHER_NETWORKING);
}

void Network_PostConnectResultEvent(int32_t socketId, bool succeeded)
{
    ScopedLock lock(SocketMutex());
    const zqSocket* socket = Socket_SlotSocket(socketId);
    const int32_t map = DsMap_CreateWithPairs(
        6, "type", kTypeConnectResult, nullptr, "socket", static_cast<double>(socketId), nullptr, "id",
        static_cast<double>(socketId), nullptr, "succeeded", succeeded ? 1.0 : 0.0, nullptr, "ip", 0.0,
        socket != nullptr ? socket->ipText : "", "port", socket != nullptr ? static_cast<double>(socket->port) : 0.0,
        nullptr);
    Async_PostMapEvent(map, EVENT_OTHER_NETWORKING);
}

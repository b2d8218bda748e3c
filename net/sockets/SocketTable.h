// The script socket table: 1024 slots whose indices are the socket ids game
// code holds. A slot in use holds a socket or a server (whose listening
// socket then stands for the slot). "SocketMutex" (re-entrant) guards the
// table, every socket and server in it and the reliable-UDP lists.
#pragma once

#include <cstdint>

class Mutex;
class zqSocket;
class zqServer;

constexpr int32_t kMaxSockets = 1024;
// The most clients one server takes: the table less room for the server and
// the game's own sockets.
constexpr int32_t kMaxServerClients = 1014;

struct SocketSlot
{
    uint8_t inUse = 0;
    uint8_t acceptedByServer = 0; // read by its server, not by the poll
    zqSocket* socket = nullptr;
    zqServer* server = nullptr;
};

extern SocketSlot g_SocketSlots[kMaxSockets];

// Process-wide settings of network_set_config.
extern int32_t g_network_connect_timeout_ms; // 50000 at first
extern bool g_network_async_connect;

Mutex* SocketMutex();

// The slot of a valid id that is in use, else null.
SocketSlot* Socket_GetSlot(int32_t id);
// The slot's socket, or its server's listening socket.
zqSocket* Socket_SlotSocket(int32_t id);

// The lowest free slot, marked in use and empty; -1 when all are taken.
int32_t Socket_AllocSlot();
// Frees the slot and what it holds (a server also frees the slots of the
// clients it accepted). An id outside the table is logged.
void Socket_Free(int32_t id);
// Frees the slot that holds the socket; its index, or -1 when none does.
int32_t FreeSocket(zqSocket* socket);
// Empties the table without freeing (start-up).
void Socket_ClearTable();
// Frees every slot in use (shutdown).
void Network_FreeAllSockets();
// One service pass of every server in the table.
void Network_ProcessServers();

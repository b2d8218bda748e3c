// The asynchronous networking events (Other event 68) through which
// connections, disconnections, received data and the outcome of background
// connects reach game code.
#pragma once

#include <cstdint>

// Type 1 when connected, else type 2 (a server's client came or went).
void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected);
// Type 3: the buffer holds the payload and goes with the event; messageType
// 0 for data that did not come over WebSocket.
void Network_PostDataEvent(int32_t socketId, int32_t buffer, int32_t size, int32_t messageType);
// Type 4: a background connect (and its handshake) finished.
void Network_PostConnectResultEvent(int32_t socketId, bool succeeded);

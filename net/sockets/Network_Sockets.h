// The operations behind the network builtins that more than one of them
// (and reliable UDP) share: creating servers and sending datagrams.
#pragma once

#include <cstdint>

// A server in a new slot: its id, or -1. Limits on the client count and
// unsupported types are script errors.
int32_t Network_CreateServer(int32_t type, int32_t port, int32_t maxClients, bool raw);
// A datagram of size bytes of the buffer (clamped to the buffer) from the
// slot's socket: engine-framed or raw, reliable when framed on a socket
// with reliable UDP. The bytes sent, or a negative failure.
int32_t Network_SendUdp(int32_t id, const char* host, int32_t port, int32_t buffer, int32_t size, bool framed);
int32_t Network_SendDatagramBytes(int32_t id, const char* host, int32_t port, const uint8_t* bytes, int32_t size,
                                  bool framed);

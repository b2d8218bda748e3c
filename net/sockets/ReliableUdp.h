// Reliable UDP: an optional layer on a UDP socket. Each payload goes out as
// a checksummed, sequenced datagram that is resent every 3 seconds until
// the receiver acknowledges it; receivers drop corrupt and duplicate
// datagrams, deliver each payload once and acknowledge what they received
// about once a second.
//
// Datagram (little-endian): u32 checksum of every byte from offset 4 (the
// runner's CRC-32, without final inversion), a kind byte (0 plain, 1
// reliable, 2 acknowledgement), 3 zero bytes, u32 sequence id (kinds 1 and
// 2), then the payload or the acknowledged ids (u32 each).
//
// Acknowledgements are sequenced, resent and acknowledged like reliable
// datagrams, so a duplicate of either is dropped without a second
// acknowledgement. They clear only what their sender was sent, from the
// socket they arrive on. Resends and peer records are bounded. All under
// "SocketMutex".
#pragma once

#include <cstdint>

constexpr int32_t kRelyHeaderSize = 12;
constexpr int32_t kRelyMaxResends = 10;
constexpr int32_t kRelyMaxPeers = 256;

// The payload's bytes sent, -4 when the datagram went out short, or the
// send's negative failure (the datagram is resent in either case).
int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload, int32_t length);
// Where the payload starts in the datagram, or -1 when nothing is to be
// delivered.
int32_t Rely_Unpack(int32_t socketId, const uint8_t* datagram, int32_t length, const char* sender, int32_t port);
// False for an id already received from that peer.
bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t port, uint32_t id);
// The timers: acknowledgements due, then resends due.
void Rely_Update();
// Datagrams waiting for their acknowledgement.
int32_t Rely_PendingResends();
void Rely_FreeAll();

// The engine's wire formats on script sockets: the 12-byte packet header
// (magic, header size, payload length; little-endian), the remote
// debugger's packet header that a stream may also carry, and the records of
// the handshake through which both ends prove they speak this protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint32_t kEngineMagic = 0xDEADC0DE;
constexpr uint32_t kEngineHeaderSize = 12;
constexpr uint32_t kDebuggerMagic = 0xBE11C0DE;
constexpr uint32_t kDebuggerHeaderSize = 44; // the word after the magic, not a size
// A debugger request: magic, 44, total length, command, then its payload.
constexpr uint32_t kDebuggerPacketMinimum = 16;

// No packet or WebSocket message of a peer may be larger.
constexpr uint32_t kMaxMessageBytes = 16u * 1024 * 1024;

// Sent by a server first: 17 characters and their terminating zero.
constexpr char kHandshakeGreeting[] = "BRAWLMARK-NET-V01";
constexpr size_t kHandshakeGreetingSize = sizeof kHandshakeGreeting;
static_assert(kHandshakeGreetingSize == 18);

// The client's login record: magic A, magic B, 16, reserved zero.
constexpr uint32_t kLoginMagicA = 0x4B4D4C42;
constexpr uint32_t kLoginMagicB = 0x4E49474F;
constexpr uint32_t kLoginRecordSize = 16;
// The server's reply record: magic C, magic D, 12.
constexpr uint32_t kReplyMagicC = 0x594C5052;
constexpr uint32_t kReplyMagicD = 0x4B4F4E45;
constexpr uint32_t kReplyRecordSize = 12;

inline uint32_t ReadU32LE(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline void WriteU32LE(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline void Engine_WriteHeader(uint8_t* out, uint32_t payloadLength)
{
    WriteU32LE(out, kEngineMagic);
    WriteU32LE(out + 4, kEngineHeaderSize);
    WriteU32LE(out + 8, payloadLength);
}

// What the bytes at the start of a stream hold.
enum class PacketScan
{
    Packet,   // an engine or debugger packet of `length` bytes (maybe not all there yet)
    Raw,      // no packet header: the bytes are raw data
    NeedMore, // the start of a header: wait for more bytes
    Invalid,  // a header whose length is below its header size or past the limit
};

PacketScan Engine_ScanPacket(const uint8_t* data, size_t available, size_t& length);

// The login and reply records.
void Engine_WriteLogin(uint8_t out[kLoginRecordSize]);
void Engine_WriteReply(uint8_t out[kReplyRecordSize]);
bool Engine_IsLogin(const uint8_t* data, size_t length);

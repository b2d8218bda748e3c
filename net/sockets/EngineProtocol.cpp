/*
 * Recognises engine and debugger packets at the front of received bytes, and writes and checks the
 * fixed login and reply records. The scan consumes nothing: for a whole header it gives the full
 * packet length, which may exceed the bytes available, and for any other answer the length stays
 * 0.
 */
#include "net/sockets/EngineProtocol.h"

namespace
{
// True while the bytes there agree with the start of the two header words.
bool StartsLikeHeader(const uint8_t* data, size_t available, uint32_t magic, uint32_t headerSize)
{
    uint8_t header[8];
    WriteU32LE(header, magic);
    WriteU32LE(header + 4, headerSize);
    // Comparing only what has arrived lets a partial header match: three correct bytes lead to
    // NeedMore, not Raw. Empty input matches as well.
    return std::memcmp(data, header, available < 8 ? available : 8) == 0;
}
} // namespace

PacketScan Engine_ScanPacket(const uint8_t* data, size_t available, size_t& length)
{
    length = 0;
    const bool engine = StartsLikeHeader(data, available, kEngineMagic, kEngineHeaderSize);
    const bool debugger = !engine && StartsLikeHeader(data, available, kDebuggerMagic, kDebuggerHeaderSize);
    if (!engine && !debugger)
        return PacketScan::Raw;
    if (available < kEngineHeaderSize)
        return PacketScan::NeedMore;
    const uint32_t word = ReadU32LE(data + 8);
    if (engine)
    {
        // An engine packet always carries payload.
        if (word == 0 || word > kMaxMessageBytes)
            return PacketScan::Invalid;
        // The engine length word counts payload alone, so 100 means 100 bytes after the header.
        length = size_t{kEngineHeaderSize} + word;
        return PacketScan::Packet;
    }
    // A debugger packet's length counts its own header.
    if (word < kDebuggerPacketMinimum || word > kMaxMessageBytes)
        return PacketScan::Invalid;
    length = word;
    return PacketScan::Packet;
}

void Engine_WriteLogin(uint8_t out[kLoginRecordSize])
{
    WriteU32LE(out, kLoginMagicA);
    WriteU32LE(out + 4, kLoginMagicB);
    WriteU32LE(out + 8, kLoginRecordSize);
    WriteU32LE(out + 12, 0);
}

void Engine_WriteReply(uint8_t out[kReplyRecordSize])
{
    WriteU32LE(out, kReplyMagicC);
    WriteU32LE(out + 4, kReplyMagicD);
    WriteU32LE(out + 8, kReplyRecordSize);
}

bool Engine_IsLogin(const uint8_t* data, size_t length)
{
    // The record must be exactly this long; the fourth word, written as 0 by Engine_WriteLogin, is
    // not compared.
    return length == kLoginRecordSize && ReadU32LE(data) == kLoginMagicA && ReadU32LE(data + 4) == kLoginMagicB &&
           ReadU32LE(data + 8) == kLoginRecordSize;
}

/*
 * Sends sequenced datagrams, remembers them until they are acknowledged, and filters what arrives.
 * Outgoing data passes from Rely_Send through SendQueued, which sends it and stores a copy in
 * s_resends. Incoming data enters at Rely_Unpack, which checks it, notes its id with the sender's
 * record in s_peers and, for an acknowledgement, removes the listed entries from s_resends.
 * Rely_Update has to run regularly, since it alone resends and flushes acknowledgements that do
 * not fill a ring.
 */
#include "net/sockets/ReliableUdp.h"

#include "base/console/Console.h"
#include "base/support/Common.h"
#include "base/time/Timing.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Network_Sockets.h"
#include "net/sockets/SocketSupport.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{
constexpr uint8_t kKindPlain = 0;
constexpr uint8_t kKindReliable = 1;
constexpr uint8_t kKindAck = 2;
constexpr int32_t kRingSize = 255;
// One less than the ring size: with 255 pending, end would meet start again and the ring would
// look empty.
constexpr int32_t kFlushAtPending = 254;
constexpr float kAckIntervalSeconds = 1.0f;
constexpr int64_t kResendIntervalUs = 3000000;

// What was received from one sender, identified by socket, address and port together. The ids from
// start up to end still await acknowledgement; the other entries are older ids kept to recognise
// duplicates.
struct RelyPeer
{
    int32_t socketId;
    std::string address;
    int32_t port;
    uint32_t ids[kRingSize] = {};
    uint8_t start = 0;
    uint8_t end = 0;
    int64_t lastFlush;

    // Adding the ring size keeps the difference positive after end has wrapped: start 250 and end
    // 3 give (3 - 250 + 255) % 255 = 8, which is slots 250 to 254 and 0 to 2.
    int32_t Pending() const { return (end - start + kRingSize) % kRingSize; }
    void FlushAcks();
};

struct RelyResend
{
    uint32_t sequenceId;
    std::vector<uint8_t> datagram;
    std::string address; // dotted text, as acknowledgements come from it
    int32_t port;
    int32_t socketId;
    int64_t lastSent;
    int32_t resends = 0;
};

// Starts at 1 because a new peer's ring is filled with zeros, so id 0 would count as already
// received. One counter serves all sockets and destinations.
uint32_t s_nextSequence = 1;
std::deque<RelyPeer> s_peers;
// Ordered by lastSent, oldest first: new and resent datagrams are both appended at the back.
// Rely_Update relies on this to look at the front only.
std::deque<RelyResend> s_resends;

// Skips the first four bytes, where the checksum itself is stored. The length must be at least 4;
// the callers pass 8 or more.
uint32_t Checksum(const uint8_t* datagram, size_t length)
{
    return Crc32_Buffer(datagram + 4, static_cast<int>(length - 4));
}

std::vector<uint8_t> MakeDatagram(uint8_t kind, uint32_t sequence, const uint8_t* body, size_t length)
{
    std::vector<uint8_t> datagram(kRelyHeaderSize + length);
    datagram[4] = kind;
    WriteU32LE(datagram.data() + 8, sequence);
    if (length > 0)
        std::memcpy(datagram.data() + kRelyHeaderSize, body, length);
    // Written last, as it covers the kind, the sequence and the body. The vector starts zeroed, so
    // the padding bytes after the kind have a fixed value in the sum.
    WriteU32LE(datagram.data(), Checksum(datagram.data(), datagram.size()));
    return datagram;
}

// Passes framed as false: a framed send on a reliable socket would lead back into Rely_Send and
// wrap the datagram again.
int32_t SendRaw(int32_t socketId, const char* address, int32_t port, const std::vector<uint8_t>& datagram)
{
    return Network_SendDatagramBytes(socketId, address, port, datagram.data(), static_cast<int32_t>(datagram.size()),
                                     false);
}

// Sends a sequenced datagram and queues it for resending until it is
// acknowledged, whether or not this first send went out; the send's result.
int32_t SendQueued(int32_t socketId, const char* address, int32_t port, uint8_t kind, const uint8_t* body,
                   size_t length)
{
    const uint32_t sequence = s_nextSequence++;
    std::vector<uint8_t> datagram = MakeDatagram(kind, sequence, body, length);
    const int32_t sent = SendRaw(socketId, address, port, datagram);
    s_resends.push_back(RelyResend{sequence, std::move(datagram), address, port, socketId, Timing_GetTime()});
    return sent;
}

RelyPeer& FindPeer(int32_t socketId, const char* sender, int32_t port)
{
    for (RelyPeer& peer : s_peers)
        if (peer.socketId == socketId && peer.port == port && peer.address == sender)
            return peer;
    // The oldest peer makes room: a stream of forged senders cannot grow
    // the list without end.
    if (static_cast<int32_t>(s_peers.size()) >= kRelyMaxPeers)
        s_peers.pop_front();
    // Starting the flush time at now gives the first acknowledgement a full interval in which to
    // collect more ids.
    s_peers.push_back(RelyPeer{socketId, sender, port, {}, 0, 0, Timing_GetTime()});
    return s_peers.back();
}

void ClearAcknowledged(int32_t socketId, const char* sender, int32_t port, const uint8_t* ids, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t id = ReadU32LE(ids + i * 4);
        // Socket, port and address must match as well as the id, so a peer can clear only
        // datagrams that were sent to it. Ids that match nothing, such as those already cleared,
        // are ignored.
        auto found = std::find_if(s_resends.begin(), s_resends.end(), [&](const RelyResend& resend) {
            return resend.sequenceId == id && resend.socketId == socketId && resend.port == port &&
                   resend.address == sender;
        });
        if (found != s_resends.end())
            s_resends.erase(found);
    }
}
} // namespace

void RelyPeer::FlushAcks()
{
    const int32_t count = Pending();
    if (count == 0)
        return;
    std::vector<uint8_t> list(static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i)
        WriteU32LE(list.data() + i * 4, ids[(start + i) % kRingSize]);
    // The list goes through the resend queue under a sequence id of its own, so a lost
    // acknowledgement is repeated like any payload.
    SendQueued(socketId, address.c_str(), port, kKindAck, list.data(), list.size());
    // Only the pending range is emptied. The ids stay in the ring until newer ones overwrite them,
    // so that late duplicates are still recognised.
    start = end;
    lastFlush = Timing_GetTime();
}

int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload, int32_t length)
{
    char address[16];
    // Resolved before queueing, because ClearAcknowledged compares the stored address with the
    // sender's dotted text; a host name there would never match.
    if (!Socket_ResolveToText(host, address))
        return -1;
    const int32_t sent = SendQueued(socketId, address, port, kKindReliable, payload, static_cast<size_t>(length));
    if (sent < 0)
        return sent;
    // The caller hears of payload bytes only: 112 bytes sent for a 100-byte payload are reported
    // as 100.
    return sent > kRelyHeaderSize ? sent - kRelyHeaderSize : -4;
}

bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t port, uint32_t id)
{
    RelyPeer& peer = FindPeer(socketId, sender, port);
    // Searches the whole ring, including ids already acknowledged, so a repeat is caught as long
    // as its id is among the last 255 from this peer.
    if (std::find(std::begin(peer.ids), std::end(peer.ids), id) != std::end(peer.ids)) {
        g_pMainConsole->Output("Already received packet %d from %s:%d\n", static_cast<int>(id), sender, port);
        return false;
    }
    peer.ids[peer.end] = id;
    peer.end = static_cast<uint8_t>((peer.end + 1) % kRingSize);
    if (peer.Pending() >= kFlushAtPending)
        peer.FlushAcks();
    return true;
}

int32_t Rely_Unpack(int32_t socketId, const uint8_t* datagram, int32_t length, const char* sender, int32_t port)
{
    if (length < 8)
        return -1;
    const uint8_t kind = datagram[4];
    // These kinds carry a sequence id at offset 8, which is read below, so they need the full 12
    // bytes; a plain datagram has its payload there.
    if ((kind == kKindReliable || kind == kKindAck) && length < kRelyHeaderSize)
        return -1;
    if (ReadU32LE(datagram) != Checksum(datagram, static_cast<size_t>(length)))
    {
        g_pMainConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender, port);
        return -1;
    }
    switch (kind)
    {
    case kKindPlain:
        return 8;
    case kKindReliable:
        return Rely_RecordReceived(socketId, sender, port, ReadU32LE(datagram + 8)) ? kRelyHeaderSize : -1;
    case kKindAck:
        if (!Rely_RecordReceived(socketId, sender, port, ReadU32LE(datagram + 8)))
            return -1;
        // Whole ids only: an acknowledgement of 22 bytes holds (22 - 12) / 4 = 2 ids, and the two
        // bytes left over are ignored.
        ClearAcknowledged(socketId, sender, port, datagram + kRelyHeaderSize,
                          static_cast<size_t>(length - kRelyHeaderSize) / 4);
        return -1;
    default:
        g_pMainConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, port);
        return -1;
    }
}

void Rely_Update()
{
    const int64_t now = Timing_GetTime();
    for (RelyPeer& peer : s_peers)
        if (static_cast<float>(now - peer.lastFlush) / 1000000.0f > kAckIntervalSeconds)
            peer.FlushAcks();

    // Stops at the first datagram that is not yet due, as those behind it were sent later. A
    // resent one returns to the back with lastSent at now, so the loop cannot meet it again in
    // this call.
    while (!s_resends.empty() && now - s_resends.front().lastSent > kResendIntervalUs)
    {
        RelyResend resend = std::move(s_resends.front());
        s_resends.pop_front();
        // With 10 resends a datagram goes out 11 times at most and is given up after a little over
        // 33 seconds at the earliest.
        if (resend.resends >= kRelyMaxResends)
        {
            g_pMainConsole->Output("RELY: no acknowledgement for packet %u to %s:%d, giving up\n", resend.sequenceId,
                                   resend.address.c_str(), resend.port);
            continue;
        }
        // A failed resend takes the datagram out of the queue. This also clears out datagrams
        // whose socket slot has been freed, since sending from an empty slot returns -1.
        if (SendRaw(resend.socketId, resend.address.c_str(), resend.port, resend.datagram) < 0)
            continue;
        resend.lastSent = now;
        ++resend.resends;
        s_resends.push_back(std::move(resend));
    }
}

int32_t Rely_PendingResends()
{
    return static_cast<int32_t>(s_resends.size());
}

void Rely_FreeAll()
{
    s_peers.clear();
    s_resends.clear();
}

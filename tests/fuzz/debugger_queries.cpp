// Fuzzes the debugger's request reader: the first byte picks a query
// command, the rest is its payload behind a debugger header. Every reply
// must carry its header and stay within what the payload can ask for.
#include "net/debugger/DebugQuery.h"
#include "net/sockets/EngineProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kCommands[] = {1, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 99};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    const uint32_t command = kCommands[data[0] % (sizeof kCommands / sizeof kCommands[0])];
    std::vector<uint8_t> packet(16 + size - 1);
    WriteU32LE(packet.data(), kDebuggerMagic);
    WriteU32LE(packet.data() + 4, kDebuggerHeaderSize);
    WriteU32LE(packet.data() + 8, static_cast<uint32_t>(packet.size()));
    WriteU32LE(packet.data() + 12, command);
    std::memcpy(packet.data() + 16, data + 1, size - 1);
    std::vector<uint8_t> reply;
    Debug_ProcessQuery(command, nullptr, reply, packet.data(), packet.size());
    if (reply.size() < 12 || ReadU32LE(reply.data()) != kDebuggerMagic || ReadU32LE(reply.data() + 4) != reply.size())
        std::abort();
    // No query answers more than a few hundred bytes per request byte.
    if (reply.size() > 64 * 1024 + 512 * packet.size())
        std::abort();
    return 0;
}

/*
 * Keeps one TCP connection alive and exchanges length-prefixed JSON messages over it.
 * Wallpaper_NetworkInit creates the manager and begins connecting; each Wallpaper_NetworkProcess
 * step then pings or reconnects when due and reads what arrived. Whole messages go to
 * HandleMessage, which calls the configuration functions, and these answer through
 * Wallpaper_Manager and Send on the same socket. A null socket means the link is down until the
 * next due ping.
 */
#include "net/network/WallpaperLink.h"

#include "base/console/Console.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "net/network/LiveWallpaperConfig.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqSocket.h"
#include "runtime/json/Json_Text.h"

#include <cerrno>
#include <cstring>
#include <json-c/json.h>

namespace
{
const uint8_t kPing[] = "{\"type\": \"ping\"}";
// Leaves out the terminating zero: the array has 17 bytes, of which 16 are sent.
constexpr int32_t kPingLength = sizeof kPing - 1;
static_assert(kPingLength == 16);

std::unique_ptr<NetworkManager> g_Manager;
// Negative means no override. The constructor reads it, so it has to be set before
// Wallpaper_NetworkInit.
int32_t g_TestPort = -1;
} // namespace

void TestHooks_SetWallpaperPort(int32_t port)
{
    g_TestPort = port;
}

// The extra byte makes the largest message fit exactly: 4 bytes of length and 65533 of text are
// 65537.
NetworkManager::NetworkManager()
    : receiveBuffer(kWallpaperBufferSize + 1), sendBuffer(kWallpaperBufferSize + 1),
      port(g_TestPort >= 0 ? g_TestPort : kWallpaperPort)
{
}

// Defined here because the header only forward-declares zqSocket, and unique_ptr needs the
// complete type to delete it.
NetworkManager::~NetworkManager() = default;

void NetworkManager::DropSocket()
{
    socket.reset();
    // Part of a message from the old stream would otherwise be taken for the start of the next
    // connection's first message.
    pending.clear();
}

void NetworkManager::Connect()
{
    // A socket whose connect is still under way counts too, so no second attempt is started beside
    // it.
    if (socket != nullptr)
        return;
    socket = std::make_unique<zqSocket>(eSocketType_tcp);
    socket->AllocReceiveBuffer(kWallpaperBufferSize);
    g_pMainConsole->Output("Connecting to %s:%i...\n", host.c_str(), port);
    // The flag is global, so it is switched on for this call only and then put back for other
    // connects.
    const bool wasAsync = g_network_async_connect;
    g_network_async_connect = true;
    const int result = socket->Connect(host.c_str(), port);
    g_network_async_connect = wasAsync;
    if (result < 0)
    {
        g_pMainConsole->Output("Error connecting socket to %s:%i. Error code: %i, errno: %i!\n", host.c_str(), port,
                               result, errno);
        DropSocket();
    }
}

int NetworkManager::Send(const uint8_t* bytes, int32_t n)
{
    if (socket == nullptr)
        return -1;
    // This bound keeps the copy inside sendBuffer, behind the 4-byte length word.
    if (n < 0 || n > kWallpaperMaxMessage)
    {
        g_pMainConsole->Output("NetworkManager: message of %i bytes is too long to send\n", n);
        return -1;
    }
    WriteU32LE(sendBuffer.data(), static_cast<uint32_t>(n));
    std::memcpy(sendBuffer.data() + 4, bytes, static_cast<size_t>(n));
    // A connect still under way completes within the send's wait.
    if (!socket->SendAll(sendBuffer.data(), static_cast<size_t>(n) + 4))
    {
        g_pMainConsole->Output("Error sending packet. Error code: %i!\n", -1);
        return -1;
    }
    // Counts the length word as well: a ping returns 20.
    return n + 4;
}

void NetworkManager::Process()
{
    const int64_t now = Timing_GetTime();
    if (now - lastPing >= pingInterval)
    {
        // Stored before the attempt, so that a failed connect or ping waits a full interval before
        // the next try.
        lastPing = now;
        Connect();
        if (socket == nullptr)
            return;
        if (Send(kPing, kPingLength) < 0)
        {
            DropSocket();
            return;
        }
    }
    // ConnectDone returns false when it drops the socket, so ReadMessages can rely on having one.
    if (socket != nullptr && ConnectDone())
        ReadMessages();
}

bool NetworkManager::ConnectDone()
{
    if (socket->connectPending == 0)
        return true;
    // Negative is a failed connect, zero one still under way, positive a finished one.
    const int state = socket->PollConnected();
    if (state < 0)
        DropSocket();
    if (state <= 0)
        return false;
    socket->connectPending = 0;
    return true;
}

void NetworkManager::ReadMessages()
{
    const int available = socket->BytesAvailable();
    if (available <= 0)
        return;
    const int got = socket->Read(receiveBuffer.data(), kWallpaperBufferSize);
    if (got <= 0)
        return;
    g_pMainConsole->Output("NetworkManager::Process, read %i bytes.\n", got);
    pending.insert(pending.end(), receiveBuffer.begin(), receiveBuffer.begin() + got);
    size_t at = 0;
    // For example, 30 pending bytes starting with a 16-byte message use up 20; if the next length
    // is also 16, only 6 of its bytes are there and the last 10 wait for a later read.
    while (pending.size() - at >= 4)
    {
        const uint32_t n = ReadU32LE(pending.data() + at);
        // Tested before waiting for the body, or a wrong length would make pending grow while
        // waiting for it.
        if (n > static_cast<uint32_t>(kWallpaperBufferSize))
        {
            // No message is that long: the stream cannot be followed further.
            g_pMainConsole->Output("NetworkManager: message length %u out of range, link dropped\n", n);
            DropSocket();
            return;
        }
        if (pending.size() - at - 4 < n)
            break; // the rest comes in a later read
        // A copy with its own terminator, which HandleMessage needs and which stays valid if
        // pending changes meanwhile.
        const std::string text(reinterpret_cast<const char*>(pending.data() + at + 4), n);
        at += 4 + n;
        g_pMainConsole->Output("NetworkManager::Process, processing message of %i bytes: %s.\n",
                               static_cast<int>(n), text.c_str());
        HandleMessage(text.c_str());
        // Dropping the socket also empties pending, so at would no longer fit it.
        if (socket == nullptr)
            return;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
}

void NetworkManager::HandleMessage(const char* text)
{
    json_object* message = nullptr;
    if (!Json_TryParseText(text, &message))
    {
        g_pMainConsole->Output("NetworkManager: JSON parse error of packet.\n");
        return;
    }
    if (message == nullptr || !json_object_is_type(message, json_type_object))
    {
        g_pMainConsole->Output("NetworkManager: Unsupported structure of packet.\n");
        json_object_put(message);
        return;
    }
    // Both pointers are borrowed from message, which is therefore released only after the handlers
    // have run.
    json_object* type = nullptr;
    json_object* value = nullptr;
    const char* kind = json_object_object_get_ex(message, "type", &type) && json_object_is_type(type, json_type_string)
                           ? json_object_get_string(type)
                           : "";
    const bool hasValue = json_object_object_get_ex(message, "value", &value);
    // A missing value is passed on as null, to be refused and logged there; for "connected" it is
    // optional.
    if (std::strcmp(kind, "config_update") == 0)
        LiveWallpaper_ApplyUpdateJson(hasValue ? value : nullptr);
    else if (std::strcmp(kind, "config_reset") == 0)
        LiveWallpaper_ResetConfig();
    else if (std::strcmp(kind, "connected") == 0)
    {
        // Applied before the configuration is sent, so that the reply already contains these
        // values.
        if (hasValue)
            LiveWallpaper_ApplyUpdateJson(value);
        LiveWallpaper_SendDefinition();
        LiveWallpaper_SendConfig();
    }
    json_object_put(message);
}

void Wallpaper_NetworkInit()
{
    // A repeated call keeps the existing manager and its connection.
    if (g_Manager != nullptr)
        return;
    g_Manager = std::make_unique<NetworkManager>();
    g_Manager->Connect();
}

NetworkManager* Wallpaper_Manager()
{
    // The pointer is borrowed and ends with Wallpaper_NetworkShutdown, so callers fetch it anew
    // for each use.
    return g_Manager.get();
}

void Wallpaper_NetworkProcess()
{
    if (g_Manager != nullptr)
        g_Manager->Process();
}

void Wallpaper_NetworkShutdown()
{
    g_Manager.reset();
}

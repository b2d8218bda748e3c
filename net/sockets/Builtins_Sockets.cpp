/*
 * Bridges script calls to the socket layer: a builtin reads its arguments, resolves a slot id to a
 * socket and, where it has an answer, writes it into result. CreateSocket, ConnectCall and SendUdp
 * hold the logic shared by variants that differ in a flag or two. SocketMutex guards the slots and
 * the global connect settings, and the builtins that send through a socket directly hold it from
 * the lookup to the end of the send. Network_InitFunctions makes them available to scripts through
 * kRows.
 */
#include "net/sockets/Builtins_Sockets.h"

#include "base/console/ReportError.h"
#include "base/threads/Mutex.h"
#include "net/sockets/Network_Sockets.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"

#include <algorithm>

namespace
{
// One signature for all the handlers, because kRows stores them as TSLBuiltinFunction; the two
// object parameters are unnamed as no handler here uses them.
#define NETWORK_BUILTIN(name) void name(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)

// Bits of the optional fourth argument of network_send_raw; 0 means neither, and setting both is
// an error.
constexpr int32_t kSendBinary = 1;
constexpr int32_t kSendText = 2;

// False, with the script error, when fewer arguments came than needed.
bool HasArguments(int argc, int needed)
{
    if (argc >= needed)
        return true;
    ReportError("Illegal argument count");
    return false;
}

// The socket of the slot, or null after the script error.
zqSocket* ReportedSocket(int32_t id)
{
    zqSocket* socket = Socket_SlotSocket(id);
    if (socket == nullptr)
        ReportError("Illegal socket index");
    return socket;
}

// The buffer's bytes and the size clamped to them; false for no buffer.
bool BufferBytes(int32_t index, int32_t& size, const uint8_t*& bytes)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return false;
    // A negative size becomes 0 and one past the end becomes the whole buffer: asking for 500
    // bytes of a 100-byte buffer gives 100. The pointer refers to the buffer's own memory, so it
    // must be used before the buffer is resized or freed.
    size = std::clamp(size, 0, buffer->m_size);
    bytes = buffer->m_pData;
    return true;
}

bool SpeaksWebSocket(const zqSocket* socket)
{
    return socket->IsTypeWebSocket();
}

// Returns the new slot id, or -1. The caller must hold SocketMutex, because the slot is allocated
// first and gets its socket only further down.
int32_t CreateSocket(int32_t type)
{
    if (type == eSocketType_bluetooth)
    {
        ReportError("Error: Bluetooth not yet implemented");
        return -1;
    }
    // Types outside the tcp to wss range fail without a script error, unlike Bluetooth and a full
    // table.
    if (type < eSocketType_tcp || type > eSocketType_wss)
        return -1;
    const int32_t id = Socket_AllocSlot();
    if (id < 0)
    {
        ReportError("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new zqSocket(type);
    socket->AllocReceiveBuffer(kScriptReceiveBuffer);
    socket->id = id;
    g_SocketSlots[id].socket = socket;
    // The remaining types are not given an OS socket at this point; F_NetworkCreateSocketExt asks
    // for one itself because it has to bind.
    if (type == eSocketType_udp || type == eSocketType_chunked || type == eSocketType_chunked2)
        socket->CreateOSSocket();
    return id;
}

NETWORK_BUILTIN(F_NetworkCreateSocket)
{
    ScopedLock lock(SocketMutex());
    RValue_FromReal(&result, CreateSocket(Arg_GetInt32(args, 0)));
}

NETWORK_BUILTIN(F_NetworkCreateSocketExt)
{
    ScopedLock lock(SocketMutex());
    const int32_t type = Arg_GetInt32(args, 0);
    const int32_t port = Arg_GetInt32(args, 1);
    int32_t id = CreateSocket(type);
    if (id >= 0)
    {
        zqSocket* socket = g_SocketSlots[id].socket;
        socket->CreateOSSocket();
        // A stream socket is never bound, so its port argument has no effect. For the others a
        // failed bind frees the slot again, and the script gets -1 instead of the id of an unbound
        // socket.
        if (type != eSocketType_stream && socket->Bind(port) != 0)
        {
            Socket_Free(id);
            id = -1;
        }
    }
    RValue_FromReal(&result, id);
}

NETWORK_BUILTIN(F_NetworkCreateServer)
{
    // Only the last argument differs from the raw variant below. The slot table is not touched
    // here, so no lock is taken.
    RValue_FromReal(&result, Network_CreateServer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                  Arg_GetInt32(args, 2), false));
}

NETWORK_BUILTIN(F_NetworkCreateServerRaw)
{
    RValue_FromReal(&result, Network_CreateServer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                  Arg_GetInt32(args, 2), true));
}

// The connect builtins: the async flag forced on for the call when asked.
int32_t ConnectCall(int argc, RValue* args, bool framed, bool forceAsync, bool raw)
{
    // The non-raw variants insist on exactly three arguments; the raw ones accept more and leave
    // the extra ones unread.
    if (!raw && argc != 3)
    {
        ReportError("Illegal argument count");
        return -1;
    }
    if (!HasArguments(argc, 3))
        return -1;
    ScopedLock lock(SocketMutex());
    zqSocket* socket = ReportedSocket(Arg_GetInt32(args, 0));
    if (socket == nullptr)
        return -1;
    const char* host = Arg_GetString(args, 1);
    const int32_t port = Arg_GetInt32(args, 2);
    // The async flag is global, so its value is kept and put back after the call.
    // F_NetworkSetConfig changes it under the same mutex, which is held here, so a script setting
    // cannot be lost in between.
    const bool wasAsync = g_network_async_connect;
    if (forceAsync)
        g_network_async_connect = true;
    int result;
    // Only a raw connect that was not forced async, on a socket that is not a WebSocket, goes
    // straight to Connect, with framing and handshake switched off. Other raw connects go through
    // ConnectWrap with framed set to false.
    if (raw && !framed && !forceAsync && !socket->IsTypeWebSocket())
    {
        socket->framed = socket->handshakeWanted = 0;
        result = socket->Connect(host, port);
    }
    else
        result = ConnectWrap(socket, host, port, framed);
    g_network_async_connect = wasAsync;
    // The async variants answer with the socket id: a result of 0 on slot 3 gives 3, anything else
    // gives -1. The others return the connect result as it is.
    if (forceAsync)
        return result == 0 ? socket->id : -1;
    return result;
}

NETWORK_BUILTIN(F_NetworkConnect)
{
    RValue_FromReal(&result, ConnectCall(argc, args, true, false, false));
}

NETWORK_BUILTIN(F_NetworkConnectAsync)
{
    RValue_FromReal(&result, ConnectCall(argc, args, true, true, false));
}

NETWORK_BUILTIN(F_NetworkConnectRaw)
{
    RValue_FromReal(&result, ConnectCall(argc, args, false, false, true));
}

NETWORK_BUILTIN(F_NetworkConnectRawAsync)
{
    RValue_FromReal(&result, ConnectCall(argc, args, false, true, true));
}

NETWORK_BUILTIN(F_NetworkSendPacket)
{
    // Set first, so that the early returns below report failure.
    RValue_FromReal(&result, -1.0);
    if (!HasArguments(argc, 3))
        return;
    ScopedLock lock(SocketMutex());
    zqSocket* socket = Socket_SlotSocket(Arg_GetInt32(args, 0));
    int32_t size = Arg_GetInt32(args, 2);
    const uint8_t* bytes = nullptr;
    // The order matters: BufferBytes clamps size before it is compared with 0, so an empty buffer
    // is refused as well as a requested size of 0. F_NetworkSendRaw has no such test and passes an
    // empty send on.
    if (socket == nullptr || !BufferBytes(Arg_GetInt32(args, 1), size, bytes) || size == 0)
        return;
    // A socket that belongs to a server is also judged by its type, so a ws client of a server
    // gets WebSocket messages even where IsTypeWebSocket says no.
    if (SpeaksWebSocket(socket) || (socket->ownerServer != nullptr && socket->type == eSocketType_ws))
        RValue_FromReal(&result, socket->SendWebSocket(bytes, size, true, false));
    else
        RValue_FromReal(&result, socket->SendPacket(bytes, size));
}

NETWORK_BUILTIN(F_NetworkSendRaw)
{
    RValue_FromReal(&result, -1.0);
    if (!HasArguments(argc, 3))
        return;
    const int32_t options = argc > 3 ? Arg_GetInt32(args, 3) : 0;
    if (options == (kSendBinary | kSendText))
    {
        ReportError("network_send_raw() - Invalid combined use of network_send_binary and network_send_text");
        return;
    }
    // Both bits together were rejected above, so this catches 4 and up. The cast to unsigned
    // covers negative values too: -1 becomes 4294967295.
    if (static_cast<uint32_t>(options) > 3)
    {
        ReportError("network_send_raw() - Invalid 'options' parameter");
        return;
    }
    ScopedLock lock(SocketMutex());
    zqSocket* socket = Socket_SlotSocket(Arg_GetInt32(args, 0));
    int32_t size = Arg_GetInt32(args, 2);
    const uint8_t* bytes = nullptr;
    if (socket == nullptr || !BufferBytes(Arg_GetInt32(args, 1), size, bytes))
        return;
    if (SpeaksWebSocket(socket) || (socket->ownerServer != nullptr && socket->type == eSocketType_ws))
    {
        RValue_FromReal(&result, socket->SendWebSocket(bytes, size, false, (options & kSendText) != 0));
        return;
    }
    // Binary and text are kinds of WebSocket message, so on any other socket giving either one is
    // an error and nothing is sent.
    if (options != 0)
    {
        ReportError((options & kSendBinary) != 0
                        ? "network_send_raw() - Invalid use of network_send_binary option with non-WebSocket socket"
                        : "network_send_raw() - Invalid use of network_send_text option with non-WebSocket socket");
        return;
    }
    // The script sees the whole clamped size or -1, never a partial count.
    RValue_FromReal(&result, socket->SendAll(bytes, static_cast<size_t>(size)) ? size : -1);
}

NETWORK_BUILTIN(F_NetworkSendBroadcast)
{
    RValue_FromReal(&result, -1.0);
    if (!HasArguments(argc, 4))
        return;
    const int32_t id = Arg_GetInt32(args, 0);
    const int32_t port = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 3);
    const uint8_t* bytes = nullptr;
    // A missing buffer is a script error here, where the packet and raw sends just answer -1. An
    // empty socket slot still gives -1 without an error.
    if (!BufferBytes(Arg_GetInt32(args, 2), size, bytes))
    {
        ReportError("Illegal Buffer ID");
        return;
    }
    ScopedLock lock(SocketMutex());
    zqSocket* socket = Socket_SlotSocket(id);
    if (socket == nullptr)
        return;
    const int sent = socket->Broadcast(port, bytes, size);
    // Broadcast reports success as 0, which becomes the number of bytes: 64 bytes sent give 64.
    // Any other value reaches the script unchanged.
    RValue_FromReal(&result, sent == 0 ? size : sent);
}

void SendUdp(RValue& result, int argc, RValue* args, bool framed)
{
    // Only the argument count is checked here; the ids, host and size go to Network_SendUdp as the
    // script gave them, and no lock is taken before that call.
    RValue_FromReal(&result, -1.0);
    if (!HasArguments(argc, 5))
        return;
    RValue_FromReal(&result, Network_SendUdp(Arg_GetInt32(args, 0), Arg_GetString(args, 1), Arg_GetInt32(args, 2),
                                             Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), framed));
}

NETWORK_BUILTIN(F_NetworkSendUdp)
{
    SendUdp(result, argc, args, true);
}

NETWORK_BUILTIN(F_NetworkSendUdpRaw)
{
    SendUdp(result, argc, args, false);
}

NETWORK_BUILTIN(F_NetworkResolve)
{
    char text[16];
    Socket_ResolveToText(Arg_GetString(args, 0), text);
    RValue_InitString(&result, text);
}

NETWORK_BUILTIN(F_NetworkDestroy)
{
    Socket_Free(Arg_GetInt32(args, 0));
}

NETWORK_BUILTIN(F_NetworkSetTimeout)
{
    RValue_FromReal(&result, 0.0);
    const int32_t id = Arg_GetInt32(args, 0);
    const int32_t readMs = Arg_GetInt32(args, 1);
    const int32_t writeMs = Arg_GetInt32(args, 2);
    if (Socket_SlotSocket(id) == nullptr)
        return;
    ScopedLock lock(SocketMutex());
    zqSocket* socket = Socket_SlotSocket(id);
    const int set = socket->SetTimeouts(readMs, writeMs);
    // Without an OS socket yet, the values wait for the socket.
    RValue_FromReal(&result, socket->osSocket < 0 ? 0 : set);
}

// The socket named by a network_set_config option; a server slot is the
// script error given, null when the slot holds nothing.
zqSocket* ConfigSocket(int32_t id, const char* serverError)
{
    SocketSlot* slot = Socket_GetSlot(id);
    if (slot == nullptr)
        return nullptr;
    // Passing null for serverError turns this check off, as option 4 does; a server slot then goes
    // on to the ordinary socket lookup.
    if (slot->server != nullptr && serverError != nullptr)
    {
        ReportError("%s", serverError);
        return nullptr;
    }
    return Socket_SlotSocket(id);
}

NETWORK_BUILTIN(F_NetworkSetConfig)
{
    // Options 0 to 3 and 5 leave this 0 even when no socket was found, so for them the result does
    // not tell whether the setting was applied. Only option 4 replaces it with the outcome of its
    // call.
    RValue_FromReal(&result, 0.0);
    if (!HasArguments(argc, 1))
        return;
    const int32_t option = Arg_GetInt32(args, 0);
    if (option < 0 || option > 5)
    {
        ReportError("network_set_config : unknown parameter");
        RValue_FromReal(&result, -1.0);
        return;
    }
    // Option 5 needs a value after the socket id; for the others the second argument is either the
    // value or the socket id.
    if (!HasArguments(argc, option == 5 ? 3 : 2))
        return;
    ScopedLock lock(SocketMutex());
    switch (option)
    {
    case 0:
        g_network_connect_timeout_ms = Arg_GetInt32(args, 1);
        return;
    case 1:
        // Stays in force for later connects; the async builtins override it for the length of one
        // call.
        g_network_async_connect = Arg_GetBool(args, 1);
        return;
    case 2:
    case 3:
        if (zqSocket* socket =
                ConfigSocket(Arg_GetInt32(args, 1), option == 2
                                                        ? "unable to enable reliable UDP on a server it must be a socket"
                                                        : "unable to disable reliable UDP on a server it must be a socket"))
            socket->reliableUdp = option == 2 ? 1 : 0;
        return;
    case 4:
        if (zqSocket* socket = ConfigSocket(Arg_GetInt32(args, 1), nullptr))
            RValue_FromReal(&result, socket->SetAvoidTimeWait());
        return;
    // Only option 5 arrives here, because the range was checked before the switch. A new option
    // needs that check widened and a case of its own.
    default:
        if (zqSocket* socket =
                ConfigSocket(Arg_GetInt32(args, 1), "unable to set WS Protocol on a server it must be a socket"))
            socket->webSocketProtocol = Arg_GetString(args, 2);
        return;
    }
}

struct NetworkRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// The script name, its handler and the argument count. network_set_config has -1 in place of a
// count, since what it needs depends on the option, and it checks the arguments itself.
const NetworkRow kRows[] = {
    {"network_create_socket", F_NetworkCreateSocket, 1},
    {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
    {"network_create_server", F_NetworkCreateServer, 3},
    {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
    {"network_connect", F_NetworkConnect, 3},
    {"network_connect_async", F_NetworkConnectAsync, 3},
    {"network_connect_raw", F_NetworkConnectRaw, 3},
    {"network_connect_raw_async", F_NetworkConnectRawAsync, 3},
    {"network_send_packet", F_NetworkSendPacket, 3},
    {"network_send_raw", F_NetworkSendRaw, 3},
    {"network_send_broadcast", F_NetworkSendBroadcast, 3},
    {"network_send_udp", F_NetworkSendUdp, 5},
    {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
    {"network_resolve", F_NetworkResolve, 1},
    {"network_destroy", F_NetworkDestroy, 1},
    {"network_set_timeout", F_NetworkSetTimeout, 3},
    {"network_set_config", F_NetworkSetConfig, -1},
};
} // namespace

void Network_InitFunctions()
{
    Network_FreeAllSockets();
    // The row count is computed from the table, so a builtin added to kRows is registered without
    // a change here.
    Function_AddRows(kRows, static_cast<int32_t>(sizeof kRows / sizeof kRows[0]), 1);
}

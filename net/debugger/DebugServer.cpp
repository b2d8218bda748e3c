/*
 * Runs the debugger link: it opens the listening server, checks logins, dispatches packets and
 * applies pause, step and breakpoint requests to the game. Debug_StartServer prepares
 * g_DebugState, Debug_SetConnected attaches a link, ProcessDebugPacket serves its packets and
 * Debug_OnDisconnected undoes what the debugger had set. The functions share g_DebugState, whose
 * paused flag must stay equal to g_DebuggerPaused. Between Debug_StartThread and Debug_StopThread
 * a helper thread serves the same server object. A separate UDP ping announces the port until a
 * debugger connects.
 */
#include "net/debugger/DebugServer.h"

#include "net/debugger/DebugGameData.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugQuery.h"
#include "runtime/debug/Debug_PauseState.h"
#include "net/debugger/Debug_Poll.h"
#include "host/window/HostWindow.h"
#include "net/sockets/EngineProtocol.h"
#include "net/sockets/Network_Sockets.h"
#include "net/sockets/SocketTable.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_WindowState.h"
#include "platform/window/Window_ViewPorts.h"
#include "base/console/Console.h"
#include "runtime/debug/Profiler.h"
#include "world/objects/Run_CommandCollision.h"
#include "world/objects/Run_CommandQuery.h"
#include "world/rooms/Run_Command_Room.h"
#include "base/time/Timing.h"
#include "base/gamedata/GameData_Header.h"
#include "base/window/MainWindowState.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/VM_Breakpoints.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/objects/CInstance.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"

#include <cstring>
#include <memory>
#include <sys/random.h>

DebugState g_DebugState;

namespace
{
constexpr int32_t kStreamServer = 0;
constexpr int32_t kOneDebugger = 1;
// A breakpoint entry's smallest form: address and set word, and in the
// newer format the condition length.
constexpr size_t kBreakpointBytes = 12;

// Breakpoint conditions stay alive while their table entries point at them.
std::vector<std::unique_ptr<std::vector<uint8_t>>> g_Conditions;

// Serves the link while a modal dialog blocks the main thread.
std::unique_ptr<Thread> g_Thread;

// Serves the server about every 16 ms. The stop flag is looked at after each pass, so a pass that
// has begun is finished before the thread ends.
int64_t ServeWhileBlocked(Thread* thread)
{
    for (;;) {
        if (g_DebugState.debugServer != nullptr)
            g_DebugState.debugServer->Process();
        if (thread->StopRequested())
            return 0;
        Thread_Sleep(16);
    }
}

// Draws half as many random bytes as the token has characters and writes each as two hex digits,
// high half first: the byte 0x3F becomes "3f".
std::string NewToken()
{
    uint8_t random[kDebugTokenSize / 2] = {};
    size_t got = 0;
    while (got < sizeof random)
    {
        // getrandom may deliver fewer bytes than asked for, or -1 when interrupted; the loop keeps
        // what has arrived and asks for the rest.
        const ssize_t n = getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (uint8_t byte : random)
    {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

// The bytecode word that a breakpoint address names: the code table index
// in the high half, the byte offset of an instruction word in the low half.
uint8_t* BreakpointWord(uint64_t address)
{
    // Address 0x0000000500000010, for example, names code index 5 and byte offset 16.
    const CCode* code = Code_GetByIndex(static_cast<int32_t>(address >> 32));
    const uint32_t offset = static_cast<uint32_t>(address);
    if (code == nullptr || code->m_pBytecode == nullptr || code->m_pBytecode->m_pCode == nullptr)
        return nullptr;
    const auto length = static_cast<uint32_t>(code->m_pBytecode->m_length);
    // The whole 4-byte word must lie inside the code. With a length of 20, offset 16 passes, 18 is
    // not aligned and 20 is past the last word. Testing length < 4 first keeps length - 4 from
    // wrapping.
    if (offset % 4 != 0 || length < 4 || offset > length - 4)
        return nullptr;
    return code->m_pBytecode->m_pCode + offset;
}

void SetBreakpoints(DebugPacketReader& request)
{
    uint32_t count = 0;
    // Address and set word make 8 + 4 = 12 bytes, and the condition length raises that to 16. The
    // condition's own bytes are checked entry by entry below.
    const size_t entryBytes = kBreakpointBytes + (g_fFormat2 ? 4 : 0);
    if (!request.Count(count, entryBytes))
    {
        g_pMainConsole->Output("Debugger: breakpoint count %u exceeds the packet\n", count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        uint64_t address = 0;
        uint32_t set = 0;
        uint32_t conditionLength = 0;
        // In the older format the condition length is not read and stays 0, so its breakpoints
        // carry no condition.
        if (!request.U64(address) || !request.U32(set) || (g_fFormat2 && !request.Count(conditionLength, 1)))
            return;
        auto condition = std::make_unique<std::vector<uint8_t>>(conditionLength);
        if (conditionLength > 0 && !request.Bytes(condition->data(), conditionLength))
            return;
        // The address is judged only after the entry has been read in full, so skipping a bad one
        // leaves the reader at the start of the next entry.
        uint8_t* word = BreakpointWord(address);
        if (word == nullptr)
        {
            g_pMainConsole->Output("Debugger: no code word at breakpoint %llx\n",
                                   static_cast<unsigned long long>(address));
            continue;
        }
        if (set == 0)
        {
            VM_ClearBreakpoint(word);
            continue;
        }
        VM_SetBreakpoint(word, static_cast<int32_t>(conditionLength),
                         conditionLength > 0 ? condition->data() : nullptr);
        // The breakpoint was given a pointer to this vector's bytes. Moving the unique_ptr leaves
        // those bytes where they are, and they are kept until Debug_ClearBreakpoints.
        if (conditionLength > 0)
            g_Conditions.push_back(std::move(condition));
    }
    // Reached only when every entry could be read; a packet that ends early leaves the flag as it
    // was, with the entries before that point already applied.
    g_DebugState.breakpointsReceived = 1;
}

// Stores the source, line and call depth where the step begins, then lifts the pause.
// Debug_SetPaused(false) in place of the two assignments would wipe the stored line and source,
// since it resets both.
void Step(uint32_t mode)
{
    // Without a running frame the step starts from nowhere: any line breaks.
    const VMFrame* frame = g_pCurrentVMFrame;
    DebugPauseState& state = Debug_PauseState;
    state.stepSource = frame != nullptr ? VM_CodeSource(frame) : nullptr;
    state.stepLine =
        frame != nullptr
            ? VMDebugInfo_GetSourceLine(VMDebugInfo_FindEntry(VM_CodeDebugTable(frame), frame->currentOffset),
                                        VM_CodeSource(frame), nullptr)
            : -1;
    state.stepDepth = frame != nullptr ? VM_CallDepth() : 0;
    g_DebugState.paused = 0;
    g_DebuggerPaused = 0;
    // Modes 0, 1 and 2 are kept and a larger one becomes 0. A packet without a mode also gives 0,
    // because the reader zeroes its output before it fails.
    Debug_PauseState.stepMode = mode <= 2 ? static_cast<int32_t>(mode) : 0;
}

void Restart()
{
    // Unlike Debug_ClearBreakpoints, this leaves g_Conditions alone and does not call
    // VM_ClearBreakpoints, so that Debug_ReapplyBreakpoints can apply the breakpoints again once
    // restartPending is set.
    VM_RemoveAllBreakpoints();
    Command_GameRestart();
    g_DebugState.restartPending = 1;
    // A paused game is released so that it can go on to the restart.
    if (g_DebugState.paused)
        Debug_SetPaused(false);
}

void AnswerInstanceUnderMouse(zqSocket* link, std::vector<uint8_t>& reply)
{
    reply.clear();
    DebugPacketWriter out(reply);
    out.U32(kDebuggerMagic);
    // The length is fixed at four 4-byte words, so it is written directly and needs no patch.
    out.U32(16);
    out.U32(15);
    out.S32(g_DebugState.instanceUnderMouse);
    Debug_Send(link, reply.data(), reply.size());
}
} // namespace

int Debug_StartServer(int32_t port)
{
    // Stopping resets g_DebugState as a whole, so it has to come before the new server and token
    // are stored.
    Debug_StopServer();
    auto* server = new zqServer(false);
    const int result = server->Start(kStreamServer, port, kOneDebugger, true);
    if (result != 0)
    {
        delete server;
        // Callers see 0 for success and a negative value for failure; a positive error from Start
        // becomes -1.
        return result < 0 ? result : -1;
    }
    g_DebugState.debugServer = server;
    // Each successful start makes a new token, which Debug_IsValidLogin expects right behind the
    // login record.
    g_DebugState.token = NewToken();
    g_pMainConsole->Output("Debugger listening on 127.0.0.1:%d token %s\n", server->listener->port,
                           g_DebugState.token.c_str());
    return 0;
}

void Debug_StopServer()
{
    DebuggerDestroyIPSocket();
    // Must run while the link is still stored, because Debug_OnDisconnected ignores a link that is
    // not the current one.
    if (g_DebugState.link != nullptr)
        Debug_OnDisconnected(g_DebugState.link);
    if (g_DebugState.debugServer != nullptr)
    {
        // The clients go before the server, since their list is part of it.
        for (size_t i = 1; i < g_DebugState.debugServer->clients.size(); ++i)
            delete g_DebugState.debugServer->clients[i];
        delete g_DebugState.debugServer;
    }
    g_DebugState = DebugState{};
    Debug_PauseState.quitting = false;
}

// Gives -1 when no server runs or it has no listener.
int32_t Debug_ServerPort()
{
    const zqServer* server = g_DebugState.debugServer;
    return server != nullptr && server->listener != nullptr ? server->listener->port : -1;
}

size_t Debug_LoginSize()
{
    return kLoginRecordSize + kDebugTokenSize;
}

bool Debug_IsValidLogin(const uint8_t* bytes, size_t length)
{
    // The order of these tests guards the reads: the exact length covers the login record and the
    // token behind it, and the size test keeps memcmp from reading past the stored token.
    const std::string& token = g_DebugState.token;
    return length == Debug_LoginSize() && token.size() == kDebugTokenSize &&
           Engine_IsLogin(bytes, kLoginRecordSize) &&
           std::memcmp(bytes + kLoginRecordSize, token.data(), kDebugTokenSize) == 0;
}

// A null link is ignored, and a failed send is only logged, so callers do not learn of either.
void Debug_Send(zqSocket* link, const uint8_t* bytes, size_t length)
{
    if (link != nullptr && !link->SendAll(bytes, length))
        g_pMainConsole->Output("Debugger: send of %zu bytes failed\n", length);
}

void ProcessDebugPacket(zqSocket* link, std::vector<uint8_t>& reply, const uint8_t* packet, size_t length)
{
    // The length is tested before the header words are read. The packet's own length word must
    // equal the number of bytes delivered; a mismatch in any word closes the link instead of
    // skipping the packet.
    if (length < kDebugRequestHeader || ReadU32LE(packet) != kDebuggerMagic ||
        ReadU32LE(packet + 4) != kDebuggerHeaderSize || ReadU32LE(packet + 8) != length)
    {
        link->CloseForError("not a debugger packet");
        return;
    }
    const uint32_t command = ReadU32LE(packet + 12);
    // Serves commands 6 and 9; Debug_ProcessQuery makes its own reader over the same bytes.
    DebugPacketReader request(packet + kDebugRequestHeader, length - kDebugRequestHeader);
    switch (command)
    {
    case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
        Debug_ProcessQuery(command, link, reply, packet, length);
        return;
    case 2:
        Debug_SendGameData(link, reply);
        return;
    // Commands 3, 4, 6, 9, 14 and 20 act on the game's state and build no reply.
    case 3:
        Debug_SetPaused(true);
        return;
    case 4:
        Debug_SetPaused(false);
        return;
    case 6: {
        uint32_t mode = 0;
        request.U32(mode);
        Step(mode);
        return;
    }
    case 9:
        SetBreakpoints(request);
        return;
    case 14:
        Restart();
        return;
    case 15:
        AnswerInstanceUnderMouse(link, reply);
        return;
    case 20:
        g_DebugState.quitRequested = 1;
        Debug_PauseState.quitting = true;
        g_pDebugConsole->Output("Got Debugger quit command\n");
        return;
    case 21:
        Debug_SendZqDebug(link, reply);
        return;
    default:
        g_pDebugConsole->Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int>(command));
        return;
    }
}

// Sets or lifts the pause for the profiler and both paused flags together. The stored step
// position is reset either way, so one left by an earlier Step does not outlast a plain pause or
// resume.
void Debug_SetPaused(bool paused)
{
    Profiler::SetPaused(paused);
    // On resume the game window comes to the front, unless there is none or it is fullscreen.
    if (!paused && g_MainWindow.handle != nullptr && !Window_GetFullscreen())
        HostWindow_Show(g_MainWindow.handle, HostShow::BringToFront);
    g_DebugState.paused = paused ? 1 : 0;
    g_DebuggerPaused = g_DebugState.paused;
    Debug_PauseState.stepLine = -1;
    Debug_PauseState.stepSource = nullptr;
}

void Debug_SetConnected(zqSocket* link)
{
    // With a debugger connected there is nothing left to announce, so the ping socket is closed.
    DebuggerDestroyIPSocket();
    g_DebugState.link = link;
    g_DebugState.connected = 1;
    Debug_Link = link;
    g_pDebugConsole->Output("Debugger connected\n");
}

void Debug_OnDisconnected(zqSocket* link)
{
    // The end of some other link must not undo the current session.
    if (link != g_DebugState.link)
        return;
    Debug_ClearBreakpoints();
    // Without this a paused game would stay stopped with no debugger left to resume it.
    Debug_SetPaused(false);
    g_DebugState.link = nullptr;
    g_DebugState.connected = 0;
    Debug_Link = nullptr;
    g_pDebugConsole->Output("Debugger disconnected\n");
    Profiler::SetEnabled(false);
    g_DebuggerUnpaced = 0;
}

void Debug_ClearBreakpoints()
{
    VM_RemoveAllBreakpoints();
    VM_ClearBreakpoints();
    // Freed last, once the breakpoint table has been cleared and no longer needs the condition
    // bytes.
    g_Conditions.clear();
}

void Debug_ReapplyBreakpoints()
{
    if (g_DebugState.debugServer == nullptr || !g_DebugState.restartPending)
        return;
    // Clearing the flag makes the breakpoints go back once per restart, however often this is
    // called.
    g_DebugState.restartPending = 0;
    VM_ApplyBreakpoints();
}

bool Debug_IsRestartPending()
{
    return g_DebugState.restartPending != 0;
}

void DebuggerDestroyIPSocket()
{
    // A negative id means that no ping socket is open, so repeated calls do nothing more than
    // clear the pinging flag.
    if (g_DebugState.pingSocket >= 0)
    {
        g_pDebugConsole->Output("DebuggerDestroyIPSocket %d\n", g_DebugState.pingSocket);
        Socket_Free(g_DebugState.pingSocket);
        g_DebugState.pingSocket = -1;
    }
    g_DebugState.pinging = 0;
}

void Debug_AppendConsoleOutput(const char* text)
{
    if (g_DebugState.debugServer == nullptr || text == nullptr)
        return;
    std::string& console = g_DebugState.console;
    if (console.capacity() < kDebugConsoleCapture)
        console.reserve(kDebugConsoleCapture);
    const size_t length = std::strlen(text);
    // A text that does not fit is dropped whole rather than cut, and a shorter one that comes
    // later may still be taken.
    if (console.size() + length <= kDebugConsoleCapture - 2)
        console.append(text, length);
}

void Debug_TrackInstanceUnderMouse()
{
    // The window-side record: the frame's copy is not updated while paused.
    const uint8_t down = g_InputWindow.buttonDown[0];
    // Only the change from up to down looks for an instance: the states 0, 1, 1, 0 cause one
    // lookup. Holding or releasing the button keeps the last result, while a press on an empty
    // spot stores -1.
    if (down == g_DebugState.lastMouseButton)
        return;
    g_DebugState.lastMouseButton = down;
    if (down == 0)
        return;
    const WindowPoint point = Window_ScreenToRoom(g_InputWindow.mouseX, g_InputWindow.mouseY);
    const CInstance* hit = Command_InstancePosition(static_cast<float>(point.x), static_cast<float>(point.y),
                                                    COLLISION_FILTER_ALL, nullptr);
    g_DebugState.instanceUnderMouse = hit != nullptr ? hit->m_id : -1;
}

int Debug_StartAnnouncing(int32_t port)
{
    ScopedLock lock(SocketMutex());
    DebuggerDestroyIPSocket();
    const int32_t id = Socket_AllocSlot();
    if (id < 0)
        return -1;
    auto* socket = new zqSocket(eSocketType_udp);
    socket->id = id;
    // The slot holds the socket before it is opened, so the failure path below only has to free
    // the slot.
    g_SocketSlots[id].socket = socket;
    if (socket->CreateOSSocket() != 0 && socket->osSocket < 0)
    {
        Socket_Free(id);
        return -1;
    }
    g_DebugState.pingSocket = id;
    g_DebugState.pingAddress = kDebugAnnounceAddress;
    g_DebugState.pingPort = port;
    g_DebugState.pinging = 1;
    // The first poll announces at once, whatever an earlier run left.
    g_DebugState.lastPing = Timing_GetTime() - kDebugAnnounceInterval;
    return 0;
}

void Debug_Announce(int64_t now)
{
    if (!g_DebugState.pinging || now - g_DebugState.lastPing < kDebugAnnounceInterval)
        return;
    ScopedLock lock(SocketMutex());
    // Stored before the socket is looked up, so a missing socket or a failed send also waits a
    // full interval before the next try.
    g_DebugState.lastPing = now;
    g_pDebugConsole->Output("PingIP %s Port:%d\n", g_DebugState.pingAddress.c_str(), g_DebugState.pingPort);
    if (Socket_SlotSocket(g_DebugState.pingSocket) == nullptr)
        return;
    static const char kPing[] = "VrS:Ping";
    // The size less one leaves out the terminating zero, so 8 bytes are sent.
    const int32_t sent =
        Network_SendDatagramBytes(g_DebugState.pingSocket, g_DebugState.pingAddress.c_str(), g_DebugState.pingPort,
                                  reinterpret_cast<const uint8_t*>(kPing), sizeof kPing - 1, true);
    g_pDebugConsole->Output("---sent= %d\n", sent);
}

void Debug_StartThread()
{
    if (g_DebugState.debugServer == nullptr)
        return;
    Profiler::SetPaused(true);
    // A second call pauses the profiler again but does not start a second thread.
    if (g_Thread != nullptr)
        return;
    g_Thread = std::make_unique<Thread>();
    if (!Thread_Start(g_Thread.get(), ServeWhileBlocked, nullptr, "Debugger Thread", kThreadPriorityNormal))
        g_Thread.reset();
}

void Debug_StopThread()
{
    if (g_Thread == nullptr)
        return;
    Profiler::SetPaused(false);
    // The stop must be requested before the join, or the loop in ServeWhileBlocked would not end
    // and the join would wait forever. The object is released last because the thread reads its
    // stop flag until it returns.
    g_Thread->RequestStop();
    Thread_Join(g_Thread.get());
    g_Thread.reset();
}

// The remote-debugger link: a debug server that exists only when the runner
// is started with the debugger option. It listens on 127.0.0.1 only, and a
// debugger must log in with the engine login record followed by the
// per-run token that the runner prints at start-up. Packets pause, run,
// step and restart the game, set breakpoints (named by code index and byte
// offset, checked against the code table) and query its state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class zqServer;
class zqSocket;

constexpr size_t kDebugTokenSize = 32; // hex digits
constexpr uint32_t kDebugMaxMarkers = 4096;
constexpr uint32_t kDebugMaxSamples = 128;
constexpr size_t kDebugConsoleCapture = 32 * 1024;
// Announcements stay on this machine.
constexpr const char* kDebugAnnounceAddress = "127.0.0.1";
constexpr int64_t kDebugAnnounceInterval = 500000; // microseconds

struct DebugMarker
{
    uint16_t category;
    std::string text;
};

struct DebugState
{
    zqServer* debugServer = nullptr;
    zqSocket* link = nullptr; // the logged-in debugger
    std::string token;
    int32_t pingSocket = -1;
    std::string pingAddress;
    int32_t pingPort = 0;
    uint8_t pinging = 0;
    int64_t lastPing = 0;
    uint8_t connected = 0;
    uint8_t paused = 0;
    uint8_t quitRequested = 0;
    uint8_t restartPending = 0;
    uint8_t breakpointsReceived = 0;
    int32_t instanceUnderMouse = -1;
    uint8_t lastMouseButton = 0;
    std::vector<DebugMarker> markers;
    uint8_t markerOverflow = 0;
    std::string console;
    // The shown runtime error that the paused-state dump reports.
    std::string errorMessage;
    std::vector<float> samples;
    // The older game-data format's samples: their total and count.
    double sampleTotal = 0;
    int64_t sampleCount = 0;
    std::vector<uint8_t> reply;
};

extern DebugState g_DebugState;

// Starts the debug server on 127.0.0.1 at the port (0: any free port) with
// a new random token, printed on the main console with the port. 0 or a
// negative failure.
int Debug_StartServer(int32_t port);
// Deletes the debug server and forgets the link and its collected data.
void Debug_StopServer();
int32_t Debug_ServerPort();
// Announces the runner with a "VrS:Ping" datagram to 127.0.0.1 at the port
// every half second until a debugger logs in. 0 or -1.
int Debug_StartAnnouncing(int32_t port);
// Sends the announcement when it is due (now in microseconds).
void Debug_Announce(int64_t now);

// The bytes a debugger sends to log in, and whether they are that.
size_t Debug_LoginSize();
bool Debug_IsValidLogin(const uint8_t* bytes, size_t length);

// One packet from the logged-in debugger.
void ProcessDebugPacket(zqSocket* link, std::vector<uint8_t>& reply, const uint8_t* packet, size_t length);
// One write of a whole reply on the link.
void Debug_Send(zqSocket* link, const uint8_t* bytes, size_t length);

void Debug_SetPaused(bool paused);
void Debug_SetConnected(zqSocket* link);
void Debug_OnDisconnected(zqSocket* link);
void Debug_ClearBreakpoints();
void Debug_ReapplyBreakpoints();
// Set by the debugger's restart command until the restart re-applies the
// breakpoints.
bool Debug_IsRestartPending();
void DebuggerDestroyIPSocket();
void Debug_AppendConsoleOutput(const char* text);
void Debug_TrackInstanceUnderMouse();
// Keeps the link served while a modal dialog blocks the main thread.
void Debug_StartThread();
void Debug_StopThread();

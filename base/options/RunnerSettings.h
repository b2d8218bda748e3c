// Runner settings chosen on the command line and read by start-up, the
// loader, the consoles and later subsystems. Settings that the options chunk
// and the options file also touch (show errors, in a window, sleep margin,
// debug mode and flags, tracing, store platform) live with the options in
// base/options/Options.h; the console files in g_ConsoleSettings
// (base/console/Console.h).
#pragma once

#include "base/options/Options.h"

#include <cstdint>
#include <string>

// Monitor choice of "-monitor" for wallpaper windows.
enum MonitorMode : int32_t
{
    MONITOR_MAIN = 0, // the primary monitor
    MONITOR_INDEX = 1, // monitorIndex, or the primary when it is not valid
    MONITOR_SPAN = 2, // all monitors together
};

struct RunnerSettings
{
    // Game data file to load: "data.win" beside the executable, replaced by
    // "-game"; empty when none is known.
    std::string gameFile;
    uint8_t executionMode = 1;  // "-oldexec" clears it
    uint8_t vmTrace = 0;        // "-vmtrace": bytecode tracing
    uint8_t extensionTrace = 0; // "-ext"
    uint8_t noErrors = 0;       // "-noerrors" was given (it also clears g_fShowErrors)
    uint8_t noAudio = 0;        // "-noaudio": the audio engine starts without a device
    uint8_t minidumpEnabled = 0;
    uint8_t minidumpFullMemory = 0;
    std::string minidumpDir;    // "-minidumpdir"; empty: the save area
    std::string exitTarget;     // "-exit": the game file of the next restart turn
    std::string dir;            // "-dir", stored only
    std::string zqDebugPath;    // "-zqdebugpath", stored only
    uint8_t record = 0;         // "-record": inputRecordFile receives the recording
    uint8_t playback = 0;       // "-playback": inputRecordFile is played back
    std::string inputRecordFile;
    uint8_t software = 0;       // "-software", stored only
    uint8_t intel = 0;          // "-intel", stored only
    uint8_t intelSecond = 0;
    uint8_t networkDebug = 0;   // "-networkdebug": sockets log their traffic
    uint8_t vanillaGfx = 0;     // "-vanillaGFX", stored only
    // "-headless": no main loop, no pick-a-file dialog, no dialogs at all,
    // no splash, no forced collections.
    uint8_t headless = 0;
    uint8_t gcEnabled = 1;      // automatic garbage collection ("-headless" and gc_enable clear it)
    std::string profileDumpFile; // "-profiledump" file and interval in seconds
    int32_t profileDumpInterval = 0;
    uint8_t singleVertexBuffer = 1; // "-multivb" clears it
    uint8_t noVertexBuffers = 0;    // "-novb"
    uint8_t vertexBufferMethodFromCommandLine = 0;
    uint8_t compressTextures = 0;   // stored only
    uint8_t manualVSync = 0;        // "-manualvsync"
    uint8_t manualVSyncFromCommandLine = 0;
    uint8_t noDirectInput = 0;      // "-nodirectinput"
    uint8_t runTest = 0;            // stored only
    uint8_t wallpaper = 0;          // "-wallpaper"
    int32_t debuggerPort = -1;      // "-debugger PORT": serve the remote debugger (0: any free port)
    int32_t debuggerAnnounce = -1;  // "-debugannounce PORT": announce the debug server to 127.0.0.1:PORT
    int32_t monitorMode = MONITOR_MAIN;
    int32_t monitorIndex = -1;
};

extern RunnerSettings g_RunnerSettings;

// Process-wide state of the runner's entry and main loop.
#pragma once

#include <cstdint>
#include <string>

struct RunnerProcess
{
    int32_t exitCode = 0;        // returned by the process; set by game_end and uncaught exceptions
    int32_t mainThreadId = 0;    // messages are pumped only on this thread
    std::string commandLine;     // UTF-8; replaced between restart turns by a relaunch
    std::string commandLineCopy; // plain duplicate kept beside it
    uint8_t running = 0;         // 1 while the main loop continues
    uint8_t quitReceived = 0;    // a quit message was taken from the queue
    uint32_t quitMessages = 0;   // quit messages taken from the queue, counted
    uint8_t gameEnding = 0;      // set while the game's end events run (after the main loop)
    uint8_t restart = 1;         // another restart turn follows
};

extern RunnerProcess g_RunnerProcess;

// Records the calling thread as the main thread.
void RunnerProcess_SetMainThread();
bool RunnerProcess_IsMainThread();

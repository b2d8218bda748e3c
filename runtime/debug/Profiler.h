// The frame profiler: per frame, the time spent in named scopes (runner
// stages, builtins, game code), kept as a tree of (group, id) nodes with call
// counts and times. It streams per-frame samples to the remote debugger or
// writes a summary file ("-profiledump"). Instrumented code opens scopes only
// while the frame flag is set, so an idle profiler costs one flag test.
#pragma once

#include <cstdint>

class IBuffer;

// Node groups: the id is a builtin index, a code index or a runner marker.
enum ProfilerGroup : uint32_t
{
    PROFILER_GROUP_BUILTIN = 0,
    PROFILER_GROUP_CODE = 1,
    PROFILER_GROUP_RUNNER = 6,
};

// Runner markers: indices into the marker-name table, opened by the frame,
// the step's stages and the dispatchers.
enum ProfilerMarker : uint32_t
{
    PROFILER_MARKER_HANDLE_COLLISION = 0,
    PROFILER_MARKER_PRECISE_COLLISION = 3,
    PROFILER_MARKER_HANDLE_STEP = 4,
    PROFILER_MARKER_HANDLE_INSTANCE_MOVEMENT = 5,
    PROFILER_MARKER_PHYSICS_WORLD_UPDATE = 6,
    PROFILER_MARKER_UPDATE_ACTIVE_LISTS = 7,
    PROFILER_MARKER_HANDLE_ALARM = 8,
    PROFILER_MARKER_HANDLE_MOUSE = 9,
    PROFILER_MARKER_HANDLE_OTHER = 10,
    PROFILER_MARKER_PARTICLE_UPDATE = 11,
    PROFILER_MARKER_DRAW_ROOM = 12,
    PROFILER_MARKER_DRAW_THE_ROOM = 13,
    PROFILER_MARKER_SPRITE_DRAW = 15,
    PROFILER_MARKER_SPRITE_DRAW_SIMPLE = 16,
    PROFILER_MARKER_SOUND_TICK = 17,
    PROFILER_MARKER_ROOM_SPEED_SYNC = 20,
    PROFILER_MARKER_DO_A_STEP = 21,
    PROFILER_MARKER_START_FRAME = 25,
    PROFILER_MARKER_END_FRAME = 26,
};

// Set while this frame is being profiled; main thread only.
extern uint8_t g_ProfileFrame;

class Profiler
{
public:
    // At every game start: dump mode with a file (resolved into the save
    // area when it names no folder), written every interval seconds.
    static void Init(const char* dumpFile, int32_t intervalSeconds);
    // Enabling returns the previous frame flag; disabling clears it.
    static bool SetEnabled(bool enabled);
    static void SetPaused(bool paused);

    static void FrameBegin();
    static void FrameEnd();
    static void StepBegin();
    static void StepEnd();
    static void Begin(uint32_t group, uint32_t id);
    static void End();
    // The close of a scope: ends the innermost scope when this frame is
    // profiled, otherwise nothing. In line: every code run closes one.
    static void EndIfEnabled()
    {
        if (g_ProfileFrame)
            End();
    }

    // The collected samples for the debugger, then a fresh start.
    static void WritePacket(IBuffer* buffer);
    // Writes the summary file.
    static void Dump();
    // Writes the final dump in dump mode.
    static void Shutdown();
    // Frees the collected nodes, stack and names.
    static void Free();
};

// A profiled scope: opened when this frame is profiled, closed at every
// exit, the unwinding of a script exception included.
class ProfilerScope
{
public:
    ProfilerScope(uint32_t group, uint32_t id)
    {
        if (g_ProfileFrame)
            Profiler::Begin(group, id);
    }
    ~ProfilerScope() { Profiler::EndIfEnabled(); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;
};

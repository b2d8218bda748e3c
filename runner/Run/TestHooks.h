// Test-only seams of the run loop: a fake clock and sleeper, unpaced frames,
// a fake current room and timeline table, a dump of the room's state, and a
// stand-in for the dialog tool.
// Production code never calls these; each resets to the real system with
// null (or false).
#pragma once

#include <cstdint>
#include <string>

class CTimeLine;
struct RunRoomAccess;
struct TimingSource;

// Replaces the clock, the sleep and the message pump, and restarts the
// clock's origin on the new source.
void TestHooks_SetTimingSource(const TimingSource* source);
// Replaces the current-room queries of the frame, step and dispatchers.
void TestHooks_SetRoomAccess(const RunRoomAccess* room);

using TimelineLookup = CTimeLine* (*)(int32_t index);
// Replaces the timeline table that timeline dispatch reads.
void TestHooks_SetTimelineLookup(TimelineLookup lookup);

// Frames without real waiting: the clock moves by what the frame sleeps (and
// a little per read), so a frame's wait takes no real time.
void TestHooks_SetUnpacedFrames(bool on);

// One line per instance of the current room's active list:
// "id object x y" and the twelve alarms.
std::string TestHooks_DumpInstances();

// Dialogs run this program in place of the desktop's dialog tool, as if a
// display existed (headless runs still show none); null or empty: the tool.
void TestHooks_SetDialogProgram(const char* program);

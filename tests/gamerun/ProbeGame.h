// The probe game: a writer-made game data file with one object whose native
// event functions (bound through the game module's code table) log what runs,
// and a room with two instances of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameModuleDescriptor;

// "frame event id", one line per event run.
extern std::vector<std::string> g_ProbeLog;
// The frame the test is running (0 while the game starts).
extern int32_t g_ProbeFrame;
// The frame whose first Step event raises a runaway user event; -1 never.
extern int32_t g_ProbeRecursionFrame;
// Whether the runaway event is caught by the event that raised it.
extern bool g_ProbeCatchRecursion;
// What the catch saw: the error and the deepest nesting that ran.
extern std::string g_ProbeRecursionError;
extern int32_t g_ProbeDeepest;

// Runs at the end of each Step event when set: drawing into the frame as a
// Draw event would.
extern void (*g_ProbeDraw)();
// The probe room's background colour (0xBBGGRR).
constexpr uint32_t kProbeRoomColour = 0x3366CC;

// The probe game's module: its code table, for Script_SetGameDescriptor
// (tests/gamerun/TestMain.cpp installs it).
void ProbeGame_FillDescriptor(GameModuleDescriptor& descriptor);

// Writes the probe game as "probe.win" into dir; returns its path.
std::string ProbeGame_Write(const std::string& dir);

// Test-only seams of the run loop: a fake clock and sleeper, unpaced frames,
// a fake current room and timeline table, a dump of the room's state, a
// stand-in for the dialog tool, a restart of the joystick events, observers
// of sounds and rooms, and whole runs of a game file. A game under test with
// scripted input is a TestGame (runner/run/TestGame.h), which a test script
// (runner/run/TestScript.h) drives from text.
// Production code never calls these; each resets to the real system with
// null (or false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Forgets whether joystick events are wanted and asks for a new presence
// check, as at start-up.
void TestHooks_ResetJoystickEvents();

// Frames without real waiting: the clock moves by what the frame sleeps (and
// a little per read), so a frame's wait takes no real time. Only the thread
// that switched them on moves it; a sleep on another thread (the
// collector's) waits until the clock passes its end, or at most as long
// as the real wait, and switching off ends it.
void TestHooks_SetUnpacedFrames(bool on);

// One line per instance of the current room's active list:
// "id object x y" and the twelve alarms.
std::string TestHooks_DumpInstances();

// Dialogs run this program in place of the desktop's dialog tool, as if a
// display existed (headless runs still show none); null or empty: the tool.
void TestHooks_SetDialogProgram(const char* program);

// Told of every sound that starts (its sound index and the new voice) and
// of every room entered, for the record of a game under test (TestGame.h);
// null: nobody.
using TestSoundPlayObserver = void (*)(int32_t sound, int32_t voice);
void TestHooks_SetSoundPlayObserver(TestSoundPlayObserver observer);
using TestRoomStartObserver = void (*)(int32_t room);
void TestHooks_SetRoomStartObserver(TestRoomStartObserver observer);

// Told of every sprite that game code draws through draw_sprite or the
// direct form of draw_sprite_ext, with whether a user shader is selected
// for it; null: nobody.
struct TestSpriteDraw
{
    int32_t sprite;
    float subimg, x, y, xscale, yscale, rot;
    uint32_t colour;
    float alpha;
    bool userShader;
};
using TestSpriteDrawObserver = void (*)(const TestSpriteDraw& draw);
void TestHooks_SetSpriteDrawObserver(TestSpriteDrawObserver observer);

// Told of every text drawn through draw_text_transformed_colour, with the
// font and horizontal alignment current then; null: nobody.
struct TestTextDraw
{
    float x, y;
    const char* text;
    uint32_t colour;
    int32_t font, halign;
};
using TestTextDrawObserver = void (*)(const TestTextDraw& draw);
void TestHooks_SetTextDrawObserver(TestTextDrawObserver observer);

// The companion port of the live-wallpaper link (a free one in tests);
// negative: the standard port 38183.
void TestHooks_SetWallpaperPort(int32_t port);

// A whole run of a game file for tests and tools, on a TestGame
// (runner/run/TestGame.h): the random generator fixed to a seed, a test
// script (runner/run/TestScript.h) run after the start-up, then unpaced
// frames up to a limit (or until the game ends), dumps of chosen instances'
// variables and PNG files of the drawn frame at chosen frames.
struct TestRunPicture
{
    int32_t frame = 0;
    std::string prefix; // the file is "<prefix><frame>.png"
};

struct TestRunPlan
{
    std::string gameFile;
    uint32_t seed = 0;
    // The run's length: the script's steps count toward it, and the run
    // goes on after the script until it is reached.
    int32_t frames = 1;
    std::string script;
    // Instances whose object index is in the list are dumped at each dump
    // frame, one line each: "frame id object name=value ...".
    std::vector<int32_t> dumpObjects;
    std::vector<std::string> dumpVariables;
    std::vector<int32_t> dumpFrames;
    std::vector<TestRunPicture> pictures;
};

struct TestRunResult
{
    bool started = false;  // the game entered its first room
    int32_t framesRun = 0; // fewer than asked when the game ended
    int32_t room = -1;     // the room after the last frame
    // The dumps and what the script printed, in the order they happened.
    std::string dump;
    std::vector<std::string> pngFiles; // those written
    // The script's first failure, naming its line; the run stops there.
    std::string error;
};

// Runs the plan and shuts the runner down again.
TestRunResult TestHooks_RunGame(const TestRunPlan& plan);
// The dump lines of one frame (see TestRunPlan).
std::string TestHooks_DumpVariables(int32_t frame, const std::vector<int32_t>& objects,
                                    const std::vector<std::string>& variables);
// Writes the drawn frame as a PNG file; false when there is none, or while
// pixels are discarded.
bool TestHooks_SaveApplicationSurface(const std::string& path);
// On: every frame still runs its draw events and sends every draw call to
// the GPU, which keeps no pixel of them; for long runs that look at no
// picture. Off again when the runner stops.
void TestHooks_SetPixelsDiscarded(bool on);

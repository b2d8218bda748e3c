// A game under test: the runner's real start-up on a game file with the
// random generator fixed to a seed, unpaced frames run on demand as the
// main loop runs them, scripted input fed as a player's (TestInput.h),
// rooms entered as room_goto enters them, instances found by object name,
// variables of any instance and globals read and written by name, and a
// record of the sounds started and the rooms entered. The runner is one per
// process: one TestGame runs at a time.
#pragma once

#include "runner/run/TestInput.h"
#include "runtime/objects/InstanceIds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RValue;

// A sound started or a room entered: when, which, and its name.
struct TestRecordEntry
{
    int32_t frame; // 0: during the start-up
    int32_t index;
    std::string name;
};

class TestGame
{
public:
    // A variable target: an instance id (100000 and up), an object index
    // (its first instance, descendants included) or the globals.
    static constexpr int32_t kGlobal = INSTANCE_ID_GLOBAL;
    static constexpr int32_t kFirstInstance = INSTANCE_ID_FIRST;

    TestGame() = default;
    ~TestGame() { Stop(); }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Starts the runner on the file up to its first room; false when the
    // game did not reach it (the runner is stopped again by Stop).
    bool Start(const std::string& gameFile, uint32_t seed);
    // Lets go of the input, shuts the runner down and frees its tables.
    void Stop();
    // Started and not ended.
    bool Running() const;
    // Why a started game no longer runs: empty while it runs; else "error: "
    // and the text of the error shown, "quit requested" when a quit message
    // ended it (the window closed, or a signal that the display layer turns
    // into a quit), or "game ended" (the game's own end or abort).
    std::string StopReason() const;
    // Frames run since the start.
    int32_t Frame() const { return m_frame; }
    int32_t Room() const;

    // Runs frames; false when the game ended before all of them ran.
    bool Step(int32_t frames = 1);
    // On: frames run and draw as ever but the GPU keeps no pixel, for long
    // runs that look at no picture (TestHooks_SetPixelsDiscarded).
    void DiscardPixels(bool on);
    // Called after each frame with its number.
    void OnFrame(std::function<void(int32_t frame)> callback) { m_onFrame = std::move(callback); }
    // Leaves the current room and enters the other between frames, as the
    // frame's end does after room_goto; false when there is no such room.
    bool GotoRoom(int32_t room);
    bool GotoRoom(const std::string& name);

    // Input, seen from the next frame on (keys and buttons: TestInput.h).
    bool PressKey(int32_t key) { return m_input.Key(key, true); }
    bool ReleaseKey(int32_t key) { return m_input.Key(key, false); }
    bool PressButton(int32_t pad, int32_t code) { return m_input.Button(pad, code, true); }
    bool ReleaseButton(int32_t pad, int32_t code) { return m_input.Button(pad, code, false); }
    bool MoveStick(int32_t pad, int32_t axis, double value) { return m_input.Stick(pad, axis, value); }

    // Instances and variables of the game that runs (these also serve a
    // runner started otherwise).
    // The object index of a name, or -1.
    static int32_t Object(const std::string& name);
    // The ids of the current room's instances of the object and its
    // descendants, in the room's order.
    static std::vector<int32_t> Find(const std::string& objectName);
    static std::vector<int32_t> Find(int32_t object);
    // The object index of an instance that exists, or -1.
    static int32_t ObjectOf(int32_t id);
    // A new instance of the object at (x, y) in the current room, made as
    // instance_create_depth makes it (its Create event run): its id, or -1
    // when there is no such object or no room. A script error of the Create
    // event goes to the caller.
    static int32_t Create(int32_t object, double x, double y);

    // Copies the variable (an element of it when index is 0 or more) of the
    // target into out; false when the name, the target or the element does
    // not exist. Builtin variables read through their getters.
    static bool Get(int32_t target, const std::string& name, RValue* out, int32_t index = -1);
    // The value as a number (nothing when not a number) or as the runtime
    // prints it (nothing when it cannot be read).
    static std::optional<double> Real(int32_t target, const std::string& name, int32_t index = -1);
    static std::optional<std::string> Text(int32_t target, const std::string& name, int32_t index = -1);
    // Writes the variable on the target (on every instance for an object
    // index); false when it cannot be written.
    static bool Set(int32_t target, const std::string& name, const RValue& value, int32_t index = -1);
    static bool Set(int32_t target, const std::string& name, double value, int32_t index = -1);
    static bool Set(int32_t target, const std::string& name, const std::string& value, int32_t index = -1);

    const std::vector<TestRecordEntry>& SoundPlays() const { return m_sounds; }
    const std::vector<TestRecordEntry>& RoomsEntered() const { return m_rooms; }

private:
    static void NoteSoundPlay(int32_t sound, int32_t voice);
    static void NoteRoomStart(int32_t room);

    bool m_started = false;
    int32_t m_frame = 0;
    TestInput m_input;
    std::function<void(int32_t)> m_onFrame;
    std::vector<TestRecordEntry> m_sounds;
    std::vector<TestRecordEntry> m_rooms;
};

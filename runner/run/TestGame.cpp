#include "runner/run/TestGame.h"

#include "audio/Audio_Sound.h"
#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "base/support/Random.h"
#include "base/test/TestHooks.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "host/window/HostWindow.h"
#include "platform/input/IO_WindowState.h"
#include "runner/errors/Error_Form.h"
#include "runner/startup/Startup.h"
#include "runner/process/ProcessEntry.h"
#include "runner/run/Run_RoomChange.h"
#include "runtime/buffers/BufferMutex.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "world/instances/Run_Command_Instance.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Command_Room.h"

namespace {

// The game the observers write to.
TestGame* s_current = nullptr;

constexpr uint32_t kGone = INSTANCE_DELETED | INSTANCE_DEACTIVATED;

int32_t ArrayIndex(int32_t index)
{
    return index < 0 ? ARRAY_INDEX_WHOLE_VALUE : index;
}

// Builtin rows past the per-instance ones (keyboard_key, room, ...) belong
// to no instance: they go to their getter and setter whatever the target.
bool IsGameWideBuiltin(int32_t id)
{
    return id >= g_InstanceBuiltinBoundary && id < g_BuiltinVariableCount;
}

// The object a variable target names, or null.
ZqObjectBase* TargetObject(int32_t target)
{
    if (target == TestGame::kGlobal)
        return Variable_GlobalObject();
    if (target >= TestGame::kFirstInstance) {
        CInstance* instance = Instance_FindById(target);
        return instance != nullptr && (instance->m_instanceFlags & kGone) == 0 ? instance : nullptr;
    }
    const std::vector<int32_t> ids = TestGame::Find(target);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

// Runs the access on the variable's id and the target's object; false when
// either is none. An access the game's code could not make (an element of a
// value that is no array) fails instead of ending the game.
template <typename Access>
bool OnVariable(int32_t target, const std::string& name, Access access)
{
    const int32_t id = Code_Variable_Find(name.c_str(), 0);
    ZqObjectBase* object = TargetObject(target);
    if (id < 0 || object == nullptr)
        return false;
    try {
        return access(id, object);
    } catch (const ZqTSLException&) {
        return false;
    }
}

// A game that ended leaves its end request and its game-end code spent; a
// new process has neither.
void ForgetGameEnd()
{
    g_NewRoom = ROOM_CHANGE_NONE;
    Command_ResetGameEndCode();
}

} // namespace

bool TestGame::Start(const std::string& gameFile, uint32_t seed)
{
    Stop();
    s_current = this;
    m_started = true;
    m_frame = 0;
    m_sounds.clear();
    m_rooms.clear();
    g_RunnerSettings.gameFile = gameFile;
    g_RunnerProcess.running = 0;
    ForgetGameEnd();
    // No error shown yet, as in a new process (a test may have set
    // error_occurred).
    ErrorForm_Reset();
    RunnerProcess_SetMainThread();
    // Each run's input starts as a new process's does: its first input
    // update takes the keyboard from the frame record, so that input given
    // before the first frame is dropped in every run alike.
    g_InputSyncPending = true;
    TestHooks_SetSoundPlayObserver(NoteSoundPlay);
    TestHooks_SetRoomStartObserver(NoteRoomStart);
    // The start-up runs the first room's events already: the clock and the
    // seed are fixed before it.
    TestHooks_SetUnpacedFrames(true);
    if (!InitRunner())
        return false;
    Random_SetSeed(seed);
    Runner_Startup();
    // The player's window has the keyboard, as the process entry gives it
    // after the start-up; a display without a desktop is told so.
    HostWindow_Focus(g_MainWindow.handle);
    if (!HostWindow_HasFocus(g_MainWindow.handle))
        HostWindow_InjectFocus(g_MainWindow.handle, true);
    ProcessMessages();
    return Running();
}

void TestGame::Stop()
{
    if (!m_started)
        return;
    m_input.ReleaseAll();
    TestHooks_SetUnpacedFrames(false);
    TestHooks_SetPixelsDiscarded(false);
    Runner_Shutdown();
    Runner_FreeAll();
    TestHooks_SetSoundPlayObserver(nullptr);
    TestHooks_SetRoomStartObserver(nullptr);
    ForgetGameEnd();
    s_current = nullptr;
    m_started = false;
}

bool TestGame::Running() const
{
    return m_started && g_RunnerProcess.running == 1 && Room_CurrentIndex() >= 0;
}

std::string TestGame::StopReason() const
{
    if (!m_started || Running())
        return "";
    if (g_ErrorShown != 0) {
        const RefString* text = Error_LastText();
        return std::string("error: ") + (text != nullptr ? RefString_Text(text) : "");
    }
    return g_RunnerProcess.quitReceived != 0 ? "quit requested" : "game ended";
}

int32_t TestGame::Room() const
{
    return m_started ? Room_CurrentIndex() : -1;
}

bool TestGame::Step(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        if (!Running())
            return false;
        ++m_frame;
        Runner_MainLoopTurn(Runner_DefaultSteps());
        if (m_onFrame)
            m_onFrame(m_frame);
    }
    return Running();
}

void TestGame::DiscardPixels(bool on)
{
    TestHooks_SetPixelsDiscarded(on && m_started);
}

bool TestGame::GotoRoom(int32_t room)
{
    if (!Running() || !Room_Exists(room))
        return false;
    Command_RoomGoto(room);
    // As at the frame's end: under the frame lock, and an error of the
    // rooms' events ends the game as it does there.
    try {
        BufferMutexGuard lock;
        lock.Acquire();
        Run_ProcessRoomChange();
    } catch (const ZqTSLException& thrown) {
        HandleUncaughtException(thrown);
    }
    return Running() && Room_CurrentIndex() == room;
}

bool TestGame::GotoRoom(const std::string& name)
{
    const int32_t room = Room_Find(name.c_str());
    return room >= 0 && GotoRoom(room);
}

int32_t TestGame::Object(const std::string& name)
{
    return Object_FindByName(name.c_str());
}

std::vector<int32_t> TestGame::Find(const std::string& objectName)
{
    const int32_t object = Object(objectName);
    return object >= 0 ? Find(object) : std::vector<int32_t>{};
}

std::vector<int32_t> TestGame::Find(int32_t object)
{
    std::vector<int32_t> ids;
    if (Room_CurrentIndex() < 0 || object < 0 || object >= kFirstInstance)
        return ids;
    InstanceIterator it;
    it.Begin(object, nullptr, nullptr, false);
    for (ZqObjectBase* found = it.Current(); found != nullptr; it.Next(), found = it.Current()) {
        const auto* instance = static_cast<const CInstance*>(found);
        if ((instance->m_instanceFlags & kGone) == 0)
            ids.push_back(instance->m_id);
    }
    return ids;
}

int32_t TestGame::ObjectOf(int32_t id)
{
    if (id < kFirstInstance)
        return -1;
    const auto* instance = static_cast<const CInstance*>(TargetObject(id));
    return instance != nullptr ? instance->m_objectIndex : -1;
}

int32_t TestGame::Create(int32_t object, double x, double y)
{
    if (Room_CurrentIndex() < 0 || object < 0 || object >= kFirstInstance)
        return -1;
    const CInstance* instance =
        Command_InstanceCreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    return instance != nullptr ? instance->m_id : -1;
}

bool TestGame::Get(int32_t target, const std::string& name, RValue* out, int32_t index)
{
    return OnVariable(target, name, [&](int32_t id, ZqObjectBase* object) {
        if (IsGameWideBuiltin(id))
            return Variable_BuiltIn_Get(object, id, ArrayIndex(index), out);
        if (target == kGlobal)
            return Variable_Global_GetValue(id, ArrayIndex(index), out, false, false);
        return Variable_GetValue_Object(object, id, ArrayIndex(index), out, false, false);
    });
}

std::optional<double> TestGame::Real(int32_t target, const std::string& name, int32_t index)
{
    ScopedValue value;
    if (!Get(target, name, &value.value, index))
        return std::nullopt;
    switch (RValue_GetKind(&value.value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        return RValue_ToReal(&value.value);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> TestGame::Text(int32_t target, const std::string& name, int32_t index)
{
    ScopedValue value;
    if (!Get(target, name, &value.value, index))
        return std::nullopt;
    ScopedTextBuilder text;
    TextBuilder_AppendValue(&text.builder, &value.value);
    return TextBuilder_Text(&text.builder);
}

bool TestGame::Set(int32_t target, const std::string& name, const RValue& value, int32_t index)
{
    return OnVariable(target, name, [&](int32_t id, ZqObjectBase* object) {
        if (IsGameWideBuiltin(id))
            return g_BuiltinVariables[id].writable != 0 && Variable_BuiltIn_Set(object, id, ArrayIndex(index), &value);
        if (target == kGlobal) {
            Variable_Global_SetValue(id, ArrayIndex(index), &value);
            return true;
        }
        if (target < kFirstInstance)
            return Variable_SetValue_Id(target, id, ArrayIndex(index), &value);
        return Variable_SetValue_Object(object, id, ArrayIndex(index), &value);
    });
}

bool TestGame::Set(int32_t target, const std::string& name, double value, int32_t index)
{
    ScopedValue number;
    RValue_FromReal(&number.value, value);
    return Set(target, name, number.value, index);
}

bool TestGame::Set(int32_t target, const std::string& name, const std::string& value, int32_t index)
{
    ScopedValue text;
    RValue_InitString(&text.value, value.c_str());
    return Set(target, name, text.value, index);
}

void TestGame::NoteSoundPlay(int32_t sound, int32_t)
{
    if (s_current != nullptr)
        s_current->m_sounds.push_back({s_current->m_frame, sound, Audio_GetSoundName(sound)});
}

void TestGame::NoteRoomStart(int32_t room)
{
    if (s_current != nullptr)
        s_current->m_rooms.push_back({s_current->m_frame, room, Room_Name(room)});
}

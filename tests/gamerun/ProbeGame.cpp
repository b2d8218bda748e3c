/*
 * Builds a one-object game from the table kCode in two forms: a data file and the native functions
 * behind the file's code entries. ProbeGame_FillDescriptor publishes the names and functions, and
 * ProbeGame_Write writes the same entries in the same order, so a position in the table links the
 * two. In the running game the handlers append to g_ProbeLog and read globals such as g_ProbeFrame
 * and g_ProbeDraw, which a test sets around its frames.
 */
#include "tests/gamerun/ProbeGame.h"

#include "platform/input/Builtins_IO.h"
#include "runtime/registry/GameModule.h"
#include "world/objects/Run_Event.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/instances/InstanceMotion.h"

#include <algorithm>

std::vector<std::string> g_ProbeLog;
int32_t g_ProbeFrame = 0;
int32_t g_ProbeRecursionFrame = -1;
bool g_ProbeCatchRecursion = true;
std::string g_ProbeRecursionError;
int32_t g_ProbeDeepest = 0;
void (*g_ProbeDraw)() = nullptr;

namespace {

void Log(ZqObjectBase* self, const char* event)
{
    g_ProbeLog.push_back(std::to_string(g_ProbeFrame) + " " + event + " " +
                         std::to_string(static_cast<CInstance*>(self)->m_id));
}

RValue* WalkScript(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return result;
}

void Nothing(ZqObjectBase*, ZqObjectBase*) {}

void Create(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "create");
    static_cast<CInstance*>(self)->m_alarms[3] = 3;
}

void BeginStep(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "begin");
}

void Alarm3(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "alarm3");
}

void NoKey(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "nokey");
}

// Starts the nesting that Runaway keeps going: event 7, 10 is bound to Runaway, which raises it
// again, and nothing in these handlers ends it. With g_ProbeCatchRecursion clear an error leaves
// through Step, and the rest of that Step, its draw hook included, does not run.
void RaiseRunaway(ZqObjectBase* self, ZqObjectBase* other)
{
    auto* instance = static_cast<CInstance*>(self);
    if (!g_ProbeCatchRecursion) {
        PerformEvent(self, other, instance->m_objectIndex, 7, 10);
        return;
    }
    // As a script's try around the call.
    try {
        PerformEvent(self, other, instance->m_objectIndex, 7, 10);
    } catch (const ZqTSLException& thrown) {
        g_ProbeRecursionError = thrown.Message();
    }
}

// keyboard_check(key), as translated code calls the builtin.
bool KeyHeld(int32_t key)
{
    RValue argument;
    RValue_FromReal(&argument, key);
    RValue result;
    RValue_InitUnset(&result);
    F_KeyboardCheck(result, nullptr, nullptr, 1, &argument);
    // Looks at the raw 64 bits, so a real 1.0 counts as held just as an integer 1 does, while 0.0
    // has no bit set.
    return result.v64 != 0;
}

// The arrow keys move the instance 4 pixels a step.
void WalkWithArrows(CInstance* instance)
{
    constexpr int32_t kLeft = 37;
    constexpr int32_t kRight = 39;
    // Both keys held give 4 - 4 = 0, and then the position is not written.
    const float dx = (KeyHeld(kRight) ? 4.0f : 0.0f) - (KeyHeld(kLeft) ? 4.0f : 0.0f);
    if (dx != 0.0f)
        Instance_SetPosition(instance, instance->m_x + dx, instance->m_y);
}

void Step(ZqObjectBase* self, ZqObjectBase* other)
{
    Log(self, "step");
    WalkWithArrows(static_cast<CInstance*>(self));
    // Id 100001 is the first of the room's two instances, so only that one starts the runaway.
    if (g_ProbeFrame == g_ProbeRecursionFrame && static_cast<CInstance*>(self)->m_id == 100001)
        RaiseRunaway(self, other);
    // Both instances get here, so the hook must bear being run more than once in a frame.
    if (g_ProbeDraw != nullptr)
        g_ProbeDraw();
}

void EndStep(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "end");
}

// User event 0 raising itself.
void Runaway(ZqObjectBase* self, ZqObjectBase* other)
{
    // Noted before the event is raised again, since the call below may leave by an exception.
    g_ProbeDeepest = std::max(g_ProbeDeepest, g_EventDepth);
    PerformEvent(self, other, static_cast<CInstance*>(self)->m_objectIndex, 7, 10);
}

struct ProbeEvent
{
    const char* name;
    void* function;
    // -1 keeps an entry in the code table but out of the object's events.
    int32_t type;
    int32_t subtype;
};

// Code index = position; the first two are the sample code entries that the
// variable and function chunks refer to.
const ProbeEvent kCode[] = {
    {"tsl_Script_walk", reinterpret_cast<void*>(WalkScript), -1, 0},
    {"tsl_Object_o_go_Create_0", reinterpret_cast<void*>(Nothing), -1, 0},
    {"tsl_Object_o_probe_Create_0", reinterpret_cast<void*>(Create), 0, 0},
    {"tsl_Object_o_probe_Step_1", reinterpret_cast<void*>(BeginStep), 3, 1},
    {"tsl_Object_o_probe_Alarm_3", reinterpret_cast<void*>(Alarm3), 2, 3},
    {"tsl_Object_o_probe_Keyboard_0", reinterpret_cast<void*>(NoKey), 5, 0},
    {"tsl_Object_o_probe_Step_0", reinterpret_cast<void*>(Step), 3, 0},
    {"tsl_Object_o_probe_Step_2", reinterpret_cast<void*>(EndStep), 3, 2},
    {"tsl_Object_o_probe_Other_10", reinterpret_cast<void*>(Runaway), 7, 10},
};
constexpr int32_t kCodeCount = static_cast<int32_t>(sizeof kCode / sizeof kCode[0]);

// Has to outlive the call that fills it: the descriptor receives only a pointer to this array.
CodeTableEntry s_codeTable[kCodeCount];

} // namespace

void ProbeGame_FillDescriptor(GameModuleDescriptor& descriptor)
{
    for (int32_t i = 0; i < kCodeCount; ++i)
        s_codeTable[i] = {kCode[i].name, kCode[i].function, nullptr};
    descriptor.codeTable = s_codeTable;
    descriptor.codeCount = kCodeCount;
}

std::string ProbeGame_Write(const std::string& dir)
{
    using namespace gamedata;
    GameDataWriter w;
    HeaderDesc h;
    h.projectName = "Probe";
    h.displayName = "Probe";
    h.roomOrder = {0};
    // Marker byte clear: the run sets up the profiler ("-profiledump").
    h.markerByte = 0;
    WriteHeader(w, h);
    WriteOptions(w, OptionsDesc{});
    w.AddStringTable();
    // Two instructions with an operand each per entry.
    const std::vector<uint8_t> bytecode(16, 0);
    std::vector<CodeEntryDesc> entries;
    for (const ProbeEvent& e : kCode)
        entries.push_back({e.name, bytecode, 0, 0, 0});
    CodeChunk c = WriteCode(w, entries);
    // The references use entries 0 and 1 and offsets 0 and 8, where the two instructions of each
    // 16-byte body start. Moving the first two rows of kCode or shortening the bytecode would
    // leave them pointing at something else.
    WriteVariables(w, c, VariablesDesc{3, 5, 2, {{"hp", -1, 100000, {{0, 0}, {1, 8}}}}});
    WriteFunctions(w, c, {{"show_debug_message", {{0, 8}}}}, {{std::string("tsl_Script_walk"), {"a", "b"}}});
    WriteScripts(w, {{std::string("tsl_Script_walk"), 0}});

    ObjectDesc probe;
    probe.name = "o_probe";
    for (int32_t i = 0; i < kCodeCount; ++i)
        if (kCode[i].type >= 0)
            probe.Event(kCode[i].type, kCode[i].subtype, i);
    WriteObjects(w, {probe});

    RoomDesc room;
    room.name = "rm_probe";
    room.colour = kProbeRoomColour;
    room.instances = {{10, 10, 0, 100001}, {20, 20, 0, 100002}};
    WriteRooms(w, {room});

    const std::string path = dir + "/probe.win";
    // A failed write shows as an empty path.
    return w.WriteFile(path) ? path : std::string();
}

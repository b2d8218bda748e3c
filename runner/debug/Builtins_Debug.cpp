/*
 * Implements the debug builtins: message printing, the overlay switch, and debug_event with its
 * memory and resource reports. Messages are turned into text and end in ShowDebugMessage_Print,
 * which writes the console and may add a debugger marker. debug_event creates a result struct,
 * lets RunCommand fill it or flip a global switch, then adds its own marker.
 * Debug_RegisterBuiltins hands the handlers to the library and has to run before scripts can call
 * them by name.
 */
#include "runner/debug/Builtins_Debug.h"

#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_ResourceCounts.h"
#include "graphics/backend/Graphics_ResourceCounts.h"
#include "library/builtins/LibraryBuiltin.h"
#include "library/builtins/String_Format.h"
#include "base/console/RemoteDebugger.h"
#include "platform/window/Builtins_Window.h"
#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "base/options/Options.h"
#include "world/rooms/Run_Room.h"
#include "runner/run/Run_TimeSources.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/code/DebugCallstack.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "base/memory/MemoryUsage.h"
#include "runtime/objects/CInstance.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/motion/Motion_Grid.h"
#include "runner/debug/DebugOverlay.h"
#include "world/paths/Path_Main.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace
{
// Members created with these attributes can be listed, rewritten and removed by the script that
// receives the struct.
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
constexpr size_t kLinePiece = 1023;
constexpr int32_t kMarkerCategory = 1;

// Second-format game data whose header leaves the debugger's markers on.
bool DebuggerMarkersEnabled() { return g_fFormat2 && g_GameHeader.markerByte == 0; }

// Strings are copied directly, with null text becoming empty; other kinds go through a text
// builder. The result owns its characters, so it outlives both the builder and the value.
std::string ValueText(const RValue* value)
{
    if (RValue_GetKind(value) == VALUE_STRING)
    {
        const char* text = RValue_GetStringText(value);
        return text != nullptr ? text : "";
    }
    ScopedTextBuilder text;
    TextBuilder_AppendValue(&text.builder, value);
    // Built with the explicit length, so the text is copied before the scoped builder goes away.
    return {TextBuilder_Text(&text.builder), static_cast<size_t>(text.builder.m_length)};
}

// Prints whichever text format(text) made.
template <typename Format>
void PrintFormatted(Format format)
{
    // Starts as undefined so that the formatter receives a valid value to overwrite. It is
    // destroyed only after printing, because the printer reads its text.
    RValue text;
    text.kind = VALUE_UNDEFINED;
    format(text);
    ShowDebugMessage_Print(&text);
    RValue_Destroy(&text);
}

// Only a string followed by further arguments is treated as a format. A lone string prints as it
// is, so placeholders in it stay untouched, and when the first value is not a string the extra
// arguments are ignored.
void F_ShowDebugMessage(RValue&, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    if (argc < 1)
        return;
    if (argc > 1 && RValue_GetKind(&args[0]) == VALUE_STRING)
        PrintFormatted([&](RValue& text) { F_String(text, self, other, argc, args); });
    else
        ShowDebugMessage_Print(&args[0]);
}

// Changes the fps bit alone, so an open panel or another overlay view stays as it was.
void F_ShowDebugOverlay(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (Arg_GetBool(args, 0))
        g_DebugFlags |= kDebugOverlayFps;
    else
        g_DebugFlags &= ~kDebugOverlayFps;
}

void F_ShowDebugMessageExt(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    PrintFormatted([&](RValue& text) { String_FormatFromArray(text, args, "string_build_ext"); });
}

// ---- debug_event

bool StartsWith(const char* text, const char* name, size_t length) { return std::strncmp(text, name, length) == 0; }

void SetInt64(ZqObjectBase* out, const char* name, int64_t value) { out->SetMemberInt64(name, value, kMemberAttributes); }

// The report prints the count of each table, the result holds the count,
// the highest used index and the table's size.
struct ReportLine
{
    // Borrowed: the struct belongs to the result value of debug_event, and this helper lives only
    // during one report.
    ZqObjectBase* out;
    bool quiet;

    // Prefix "list" yields the members listCount, listMaxIndex and listArrayAllocatedSize. Scripts
    // read these names, so changing a prefix changes the result they see.
    void Table(const char* prefix, const char* label, int32_t count, int32_t highest, int32_t allocated) const
    {
        const std::string base = prefix;
        out->SetMemberReal((base + "Count").c_str(), count, kMemberAttributes);
        out->SetMemberReal((base + "MaxIndex").c_str(), highest, kMemberAttributes);
        out->SetMemberReal((base + "ArrayAllocatedSize").c_str(), allocated, kMemberAttributes);
        Print(label, count);
    }

    template <typename T>
    void Ds(const DsTable<T>& table, const char* prefix, const char* label) const
    {
        // Starts at -1, below every valid index, so that an empty table need not look as if slot 0
        // were used.
        int32_t highest = -1;
        const int32_t count = table.CountInfo(&highest, nullptr);
        Table(prefix, label, count, highest, table.capacity);
    }

    // The counting function is a template argument, so one body serves every table whose counter
    // has this signature.
    template <int32_t (*CountInfo)(int32_t*, int32_t*)>
    void Counted(const char* prefix, const char* label) const
    {
        int32_t highest = -1;
        int32_t allocated = 0;
        const int32_t count = CountInfo(&highest, &allocated);
        Table(prefix, label, count, highest, allocated);
    }

    void Count(const char* member, const char* label, int32_t count) const
    {
        out->SetMemberReal(member, count, kMemberAttributes);
        Print(label, count);
    }

    // quiet silences the console only; the members have been stored by the time this runs. A null
    // label also prints nothing.
    void Print(const char* label, int32_t count) const
    {
        if (label != nullptr && !quiet)
            g_pMainConsole->Output("%s: %d\n", label, count);
    }
};

// Walks the active list of the current room, so the cost grows with the number of instances.
// ResourceCounts calls it only when a room exists.
int32_t ActiveInstanceCount()
{
    const RunRoomAccess& room = Run_Room();
    int32_t count = 0;
    for (CInstance* i = room.activeHead(); i != nullptr; i = room.activeNext(i))
        ++count;
    return count;
}

void ResourceCounts(ZqObjectBase* out, bool quiet)
{
    if (!quiet)
        g_pMainConsole->Output("Resource Counts\n");
    const ReportLine report{out, quiet};
    report.Ds(g_DsLists, "list", "DS Lists");
    report.Ds(g_DsMaps, "map", "DS Maps");
    report.Ds(g_DsQueues, "queue", "DS Queues");
    report.Ds(g_DsGrids, "grid", "DS Grids");
    report.Ds(g_DsPriorities, "priority", "DS Priority");
    report.Ds(g_DsStacks, "stack", "DS Stacks");
    report.Counted<MPGrid_GetCount>("mpGrid", "MP Grids");
    report.Counted<BufferManager_Count>("buffer", "Buffers");
    report.Count("surfaceCount", "Surfaces", Surface_Count());
    report.Counted<AudioEmitter_CountInfo>("audioEmitter", "Audio Emitters");
    report.Counted<ParticleSystem_CountSlots>("partSystem", "Particle Systems");
    report.Count("partEmitterCount", "Particle Emitters", ParticleEmitter_Count());
    report.Counted<ParticleType_CountSlots>("partType", "Particle Types");
    report.Count("timeSourceCount", "Time Sources", TimeSources_Count());
    report.Count("spriteCount", "Sprites", Sprite_Count());
    report.Count("pathCount", "Paths", Path_Count());
    report.Count("fontCount", "Fonts", Font_Count());
    report.Count("roomCount", "Rooms", Room_Count());
    report.Count("timelineCount", "Timelines", TimeLine_CountExisting());
    // Without a room the instanceCount member is left out rather than set to 0, so a reader must
    // allow for its absence.
    if (Run_Room().hasRoom())
        report.Count("instanceCount", "Instances", ActiveInstanceCount());
}

// The process's private memory: resident pages not shared with others.
int64_t PrivateMemoryBytes()
{
    // The first three fields of statm are total, resident and shared size, all in pages. With 5000
    // resident, 2000 shared and 4096-byte pages the result is 3000 * 4096 = 12288000 bytes. A file
    // that cannot be opened or parsed gives -1.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return -1;
    long long size = 0;
    long long resident = 0;
    long long shared = 0;
    const int read = std::fscanf(file, "%lld %lld %lld", &size, &resident, &shared);
    std::fclose(file);
    if (read != 3)
        return -1;
    return (resident - shared) * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// Commands match by case-sensitive prefix and the first match wins, so trailing text is ignored.
// The lengths keep On and Off apart: nine characters separate "VMTraceOn" from "VMTraceOf". An
// unknown command does nothing and leaves the struct empty.
void RunCommand(const char* command, bool quiet, ZqObjectBase* out)
{
    // Six characters are compared, so anything that begins with "DumpMe" lands here.
    if (StartsWith(command, "DumpMemory", 6))
    {
        uint64_t total = 0;
        uint64_t freeBytes = 0;
        uint64_t peak = 0;
        Debug_GetMemoryUsage(total, freeBytes, peak);
        SetInt64(out, "totalUsed", static_cast<int64_t>(total));
        SetInt64(out, "free", static_cast<int64_t>(freeBytes));
        SetInt64(out, "peakUsage", static_cast<int64_t>(peak));
        if (!quiet)
            MemoryUsage_Print(total, freeBytes, peak);
    }
    else if (StartsWith(command, "CrashNow", 8))
        __builtin_trap();
    else if (StartsWith(command, "VMTraceOn", 9))
        g_RunnerSettings.vmTrace = 1;
    else if (StartsWith(command, "VMTraceOff", 10))
        g_RunnerSettings.vmTrace = 0;
    else if (StartsWith(command, "VMBadRefsIgnore", 15))
        g_VMBadRefsIgnore = true;
    else if (StartsWith(command, "VMBadRefsCrash", 14))
        g_VMBadRefsIgnore = false;
    else if (StartsWith(command, "MultithreadGCOn", 15))
        g_GC.threadSwitch = true;
    else if (StartsWith(command, "MultithreadGCOff", 16))
        g_GC.threadSwitch = false;
    else if (StartsWith(command, "OutputDebugOn", 13))
        g_ConsoleSettings.outputDebugString = true;
    else if (StartsWith(command, "OutputDebugOff", 14))
        g_ConsoleSettings.outputDebugString = false;
    else if (StartsWith(command, "BreakOnError", 12))
        g_VMBreakOnError = true;
    else if (StartsWith(command, "ResourceCounts", 14))
        ResourceCounts(out, quiet);
    else if (StartsWith(command, "GetUsedMem", 10))
        SetInt64(out, "usedMem", PrivateMemoryBytes());
}

void F_DebugEvent(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The old result is released before the struct replaces it. Even a call without arguments
    // returns a struct, though an empty one.
    RValue_Destroy(&result);
    ZqObjectBase* out = RValue_NewStruct(&result);
    if (argc < 1)
        return;
    const char* command = Arg_GetString(args, 0);
    const bool quiet = argc > 1 && Arg_GetBool(args, 1);
    // Runs before the marker is added, so a command that traps leaves no marker.
    RunCommand(command, quiet, out);
    if (DebuggerMarkersEnabled())
        Debug_AddMarker(kMarkerCategory, command);
}
} // namespace

void ShowDebugMessage_Print(const RValue* value)
{
    const std::string text = ValueText(value);
    // Long texts go out in pieces, only the last one ending the line.
    const size_t pieces = text.size() <= kLinePiece + 1 ? 0 : (text.size() - 1) / kLinePiece;
    // 1024 characters still go out in one call. 1025 give one piece of 1023 and a last one of 2;
    // 2046 give 1023 and 1023, since (2046 - 1) / 1023 is 1. Subtracting 1 keeps the last piece
    // from being empty.
    for (size_t i = 0; i < pieces; ++i)
        g_pMainConsole->Output("%s", text.substr(i * kLinePiece, kLinePiece).c_str());
    g_pMainConsole->Output("%s\n", text.c_str() + pieces * kLinePiece);
    // The marker gets the whole text at once; only the console output is split.
    if (DebuggerMarkersEnabled())
        Debug_AddMarker(kMarkerCategory, text.c_str());
}

void Debug_RegisterBuiltins()
{
    // The last column is the argument count. Handlers with a fixed count index args without
    // checking argc, while those taking any number test argc themselves, so both must change
    // together.
    const LibraryBuiltinRow rows[] = {
        {"window_handle", F_WindowHandle, 0},
        {"window_device", F_WindowDevice, 0},
        {"show_debug_message", F_ShowDebugMessage, kLibraryAnyArgumentCount},
        {"show_debug_message_ext", F_ShowDebugMessageExt, 2},
        {"show_debug_overlay", F_ShowDebugOverlay, 1},
        {"debug_event", F_DebugEvent, kLibraryAnyArgumentCount},
        {"debug_get_callstack", F_DebugGetCallstack, 0},
    };
    Library_AddRows(rows);
}

/*
 * Serves the script-facing debug functions: it prints values to the main console, carries out
 * named debug commands and registers these builtins. Messages end in ShowDebugMessage_Print, which
 * turns a value into text and splits long text over several console calls; formatted messages go
 * through a formatting builtin first. A debug event creates a struct as its result, and RunCommand
 * either fills it with figures or changes a runner-wide global, which stays changed after the
 * call.
 */
#include "library/function/Debug_Builtins.h"

#include "library/function/LibraryBuiltin.h"
#include "library/function/String_Format.h"
#include "platform/input/Window_Builtins.h"
#include "runner/Base/Console.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runtime/Code/DebugCallstack.h"
#include "runtime/Code/ValueText.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MemoryUsage.h"
#include "runtime/Support/Support_DsTables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace
{
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
constexpr size_t kLinePiece = 1023;

// A string value's own text is used, with null taken as empty. Other kinds are written into a
// temporary heap buffer that is copied and freed here.
std::string ValueText(const RValue* value)
{
    if (RValue_GetKind(value) == VALUE_STRING)
    {
        const char* text = RValue_GetStringText(value);
        return text != nullptr ? text : "";
    }
    int32_t capacity = 256;
    char* start = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
    char* position = start;
    // Start, position and capacity go in by address, so the append can replace the buffer. The
    // length and the pointer to free must therefore be taken from them afterwards.
    RValue_AppendToString(&position, &start, &capacity, value);
    std::string text(start, static_cast<size_t>(position - start));
    MemoryManager::Free(start);
    return text;
}

// Prints whichever text the formatting builtin made of the arguments.
void PrintFormatted(TSLBuiltinFunction format, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    RValue text;
    // A builtin may release the old content of its result first, as F_DebugEvent does, so the
    // value needs a defined kind before the call.
    text.kind = VALUE_UNDEFINED;
    format(text, self, other, argc, args);
    ShowDebugMessage_Print(&text);
    RValue_Destroy(&text);
}

void F_ShowDebugMessage(RValue&, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    if (argc < 1)
        return;
    // Only a string followed by more arguments acts as a format. A lone string prints as it
    // stands, and after a non-string first argument the rest are ignored.
    if (argc > 1 && RValue_GetKind(&args[0]) == VALUE_STRING)
        PrintFormatted(F_String, self, other, argc, args);
    else
        ShowDebugMessage_Print(&args[0]);
}

void F_ShowDebugMessageExt(RValue&, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    PrintFormatted(F_StringExt, self, other, argc, args);
}

// ---- debug_event

bool StartsWith(const char* text, const char* name, size_t length) { return std::strncmp(text, name, length) == 0; }

void SetInt64(ZqObjectBase* out, const char* name, int64_t value) { out->SetMemberInt64(name, value, kMemberAttributes); }

template <typename T>
void AddTableCounts(ZqObjectBase* out, const DsTable<T>& table, const char* prefix, const char* label, bool quiet)
{
    int32_t highest = -1;
    int32_t length = 0;
    const int32_t count = table.CountInfo(&highest, &length);
    const std::string base = prefix;
    // The prefix "list" gives the members listCount, listMaxIndex and listArrayAllocatedSize. They
    // are set even when quiet, which only stops the console output.
    out->SetMemberReal((base + "Count").c_str(), count, kMemberAttributes);
    out->SetMemberReal((base + "MaxIndex").c_str(), highest, kMemberAttributes);
    out->SetMemberReal((base + "ArrayAllocatedSize").c_str(), table.capacity, kMemberAttributes);
    if (!quiet)
        g_pMainConsole->Output("%s: %d\n", label, count);
}

void ResourceCounts(ZqObjectBase* out, bool quiet)
{
    if (!quiet)
        g_pMainConsole->Output("Resource Counts\n");
    AddTableCounts(out, g_DsLists, "list", "DS Lists", quiet);
    AddTableCounts(out, g_DsMaps, "map", "DS Maps", quiet);
    AddTableCounts(out, g_DsQueues, "queue", "DS Queues", quiet);
    AddTableCounts(out, g_DsGrids, "grid", "DS Grids", quiet);
    AddTableCounts(out, g_DsPriorities, "priority", "DS Priority", quiet);
    AddTableCounts(out, g_DsStacks, "stack", "DS Stacks", quiet);
}

// The process's private memory: resident pages not shared with others.
int64_t PrivateMemoryBytes()
{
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
    // The statm figures are in pages, hence the scaling: 5000 resident and 1200 shared pages of
    // 4096 bytes give 3800 * 4096 = 15564800 bytes.
    return (resident - shared) * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// Commands match by prefix and case, so trailing text is ignored. The On and Off forms differ
// within the compared length, so neither can catch the other. An unknown command leaves the struct
// empty.
void RunCommand(const char* command, bool quiet, ZqObjectBase* out)
{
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
    else if (StartsWith(command, "MultithreadGCOn", 15))
        g_GC.threadSwitch = true;
    else if (StartsWith(command, "MultithreadGCOff", 16))
        g_GC.threadSwitch = false;
    else if (StartsWith(command, "OutputDebugOn", 13))
        g_ConsoleSettings.outputDebugString = true;
    else if (StartsWith(command, "OutputDebugOff", 14))
        g_ConsoleSettings.outputDebugString = false;
    else if (StartsWith(command, "ResourceCounts", 14))
        ResourceCounts(out, quiet);
    else if (StartsWith(command, "GetUsedMem", 10))
        SetInt64(out, "usedMem", PrivateMemoryBytes());
}

void F_DebugEvent(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_Destroy(&result);
    // The struct is made before the argument check, so a call without arguments still returns one,
    // with no members.
    ZqObjectBase* out = RValue_NewStruct(&result);
    if (argc < 1)
        return;
    const char* command = Arg_GetString(args, 0);
    const bool quiet = argc > 1 && Arg_GetBool(args, 1);
    RunCommand(command, quiet, out);
}
} // namespace

void ShowDebugMessage_Print(const RValue* value)
{
    const std::string text = ValueText(value);
    if (text.size() <= kLinePiece + 1)
    {
        g_pMainConsole->Output("%s\n", text.c_str());
        return;
    }
    // Subtracting 1 keeps the last piece from being empty: 2046 characters give one full piece
    // plus a final 1023, and 2047 give two plus a final 1. Only the final piece ends the line.
    const size_t pieces = (text.size() - 1) / kLinePiece;
    for (size_t i = 0; i < pieces; ++i)
        g_pMainConsole->Output("%s", text.substr(i * kLinePiece, kLinePiece).c_str());
    g_pMainConsole->Output("%s\n", text.substr(pieces * kLinePiece).c_str());
}

void Debug_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"window_handle", F_WindowHandle, 0},
        {"window_device", F_WindowDevice, 0},
        {"show_debug_message", F_ShowDebugMessage, kLibraryAnyArgumentCount},
        {"show_debug_message_ext", F_ShowDebugMessageExt, 2},
        {"debug_event", F_DebugEvent, kLibraryAnyArgumentCount},
        {"debug_get_callstack", F_DebugGetCallstack, 0},
    };
    Library_AddRows(rows);
}

/*
 * Times named scopes as a tree and reports the result as debugger packets or as a summary file.
 * Init prepares one state shared by the functions here, and FrameBegin raises g_ProfileFrame for
 * the frame. Between that and FrameEnd, Begin finds or adds a child of the current node and pushes
 * a marker; End pops it and adds the elapsed time to the node. FrameEnd sums the frame, samples
 * the tree for streaming and starts a dump when one is due. WritePacket empties what was
 * collected, while Dump leaves it in place.
 */
#include "runtime/debug/Profiler.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/gamedata/GameData_File.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameTiming.h"
#include "base/time/Timing.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/registry/Code_Function.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

uint8_t g_ProfileFrame = 0;

namespace
{
// The order is that of ProfilerMarker, whose values index this table: 21 is DoAStep. An entry
// added in the middle would shift the names after it.
const char* const kMarkerNames[] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
    "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame",
};
constexpr uint32_t kMarkerCount = sizeof(kMarkerNames) / sizeof(kMarkerNames[0]);

// This platform's number in the platform name table, and the table.
constexpr uint32_t kPlatform = 0;
const char* const kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};

constexpr size_t kInitialNodes = 128;
constexpr size_t kInitialMarkers = 10;
constexpr size_t kInitialStream = 32768;
constexpr size_t kMaxLine = 1022;

struct Node
{
    uint32_t key;
    uint64_t calls;
    uint64_t total; // microseconds
    // Links are indices into the node vector, -1 for none, so they survive its growth.
    int32_t firstChild;
    int32_t nextSibling;
    int32_t frameTime;
};

struct Marker
{
    uint32_t group;
    uint32_t id;
    int32_t node;
    int64_t start; // net of the profiler's overhead
};

struct ProfilerState
{
    bool initialised = false;
    bool enabled = false;
    bool paused = false;
    // Keeps WritePacket from resetting the tree while scopes are open.
    bool inFrame = false;
    bool streamMode = false;
    bool dumpMode = false;
    std::string dumpFile;
    int32_t interval = 0;
    int64_t lastDump = -1;
    std::vector<std::string> codeNames;
    bool codeNamesBuilt = false;
    int32_t builtinCount = 0;
    int64_t frameCount = 0;
    int64_t totalFrame = 0;
    int64_t totalStep = 0;
    int64_t totalBetween = 0;
    int64_t frameStart = 0;
    int64_t lastStep = 0;
    int32_t current = 0;
    // Microseconds spent inside Begin during this frame; scope and frame times leave them out.
    int64_t overhead = 0;
    std::vector<int32_t> stream;
    std::vector<Node> nodes;
    std::vector<Marker> stack;
};

ProfilerState s_state;

// Packs the group into the top 4 bits and the id into the low 28: group 6 with id 21 gives
// 0x60000015.
uint32_t MakeKey(uint32_t group, uint32_t id)
{
    return group << 28 | (id & 0x0fffffffu);
}

uint32_t KeyGroup(uint32_t key)
{
    return key >> 28;
}

uint32_t KeyId(uint32_t key)
{
    return key & 0x0fffffffu;
}

// The key as the debugger reads it.
int32_t WireKey(uint32_t key)
{
    // Group 6 with id 21 becomes 600021; ids need to stay below 100000 for the groups to remain
    // distinct.
    return static_cast<int32_t>(KeyId(key) + KeyGroup(key) * 100000u);
}

// Node 0 is the root. Its key 0 equals that of builtin 0, so the root is told apart by its index
// and not by its key.
void ResetNodes()
{
    s_state.nodes.clear();
    s_state.nodes.push_back(Node{0, 0, 0, -1, -1, 0});
    s_state.current = 0;
}

// The child of the current node with this key, appended when missing.
int32_t ChildWithKey(uint32_t key)
{
    std::vector<Node>& nodes = s_state.nodes;
    int32_t last = -1;
    for (int32_t c = nodes[s_state.current].firstChild; c != -1; c = nodes[c].nextSibling)
    {
        if (nodes[c].key == key)
            return c;
        last = c;
    }
    const int32_t added = static_cast<int32_t>(nodes.size());
    nodes.push_back(Node{key, 0, 0, -1, -1, 0});
    // Appending at the end keeps siblings in the order they were first seen; a first child hangs
    // from the parent instead.
    if (last == -1)
        nodes[s_state.current].firstChild = added;
    else
        nodes[last].nextSibling = added;
    return added;
}

// Closes the innermost scope; its net duration, 0 when none is open.
int64_t CloseScope()
{
    const int64_t now = Timing_GetTime();
    if (s_state.stack.empty())
        return 0;
    const Marker marker = s_state.stack.back();
    s_state.stack.pop_back();
    // Overhead is taken off as it stood at both ends, so only what accrued inside the scope is
    // removed. Opened at 1000 with overhead 10, the start is 990; closed at 1100 with overhead 15,
    // the duration is 1100 - 15 - 990 = 95.
    const int64_t duration = now - s_state.overhead - marker.start;
    Node& node = s_state.nodes[marker.node];
    ++node.calls;
    const int64_t counted = std::max<int64_t>(duration, 0);
    node.total += static_cast<uint64_t>(counted);
    // A clock that jumps (a paused or replaced time source) must not wrap
    // the frame's 32-bit sum.
    node.frameTime = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(node.frameTime) + counted, std::numeric_limits<int32_t>::max()));
    s_state.current = s_state.stack.empty() ? 0 : s_state.stack.back().node;
    return duration;
}

void AppendFrameSamples(int64_t frameTime)
{
    std::vector<int32_t>& stream = s_state.stream;
    std::vector<Node>& nodes = s_state.nodes;
    stream.push_back(static_cast<int32_t>(frameTime));
    stream.push_back(static_cast<int32_t>(s_state.lastStep));
    stream.push_back(static_cast<int32_t>(nodes.size()));
    if (nodes.size() < 2)
        return;
    for (Node& node : nodes)
    {
        stream.push_back(WireKey(node.key));
        stream.push_back(node.frameTime);
        // Cleared here so that the next sample holds one frame's time only.
        node.frameTime = 0;
        // The next sibling goes in the high half and the first child in the low half, with -1
        // stored as 0xffff: sibling 3 and no child give 0x0003ffff.
        stream.push_back(static_cast<int32_t>(static_cast<uint32_t>(node.nextSibling) << 16 |
                                              (static_cast<uint32_t>(node.firstChild) & 0xffffu)));
    }
}

void BuildCodeNames()
{
    s_state.codeNames.clear();
    for (int32_t i = 0; i < g_CodeObjects.count; ++i)
    {
        const CCode* code = Code_GetByIndex(i);
        s_state.codeNames.emplace_back(code != nullptr && code->m_pName != nullptr ? code->m_pName : "");
    }
    s_state.codeNamesBuilt = true;
}

std::string NodeName(uint32_t key)
{
    const uint32_t id = KeyId(key);
    switch (KeyGroup(key))
    {
    case PROFILER_GROUP_RUNNER:
        return std::string("[") + (id < kMarkerCount ? kMarkerNames[id] : "?") + "]";
    case PROFILER_GROUP_CODE:
        if (id < s_state.codeNames.size() && !s_state.codeNames[id].empty())
            return s_state.codeNames[id];
        return "<?>";
    case PROFILER_GROUP_BUILTIN:
        if (static_cast<int32_t>(id) < s_state.builtinCount && static_cast<int32_t>(id) < g_BuiltinFunctionCount)
            return g_pBuiltinFunctions[id].name;
        return "<?>";
    default:
        return "<?>";
    }
}

// One line of the dump, cut to the line limit, with its newline.
void WriteLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(std::FILE* file, const char* format, ...)
{
    char line[kMaxLine + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, file);
    std::fputc('\n', file);
}

// A quotient that is 0 instead of infinite or undefined when nothing was
// counted.
double Ratio(double value, double count)
{
    return count > 0.0 ? value / count : 0.0;
}

void WriteDump(std::FILE* file)
{
    struct Totals
    {
        uint64_t calls = 0;
        uint64_t total = 0;
    };
    // The same key can sit under several parents; its nodes are merged into one row. Times include
    // nested scopes, so rows overlap, and a scope that recurses into itself counts the inner time
    // again.
    std::map<uint32_t, Totals> merged;
    for (size_t i = 1; i < s_state.nodes.size(); ++i)
    {
        Totals& t = merged[s_state.nodes[i].key];
        t.calls += s_state.nodes[i].calls;
        t.total += s_state.nodes[i].total;
    }
    std::vector<std::pair<uint32_t, Totals>> rows(merged.begin(), merged.end());
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return a.second.total > b.second.total; });

    const double frames = static_cast<double>(s_state.frameCount);
    WriteLine(file, "%s (%s)", g_GameData.path.c_str(), kPlatform <= 18 ? kPlatformNames[kPlatform] : "?");
    WriteLine(file, "%-30s %d", "Frame Count:", static_cast<int32_t>(s_state.frameCount));
    WriteLine(file, "%-30s %d", "Frame total ms:", static_cast<int32_t>(s_state.totalFrame / 1000));
    WriteLine(file, "%-30s %.2f", "Average frame time(ms):", Ratio(s_state.totalFrame / 1000.0, frames));
    WriteLine(file, "%-30s %.2f", "Average step time(ms):", Ratio(s_state.totalStep / 1000.0, frames));
    WriteLine(file, "%s", "");
    WriteLine(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const auto& [key, t] : rows)
    {
        // With 6000 microseconds, 12 calls and 3 frames, the row shows 2.000 ms per frame, 0.500
        // ms per call and 4.000 calls per frame.
        const double ms = static_cast<double>(t.total) / 1000.0;
        const double calls = static_cast<double>(t.calls);
        WriteLine(file, "%-50s %-12.3f %-12.3f %.3f", NodeName(key).c_str(), Ratio(ms, frames), Ratio(ms, calls),
            Ratio(calls, frames));
    }
}

void WriteKind(IBuffer* buffer, int32_t kind, double value)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, value);
    buffer->Write(kind, &v);
}
} // namespace

void Profiler::Init(const char* dumpFile, int32_t intervalSeconds)
{
    s_state = ProfilerState();
    s_state.initialised = true;
    s_state.dumpMode = dumpFile != nullptr;
    s_state.streamMode = dumpFile == nullptr && !g_fFormat2;
    s_state.interval = intervalSeconds;
    s_state.stack.reserve(kInitialMarkers);
    s_state.nodes.reserve(kInitialNodes);
    ResetNodes();
    s_state.builtinCount = g_BuiltinFunctionCount;
    g_ProfileFrame = 0;
    if (s_state.streamMode)
        s_state.stream.reserve(kInitialStream);
    if (!s_state.dumpMode)
        return;
    // Dump mode starts profiling by itself; otherwise nothing is collected until SetEnabled.
    s_state.enabled = true;
    const std::string name = dumpFile;
    if (name.find_first_of("/\\") == std::string::npos)
    {
        char path[2048];
        LoadSave_ResolveSavePath(path, sizeof path, dumpFile);
        s_state.dumpFile = path;
    }
    else
        s_state.dumpFile = name;
}

// Enabling leaves the frame flag alone: FrameBegin raises it, so collection starts with a whole
// frame. Disabling takes effect at once, and markers still open are dropped by the FrameBegin that
// resumes profiling.
bool Profiler::SetEnabled(bool enabled)
{
    const bool previous = g_ProfileFrame != 0;
    s_state.enabled = enabled;
    if (!enabled)
        g_ProfileFrame = 0;
    return previous;
}

void Profiler::SetPaused(bool paused)
{
    s_state.paused = paused;
    if (paused)
        g_ProfileFrame = 0;
}

void Profiler::FrameBegin()
{
    if (!s_state.initialised || !s_state.enabled || s_state.paused)
    {
        g_ProfileFrame = 0;
        // Zero makes the next profiled frame skip the start-to-start sum, so an idle stretch is
        // not counted.
        s_state.frameStart = 0;
        return;
    }
    g_ProfileFrame = 1;
    s_state.inFrame = true;
    // The last frame's overhead is handed on before the reset, which must precede the first Begin
    // because marker starts are net of it.
    g_FrameTiming.profilerOverhead = s_state.overhead;
    s_state.overhead = 0;
    s_state.stack.clear();
    s_state.current = 0;
    const int64_t now = Timing_GetTime();
    if (s_state.frameStart != 0)
        s_state.totalBetween += now - s_state.frameStart;
    s_state.frameStart = now;
}

// Does not test the frame flag, so callers must; it also needs the root node that Init creates.
void Profiler::Begin(uint32_t group, uint32_t id)
{
    const int64_t now = Timing_GetTime();
    const int32_t node = ChildWithKey(MakeKey(group, id));
    s_state.stack.push_back(Marker{group, id, node, now - s_state.overhead});
    s_state.current = node;
    // The cost of finding or adding the node is charged to overhead, not to the scopes being
    // timed.
    s_state.overhead += Timing_GetTime() - now;
}

void Profiler::End()
{
    CloseScope();
}

void Profiler::StepBegin()
{
    Begin(PROFILER_GROUP_RUNNER, PROFILER_MARKER_DO_A_STEP);
}

// The step must be the innermost open scope here, since CloseScope pops whatever is on top.
// FrameEnd streams lastStep, so the step has to close before it.
void Profiler::StepEnd()
{
    const int64_t duration = CloseScope();
    s_state.totalStep += duration;
    s_state.lastStep = duration;
}

void Profiler::FrameEnd()
{
    s_state.inFrame = false;
    if (!g_ProfileFrame)
        return;
    const int64_t now = Timing_GetTime();
    const int64_t frameTime = now - s_state.frameStart - s_state.overhead;
    ++s_state.frameCount;
    s_state.totalFrame += frameTime;
    if (s_state.streamMode)
        AppendFrameSamples(frameTime);
    if (!s_state.dumpMode || s_state.interval <= 0)
        return;
    // The first frame only starts the clock; with an interval of 5, the next dump waits for
    // 5000000 microseconds.
    if (s_state.lastDump < 0)
        s_state.lastDump = now;
    else if (now - s_state.lastDump >= int64_t{s_state.interval} * 1000000)
    {
        Dump();
        s_state.lastDump = now;
    }
}

void Profiler::WritePacket(IBuffer* buffer)
{
    // A lone 0 as the frame count means nothing follows. Inside a frame the open markers still
    // point at nodes, so the tree cannot be sent and reset.
    if (s_state.inFrame || s_state.frameCount == 0)
    {
        WriteKind(buffer, BUFFER_S32, 0);
        return;
    }
    WriteKind(buffer, BUFFER_S32, static_cast<double>(s_state.frameCount));
    WriteKind(buffer, BUFFER_F32, static_cast<double>(s_state.totalFrame));
    WriteKind(buffer, BUFFER_F32, static_cast<double>(s_state.totalStep));
    WriteKind(buffer, BUFFER_F32, static_cast<double>(s_state.totalBetween));
    WriteKind(buffer, BUFFER_S32, static_cast<double>(s_state.nodes.size()));
    for (const Node& node : s_state.nodes)
    {
        WriteKind(buffer, BUFFER_U32, WireKey(node.key));
        WriteKind(buffer, BUFFER_U32, static_cast<double>(node.calls));
        WriteKind(buffer, BUFFER_U32, static_cast<double>(node.total));
        WriteKind(buffer, BUFFER_S32, node.firstChild);
        WriteKind(buffer, BUFFER_S32, node.nextSibling);
    }
    WriteKind(buffer, BUFFER_U32, s_state.streamMode ? 1 : 0);
    for (int32_t sample : s_state.stream)
        WriteKind(buffer, BUFFER_S32, sample);
    // Samples and markers refer to nodes by index, so they are emptied together with the tree.
    s_state.stream.clear();
    s_state.totalFrame = s_state.totalStep = s_state.totalBetween = 0;
    s_state.frameCount = 0;
    s_state.stack.clear();
    ResetNodes();
}

// Resets nothing, so each dump overwrites the file with the totals collected so far.
void Profiler::Dump()
{
    std::FILE* file = std::fopen(s_state.dumpFile.c_str(), "w");
    if (file == nullptr)
    {
        g_pMainConsole->Output("Dumping profile data to %s...FAILED to open file\n", s_state.dumpFile.c_str());
        return;
    }
    g_pMainConsole->Output("Dumping profile data to %s\n", s_state.dumpFile.c_str());
    if (!s_state.codeNamesBuilt)
        BuildCodeNames();
    WriteDump(file);
    std::fclose(file);
}

// With an interval of 0 or less, FrameEnd starts no dump, so this one writes the file.
void Profiler::Shutdown()
{
    if (s_state.initialised && s_state.dumpMode)
        Dump();
}

// The flag goes down with the state: Begin would index an empty node list until Init runs again.
void Profiler::Free()
{
    s_state = ProfilerState();
    g_ProfileFrame = 0;
}

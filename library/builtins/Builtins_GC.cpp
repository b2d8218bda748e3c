/*
 * Lets scripts steer and observe the garbage collector. The on/off switch lives in
 * g_RunnerSettings, while the target time and the frame counter live in g_GC, so a change made
 * here is seen by other users of those globals. F_GcGetStats takes one copy of the collector's
 * figures and builds a new struct from it, which does not follow later collections.
 */
#include "library/builtins/Builtins_GC.h"

#include "base/options/RunnerSettings.h"
#include "library/builtins/Array_Build.h"
#include "library/builtins/LibraryBuiltin.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"

#include <algorithm>

namespace
{
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

void F_GcCollect(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { GC_RequestCollection(); }

// The automatic collections are switched; the write barriers stay on, so
// switching back never frees a live object.
void F_GcEnable(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    g_RunnerSettings.gcEnabled = Arg_GetBool(args, 0) ? 1 : 0;
}

void F_GcIsEnabled(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, g_RunnerSettings.gcEnabled != 0 ? 1.0 : 0.0);
}

void F_GcTargetFrameTime(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Negative times are raised to 0. The explicit type is needed because the literal 0 is an int.
    g_GC.targetTime = std::max<int64_t>(Arg_GetInt64(args, 0), 0);
}

void F_GcGetTargetFrameTime(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Releases what the result held before its fields are overwritten directly. A 64-bit integer
    // also keeps large times exact, which a real cannot do above 2^53.
    RValue_Destroy(&result);
    result.v64 = g_GC.targetTime;
    result.flags = 0;
    result.kind = VALUE_INT64;
}

void F_GcGetStats(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    GC_Stats stats = {};
    // Zero figures when no collection ran in this frame.
    const bool valid = GC_GetStats(&stats);
    // With collectorFrame 41 and frame 42, the touched and collected counts and the traversal time
    // read 0, while collection_time and generation_collected still come from the stored figures.
    // The counts per generation depend on valid alone.
    const bool ran = valid && stats.collectorFrame == g_GC.frame;
    RValue_Destroy(&result);
    ZqObjectBase* out = RValue_NewStruct(&result);
    out->SetMemberReal("objects_touched", ran ? stats.objectsTouched : 0, kMemberAttributes);
    out->SetMemberReal("objects_collected", ran ? stats.objectsCollected : 0, kMemberAttributes);
    out->SetMemberReal("traversal_time", ran ? static_cast<double>(stats.traversalTime) : 0.0, kMemberAttributes);
    out->SetMemberReal("collection_time", static_cast<double>(stats.collectionTime), kMemberAttributes);
    out->SetMemberReal("gc_frame", g_GC.frame, kMemberAttributes);
    out->SetMemberReal("generation_collected", stats.generationsCollected, kMemberAttributes);
    out->SetMemberReal("num_generations", GC_GENERATION_COUNT, kMemberAttributes);
    RValue counts;
    // Gives the local a defined kind before Array_NewResult treats it as a result slot.
    counts.kind = VALUE_UNDEFINED;
    RefDynamicArrayOfRValue* array = Array_NewResult(counts);
    // The argument is the last index, so this makes one slot per generation before the loop writes
    // to them.
    array->GrowTo(GC_GENERATION_COUNT - 1);
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        RValue_FromReal(array->ElementAt(g), valid ? stats.objectsPerGeneration[g] : 0);
    out->SetMemberValue("num_objects_in_generation", &counts, kMemberAttributes);
    // The local is released by hand, and only after SetMemberValue has read the array from it.
    RValue_Destroy(&counts);
}
} // namespace

void GC_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"gc_collect", F_GcCollect, 0},
        {"gc_enable", F_GcEnable, 1},
        {"gc_is_enabled", F_GcIsEnabled, 0},
        {"gc_get_stats", F_GcGetStats, 0},
        {"gc_target_frame_time", F_GcTargetFrameTime, 1},
        {"gc_get_target_frame_time", F_GcGetTargetFrameTime, 1},
    };
    Library_AddRows(rows);
}

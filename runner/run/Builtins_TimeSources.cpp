/*
 * Gives game code its time source, call_later and beat conversion builtins, mostly as thin
 * wrappers over the TimeSource_ functions. A typical call reads an id, finds the source, tests its
 * kind against a set of accepted kinds, and only then casts and acts; failures are reported on the
 * console or through ReportError. Game code knows a source by its numeric m_id. Templates produce
 * the similar state changes and queries, and a table at the end lists all the builtins for
 * registration.
 */
#include "runner/run/Builtins_TimeSources.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runner/run/Run_TimeSources.h"
#include "runner/run/TimeSource.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/registry/Code_Function.h"

#include <limits>

namespace
{
// Kind sets that the operations accept.
constexpr uint32_t kStateful = 1u << TIME_SOURCE_STATEFUL | 1u << TIME_SOURCE_CONFIGURABLE;
constexpr uint32_t kConfigurable = 1u << TIME_SOURCE_CONFIGURABLE | 1u << TIME_SOURCE_SELF_DESTROYING;

// A set has bit k for kind k, so a kind of value 2 is tested by moving bit 2 down to bit 0. Kind
// values must stay below 32, because a larger shift of a 32-bit number is undefined.
bool Accepts(uint32_t kinds, const CTimeSource* source)
{
    return ((kinds >> source->m_kind) & 1u) != 0;
}

void SetUndefined(RValue& result)
{
    RValue_Destroy(&result);
    result.v64 = 0;
    result.kind = VALUE_UNDEFINED;
}

// A query's number; -1 (not found, no such property) reads as undefined.
void SetQuery(RValue& result, double value)
{
    // Compared exactly, so a getter must keep -1.0 for "no value" and cannot report it as a real
    // answer.
    if (value == -1.0)
    {
        SetUndefined(result);
        return;
    }
    RValue_Destroy(&result);
    RValue_FromReal(&result, value);
}

void SetNumber(RValue& result, double value)
{
    RValue_Destroy(&result);
    RValue_FromReal(&result, value);
}

void PrintMissing(int32_t id)
{
    g_pMainConsole->Output("Error: Index %d does not correspond to an existing time source\n", id);
}

// The source named by the first argument, or null after the console line.
CTimeSource* FindArg(RValue* args)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CTimeSource* source = TimeSource_Find(id);
    if (source == nullptr)
        PrintMissing(id);
    return source;
}

CConfigurableTimeSource* AsConfigurable(CTimeSource* source)
{
    // The cast is unchecked: call this only after Accepts(kConfigurable, source) has given true.
    return static_cast<CConfigurableTimeSource*>(source);
}

// Time in the source's units: microseconds read as seconds.
double InUnits(const CConfigurableTimeSource* source, int64_t ticks)
{
    // 1500000 ticks read as 1.5 for a source in seconds; in other units 90 ticks stay 90.0.
    return source->m_units == TIME_SOURCE_SECONDS ? static_cast<double>(ticks) / 1000000.0
                                                  : static_cast<double>(ticks);
}

// Arguments 2 to 7 of create and reconfigure: units, callback, [arguments
// array], [repetitions], [expiry type].
struct Configuration
{
    double period;
    int32_t units;
    RValue* callback;
    RValue* arguments;
    int64_t repetitions;
    int32_t expiry;
};

// The index of the period is passed as first, which is 1 for both callers. With argc 5 the
// arguments array is args[4], and repetitions and expiry keep their default of 1; with argc 7,
// args[5] and args[6] replace these. The two pointers lead into args, so the result must not
// outlive the builtin's call.
Configuration ReadConfiguration(int argc, RValue* args, int first)
{
    Configuration c{Arg_GetReal(args, first), Arg_GetInt32(args, first + 1), &args[first + 2], nullptr, 1, 1};
    if (argc > first + 3)
        c.arguments = &args[first + 3];
    if (argc > first + 4)
        c.repetitions = Arg_GetInt64(args, first + 4);
    if (argc > first + 5)
        c.expiry = Arg_GetInt32(args, first + 5);
    return c;
}

void F_TimeSourceCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Set before anything can fail, so each early return below leaves -1 as the answer.
    SetNumber(result, -1.0);
    if (argc < 4 || argc > 7)
    {
        ReportError("time_source_create: 4-7 arguments are required");
        return;
    }
    CTimeSource* parent = FindArg(args);
    if (parent == nullptr)
        return;
    const Configuration c = ReadConfiguration(argc, args, 1);
    CConfigurableTimeSource* source =
        TimeSource_CreateConfigurable(parent, c.period, c.units, c.callback, c.arguments, c.repetitions, c.expiry);
    if (source == nullptr)
    {
        g_pMainConsole->Output("Error: Failed to create the time source\n");
        return;
    }
    SetNumber(result, source->m_id);
}

void F_TimeSourceDestroy(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 1)
        return;
    CTimeSource* source = FindArg(args);
    if (source == nullptr)
        return;
    const bool tree = argc > 1 && Arg_GetBool(args, 1);
    if (tree)
    {
        TimeSource_Destroy(source, true);
        return;
    }
    if (!Accepts(kConfigurable, source))
    {
        g_pMainConsole->Output("Error: Cannot destroy a built-in time source\n");
        return;
    }
    // Without the tree flag children have to go first, so that none is left with a destroyed
    // parent.
    if (source->ChildCount() > 0)
    {
        g_pMainConsole->Output(
            "Error: Cannot destroy the time source (index %d) until its children have been destroyed\n",
            source->m_id);
        return;
    }
    TimeSource_Destroy(source, false);
}

// The state builtins: the source, when found and of an accepted kind.
template <void (*Change)(CTimeSource*), uint32_t kKinds>
void F_StateChange(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CTimeSource* source = FindArg(args);
    if (source == nullptr)
        return;
    // Both template parameters are fixed at compile time, which gives each table row its own
    // function with the plain builtin signature. The kind set also picks the message: start, pause
    // and resume use kStateful, stop and reset use kConfigurable, and comparing the function
    // pointer tells those last two apart.
    if (Accepts(kKinds, source))
        Change(source);
    else if (kKinds == kStateful)
        g_pMainConsole->Output("Error: Cannot change the state of a stateless built-in time source\n");
    else if (Change == TimeSource_Stop)
        g_pMainConsole->Output("Error: Cannot stop a built-in time source\n");
    else
        g_pMainConsole->Output("Error: Cannot reset a built-in time source\n");
}

void F_TimeSourceReconfigure(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 4 || argc > 7)
    {
        ReportError("time_source_reconfigure: 4-7 arguments are required");
        return;
    }
    // The first argument is the source itself here, where create takes the parent; the rest has
    // the same layout, so both share ReadConfiguration.
    CTimeSource* source = FindArg(args);
    if (source == nullptr)
        return;
    if (!Accepts(kConfigurable, source))
    {
        g_pMainConsole->Output("Error: Cannot reset a built-in time source\n");
        return;
    }
    const Configuration c = ReadConfiguration(argc, args, 1);
    AsConfigurable(source)->Configure(c.period, c.units, c.callback, c.arguments, c.repetitions, c.expiry);
}

// The getters of configurable sources: the value, or -1 (undefined).
template <double (*Get)(const CConfigurableTimeSource*)>
void F_Query(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CTimeSource* source = FindArg(args);
    // Get runs only when both tests pass, which is what makes the cast valid.
    SetQuery(result, source != nullptr && Accepts(kConfigurable, source) ? Get(AsConfigurable(source)) : -1.0);
}

double GetPeriod(const CConfigurableTimeSource* s)
{
    return InUnits(s, s->m_period);
}
double GetRepsCompleted(const CConfigurableTimeSource* s)
{
    return static_cast<double>(s->m_repetitionsCompleted);
}
double GetRepsRemaining(const CConfigurableTimeSource* s)
{
    return static_cast<double>(s->m_repetitionsRemaining);
}
double GetUnits(const CConfigurableTimeSource* s)
{
    return s->m_units;
}
double GetTimeRemaining(const CConfigurableTimeSource* s)
{
    // Clamped at zero: with a period of 1000000 in seconds, 400000 elapsed gives 0.6, and 1250000
    // gives 0 instead of -0.25. This also keeps an overrun of one tick from looking like the -1
    // that means undefined.
    return InUnits(s, s->m_period > s->m_elapsed ? s->m_period - s->m_elapsed : 0);
}
double GetParent(const CConfigurableTimeSource* s)
{
    // Relies on the source having a parent; create refuses to make one without.
    return s->m_pParent->m_id;
}

void F_TimeSourceGetState(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CTimeSource* source = FindArg(args);
    const bool known = source != nullptr && Accepts(kStateful, source);
    SetQuery(result, known ? static_cast<CStatefulTimeSource*>(source)->m_state : -1.0);
}

void F_TimeSourceGetChildren(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CTimeSource* source = FindArg(args);
    if (source == nullptr)
        return;
    const int32_t count = source->ChildCount();
    RefDynamicArrayOfRValue* array = Array_New();
    // A source without children gives the array just as Array_New made it. Otherwise the ids
    // follow the order of Child: children 5 and 8 give 5.0 and 8.0.
    if (count > 0)
    {
        array->m_pElements = static_cast<RValue*>(
            MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(count), __FILE__, __LINE__, true));
        array->m_length = count;
        for (int32_t i = 0; i < count; ++i)
            RValue_FromReal(array->ElementAt(i), source->Child(i)->m_id);
    }
    RValue_Destroy(&result);
    result.pArray = array;
    result.kind = VALUE_ARRAY;
}

void F_TimeSourceExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_Destroy(&result);
    // Skips FindArg because a missing source is an ordinary answer here and deserves no error
    // line.
    RValue_FromBool(&result, TimeSource_Find(Arg_GetInt32(args, 0)) != nullptr);
}

// 60 / x both ways: seconds per beat and beats per minute convert alike.
void F_BeatConversion(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double x = Arg_GetReal(args, 0);
    // 120 gives 0.5 and 0.5 gives 120. Zero, negative numbers and NaN all fail the comparison and
    // give infinity, so there is no division by zero.
    SetNumber(result, x > 0.0 ? 60.0 / x : std::numeric_limits<double>::infinity());
}

void F_CallLater(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    SetNumber(result, -1.0);
    // Fewer arguments than the callback would read past the argument list.
    if (argc < 3)
    {
        ReportError("call_later: 3-4 arguments are required");
        return;
    }
    const double period = Arg_GetReal(args, 0);
    const int32_t units = Arg_GetInt32(args, 1);
    // The count is tested first, so args[3] is read only when it was passed; otherwise repeat is
    // false.
    const bool repeat = argc >= 4 && Arg_GetBool(args, 3);
    CConfigurableTimeSource* source = TimeSource_CreateSelfDestructing(
        TimeSource_Root(TIME_SOURCE_ROOT_CALL_LATER), period, units, &args[2], repeat);
    if (source == nullptr)
    {
        g_pMainConsole->Output("Error: Failed to create the time source\n");
        return;
    }
    SetNumber(result, source->m_id);
}

void F_CallCancel(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // Looks the id up with the call_later search, not the general TimeSource_Find that FindArg
    // uses.
    CTimeSource* source = TimeSource_FindCallLater(id);
    if (source == nullptr)
    {
        PrintMissing(id);
        return;
    }
    if (!Accepts(kConfigurable, source))
    {
        g_pMainConsole->Output("Error: Cannot destroy a built-in time source\n");
        return;
    }
    TimeSource_Destroy(source, false);
}

struct Row
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// The four handlers with count -1 check argc themselves. Those with count 1 read args[0] unchecked
// and depend on that argument being present.
const Row kRows[] = {
    {"time_source_create", F_TimeSourceCreate, -1},
    {"time_source_destroy", F_TimeSourceDestroy, -1},
    {"time_source_start", F_StateChange<TimeSource_Start, kStateful>, 1},
    {"time_source_stop", F_StateChange<TimeSource_Stop, kConfigurable>, 1},
    {"time_source_pause", F_StateChange<TimeSource_Pause, kStateful>, 1},
    {"time_source_resume", F_StateChange<TimeSource_Resume, kStateful>, 1},
    {"time_source_reset", F_StateChange<TimeSource_Reset, kConfigurable>, 1},
    {"time_source_reconfigure", F_TimeSourceReconfigure, -1},
    {"time_source_get_period", F_Query<GetPeriod>, 1},
    {"time_source_get_reps_completed", F_Query<GetRepsCompleted>, 1},
    {"time_source_get_reps_remaining", F_Query<GetRepsRemaining>, 1},
    {"time_source_get_units", F_Query<GetUnits>, 1},
    {"time_source_get_time_remaining", F_Query<GetTimeRemaining>, 1},
    {"time_source_get_state", F_TimeSourceGetState, 1},
    {"time_source_get_parent", F_Query<GetParent>, 1},
    {"time_source_get_children", F_TimeSourceGetChildren, 1},
    {"time_source_exists", F_TimeSourceExists, 1},
    {"time_seconds_to_bpm", F_BeatConversion, 1},
    {"time_bpm_to_seconds", F_BeatConversion, 1},
    {"call_later", F_CallLater, -1},
    {"call_cancel", F_CallCancel, 1},
};
} // namespace

void TimeSource_RegisterBuiltins()
{
    // The count is computed from the array, so a new row needs no other change here.
    Function_AddRows(kRows, static_cast<int32_t>(sizeof(kRows) / sizeof(kRows[0])), 0);
}

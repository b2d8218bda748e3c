/*
 * Lets scripts reach the timeline table and the moments in it. Functions that act on one timeline
 * take its index as the first argument and resolve it through the table. When the index names no
 * timeline, the functions that change moments do nothing, and the size and last-step queries give
 * -1.
 */
#include "animation/timelines/Builtins_Timelines.h"

#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "library/builtins/Builtins_Method.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/MethodCall.h"

namespace
{
CTimeLine* TimelineArg(RValue* args)
{
    return TimeLine_Data(Arg_GetInt32(args, 0));
}

// A script given as a method (its function index) or as a number.
int32_t ScriptArg(RValue* args, int i)
{
    // The method test comes first because a method value is an object: its script index has to be
    // read from the function reference, not converted as a number.
    if (JS_IsMethodValue(&args[i]))
        return Method_GetIndex(static_cast<CScriptRef*>(args[i].pObj));
    return Arg_GetInt32(args, i);
}
} // namespace

TIMELINE_BUILTIN(F_TimelineExists)
{
    RValue_FromBool(&result, TimeLine_Exists(Arg_GetInt32(args, 0)));
}

TIMELINE_BUILTIN(F_TimelineGetName)
{
    RValue_InitString(&result, TimeLine_Name(Arg_GetInt32(args, 0)));
}

TIMELINE_BUILTIN(F_TimelineAdd)
{
    RValue_FromInt(&result, TimeLine_Add());
}

TIMELINE_BUILTIN(F_TimelineDelete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Checked here so that a bad index is reported to the script; TimeLine_Delete on its own would
    // just return false.
    if (!TimeLine_Exists(index))
    {
        ReportError("Trying to delete non-existing timeline.");
        RValue_FromReal(&result, 0.0);
        return;
    }
    RValue_FromBool(&result, TimeLine_Delete(index));
}

TIMELINE_BUILTIN(F_TimelineMomentClear)
{
    // No result is written on either path, so the caller's initial value stands.
    if (CTimeLine* timeline = TimelineArg(args))
        timeline->ClearMoment(Arg_GetInt32(args, 1));
}

TIMELINE_BUILTIN(F_TimelineClear)
{
    if (CTimeLine* timeline = TimelineArg(args))
        timeline->Clear();
}

TIMELINE_BUILTIN(F_TimelineMomentAdd)
{
    // The arguments are ignored and no timeline changes.
    g_pDebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

TIMELINE_BUILTIN(F_TimelineMomentAddScript)
{
    CTimeLine* timeline = TimelineArg(args);
    if (timeline == nullptr)
        return;
    const int32_t step = Arg_GetInt32(args, 1);
    const int32_t script = ScriptArg(args, 2);
    // A step has one script: adding to a step already present replaces its code. This also covers
    // a step left behind by a cleared moment, which FindMoment still finds, so no second entry is
    // inserted.
    if (timeline->FindMoment(step) < 0)
        timeline->AddMomentScript(step, script);
    else
        timeline->SetMomentScript(step, script);
}

TIMELINE_BUILTIN(F_TimelineSize)
{
    const CTimeLine* timeline = TimelineArg(args);
    RValue_FromInt(&result, timeline != nullptr ? timeline->GetMomentCount() : -1);
}

TIMELINE_BUILTIN(F_TimelineMaxMoment)
{
    // A cleared moment leaves its step behind: the last step stays the one
    // that looping timelines wrap at.
    const CTimeLine* timeline = TimelineArg(args);
    // An existing timeline without moments gives 0, not -1: the index becomes -1, for which
    // GetMomentTime returns 0.
    RValue_FromInt(&result, timeline != nullptr ? timeline->GetMomentTime(timeline->GetMomentCount() - 1) : -1);
}

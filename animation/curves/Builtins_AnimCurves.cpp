/*
 * Implements the script calls that create, destroy, find and evaluate curves. Apart from the two
 * that make a channel or a point, the handlers write a default result first, so an early return
 * after an error still leaves a defined value. Curve arguments mostly go through CurveArg, which
 * takes an object or a table index. New channels and points belong to no curve until a script
 * assigns them to a list property.
 */
#include "animation/curves/Builtins_AnimCurves.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/SequenceProperty.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"

#include <cstring>

namespace
{
bool IsObject(const RValue& value)
{
    return RValue_GetKind(&value) == VALUE_OBJECT;
}

bool IsCurveObject(const RValue& value)
{
    return SeqProp_IsObjectOfKind(&value, OBJECT_KIND_ANIMCURVE);
}

// A curve object, or the curve in the table slot that the value names; null
// for an object of another kind and for a slot without a curve.
CAnimCurve* CurveArg(const RValue* args, int i)
{
    // An object of another kind stops here with null instead of being converted to an index. A
    // curve object is taken as it is, even if the table does not hold it.
    if (IsObject(args[i]))
        return IsCurveObject(args[i]) ? static_cast<CAnimCurve*>(args[i].pObj) : nullptr;
    return AnimCurveManager::GetCurve(Arg_GetInt32(args, i));
}

// The position of the first channel named exactly name; -1 when none.
int32_t ChannelIndexByName(const CAnimCurve* curve, const char* name)
{
    for (int32_t i = 0; i < curve->channelCount; ++i)
    {
        const CAnimCurveChannel* channel = curve->channels[i];
        // Empty entries and unnamed channels are skipped, so an index found here can be used
        // without a null check. When two channels share a name, the first wins.
        if (channel != nullptr && channel->name != nullptr && std::strcmp(channel->name, name) == 0)
            return i;
    }
    return -1;
}
} // namespace

ANIMCURVE_BUILTIN(F_AnimcurveCreate)
{
    RValue_FromReal(&result, -1.0);
    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    if (curve == nullptr)
    {
        ReportError("animcurve_create() - could not create new curve");
        return;
    }
    SeqProp_OutObject(result, curve);
}

ANIMCURVE_BUILTIN(F_AnimcurveDestroy)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 1)
    {
        ReportError("animcurve_destroy() - requires a curve ID or object");
        return;
    }
    CAnimCurve* curve = CurveArg(args, 0);
    if (curve == nullptr)
    {
        ReportError("animcurve_destroy() - specified curve not valid");
        return;
    }
    // Curves read by AnimCurve_LoadChunk carry this mark and stay in the table; only those made at
    // run time can be removed.
    if (curve->fromGameData)
    {
        ReportError("animcurve_destroy() - can't delete a curve created in the IDE");
        return;
    }
    // The result stays -1 on success too, so a script cannot tell from it whether a curve was
    // removed. A curve object that is no longer in the table passes the checks above, and this
    // call then does nothing.
    AnimCurveManager::RemoveCurve(curve);
}

ANIMCURVE_BUILTIN(F_AnimcurveExists)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 1)
    {
        ReportError("animcurve_exists() - requires an animcurve ID or struct");
        return;
    }
    bool exists;
    // The kind alone is not enough for an object: a script may still hold a curve that was
    // destroyed, and the table search then answers 0. The kind test comes first because the cast
    // depends on it.
    if (IsObject(args[0]))
        exists = IsCurveObject(args[0]) && AnimCurveManager::ContainsCurve(static_cast<CAnimCurve*>(args[0].pObj));
    else
        exists = AnimCurveManager::GetCurve(Arg_GetInt32(args, 0)) != nullptr;
    // So -1 is left only for a wrong argument count; otherwise the answer is 1 or 0.
    RValue_FromReal(&result, exists ? 1.0 : 0.0);
}

ANIMCURVE_BUILTIN(F_AnimcurveGet)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 1)
    {
        ReportError("animcurve_get() - requires a curve ID");
        return;
    }
    CAnimCurve* curve = CurveArg(args, 0);
    if (curve == nullptr)
    {
        ReportError("animcurve_get() - specified curve not valid");
        return;
    }
    // An index is turned into the curve's object, while a curve object comes back unchanged.
    SeqProp_OutObject(result, curve);
}

// A string picks a channel by exact name (no match: -1); anything else is
// an index that must lie within the list.
ANIMCURVE_BUILTIN(F_AnimcurveGetChannel)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 2)
    {
        ReportError("animcurve_get_channel() - wrong number of arguments");
        return;
    }
    // CurveArg gives null both for a wrong object and for an empty slot. Testing the object first
    // gives it its own error, so the null below means an empty slot and returns -1 without a
    // message.
    if (IsObject(args[0]) && !IsCurveObject(args[0]))
    {
        ReportError("animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)");
        return;
    }
    const CAnimCurve* curve = CurveArg(args, 0);
    if (curve == nullptr)
        return;
    if (RValue_GetKind(&args[1]) == VALUE_STRING)
    {
        const int32_t found = ChannelIndexByName(curve, Arg_GetString(args, 1));
        if (found >= 0)
            SeqProp_OutObject(result, curve->channels[found]);
        return;
    }
    const int32_t index = Arg_GetInt32(args, 1);
    // With 3 channels, 0 to 2 pass and 3 is refused. This must come before the null test below,
    // which reads the list.
    if (index < 0 || index >= curve->channelCount)
    {
        ReportError("animcurve_get_channel() - specified channel index out of range");
        return;
    }
    if (curve->channels[index] == nullptr)
    {
        ReportError("animcurve_get_channel() - specified channel is invalid");
        return;
    }
    SeqProp_OutObject(result, curve->channels[index]);
}

ANIMCURVE_BUILTIN(F_AnimcurveGetChannelIndex)
{
    RValue_FromReal(&result, -1.0);
    if (argc != 2)
    {
        ReportError("animcurve_get_channel_index() - wrong number of arguments");
        return;
    }
    const CAnimCurve* curve = CurveArg(args, 0);
    if (curve == nullptr)
    {
        ReportError("animcurve_get_channel_index() - specified curve not valid");
        return;
    }
    if (RValue_GetKind(&args[1]) != VALUE_STRING)
    {
        ReportError("animcurve_get_channel_index() - channel name must be a string");
        return;
    }
    // Replaces the default real with an integer; a name without a match gives -1 here as well,
    // with no error.
    RValue_FromInt(&result, ChannelIndexByName(curve, Arg_GetString(args, 1)));
}

ANIMCURVE_BUILTIN(F_AnimcurveChannelEvaluate)
{
    // The default is 0 rather than -1, so a failed evaluation yields a plain number for the
    // curve's value.
    RValue_FromReal(&result, 0.0);
    if (argc != 2)
    {
        ReportError("animcurvechannel_evaluate() - wrong number of arguments");
        return;
    }
    // The cast below is unchecked and relies on this test. Only a channel object will do; there is
    // no lookup by index.
    if (!SeqProp_IsObjectOfKind(&args[0], OBJECT_KIND_ANIMCURVE_CHANNEL))
    {
        ReportError("animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
        return;
    }
    auto* channel = static_cast<CAnimCurveChannel*>(args[0].pObj);
    RValue_FromReal(&result, channel->Evaluate(Arg_GetFloat(args, 1)));
}

ANIMCURVE_BUILTIN(F_AnimcurveChannelNew)
{
    // Takes no arguments and leaves the channel as its constructor made it; the script fills it
    // through the properties.
    SeqProp_OutObject(result, new CAnimCurveChannel());
}

ANIMCURVE_BUILTIN(F_AnimcurvePointNew)
{
    // Likewise a point as constructed, outside any channel until it is put in a points array.
    SeqProp_OutObject(result, new CCurvePoint());
}

/*
 * Gives scripts the properties of curves, channels and points through getters and setters, tied to
 * their names in three tables at the end. Getters write result, while setters take the new value
 * from args[0] and leave result alone. Single values refuse an index; the list setters accept only
 * a whole array. After a write the setter marks its object changed, and the setters of a channel's
 * type, iterations and points first clear the samples built from the old values.
 */
#include "animation/curves/AnimCurve_ScriptView.h"

#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/SequenceProperty.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"

#include <vector>

namespace
{
constexpr const char* kListRangeError = "Trying to access entry %d in an array with %d elements";

#define PROPERTY SEQ_PROPERTY

// These three casts are unchecked. An accessor relies on being reached through the table of its
// own kind, so a channel accessor must not go into kCurveProperties.
CAnimCurve* Curve(ZqObjectBase* self)
{
    return static_cast<CAnimCurve*>(self);
}
CAnimCurveChannel* Channel(ZqObjectBase* self)
{
    return static_cast<CAnimCurveChannel*>(self);
}
CCurvePoint* Point(ZqObjectBase* self)
{
    return static_cast<CCurvePoint*>(self);
}

// The entries of a whole-array assignment when each holds an object of the
// kind; otherwise the error (formatted with the entry's position) is raised
// and false returned. A value that is no array gives false silently.
bool CheckedEntries(const RValue* value, int32_t kind, const char* entryError, std::vector<ZqObjectBase*>& out)
{
    RefDynamicArrayOfRValue* array = SeqProp_ArrayOf(value);
    if (array == nullptr)
        return false;
    // An empty array passes with no entries, which empties the list. On a bad entry out is left
    // partly filled, so callers must drop it when false comes back.
    for (int32_t i = 0; i < array->Length(); ++i)
    {
        const RValue* entry = array->ElementAt(i);
        if (!SeqProp_IsObjectOfKind(entry, kind))
        {
            // Both messages passed in have a single %d, which takes i; the 0 is a spare argument.
            SeqProp_ReportRange(entryError, i, 0);
            return false;
        }
        out.push_back(entry->pObj);
    }
    return true;
}

// A curve's change index follows its channels after a script change.
void CurveChanged(CAnimCurve* curve)
{
    curve->HasChangedSince(curve->changeIndex);
    curve->MarkChanged();
}

PROPERTY(GetCurveName)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutText(result, Curve(self)->name);
}

PROPERTY(SetCurveName)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    // Takes the address of the name, so that the helper can replace the pointer itself.
    SeqProp_TakeText(&Curve(self)->name, &args[0]);
    CurveChanged(Curve(self));
}

PROPERTY(GetCurveChannels)
{
    CAnimCurve* curve = Curve(self);
    // The helper gets only the count and a way to fetch entry i, so channels must hold
    // channelCount entries here.
    SeqProp_OutList(result, argc, args, curve->channelCount, [curve](int32_t i) { return curve->channels[i]; },
                    kListRangeError);
}

PROPERTY(SetCurveChannels)
{
    (void)result;
    int32_t index = 0;
    // Only the yes or no matters; the index itself goes unused, since the list is replaced as a
    // whole.
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the channels property");
        return;
    }
    std::vector<ZqObjectBase*> entries;
    // The array is checked in full before the curve is touched. If entry 2 of 3 is no channel, the
    // error names 2 and the curve keeps its old channels.
    if (!CheckedEntries(&args[0], OBJECT_KIND_ANIMCURVE_CHANNEL,
                        "Entry %d in array passed to channels property is not an animation curve channel", entries))
        return;
    CAnimCurve* curve = Curve(self);
    // The vector holds plain pointers, and the script's array still refers to the objects while
    // the list is replaced. The array is not searched for duplicates, so a channel listed twice
    // fills two places.
    curve->AllocateChannels(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        curve->SetChannel(static_cast<int32_t>(i), static_cast<CAnimCurveChannel*>(entries[i]));
    CurveChanged(curve);
}

PROPERTY(GetChannelName)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        SeqProp_OutText(result, Channel(self)->name);
}

PROPERTY(SetChannelName)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    CAnimCurveChannel* channel = Channel(self);
    SeqProp_TakeText(&channel->name, &args[0]);
    // Unlike the other channel setters, this one keeps the samples, as a name does not shape them.
    // A rebuild that is already due is done before the channel is marked changed.
    if (channel->NeedsRebuild())
        channel->BuildSamples();
    channel->MarkChanged();
}

PROPERTY(GetChannelType)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        RValue_FromInt(&result, Channel(self)->type);
}

PROPERTY(SetChannelType)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    CAnimCurveChannel* channel = Channel(self);
    channel->type = RValue_ToInt32(&args[0]);
    // The samples were made for the old type, so they go before the change is marked.
    channel->ClearSamples();
    channel->MarkChanged();
}

PROPERTY(GetChannelIterations)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        RValue_FromInt(&result, Channel(self)->iterations);
}

PROPERTY(SetChannelIterations)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    CAnimCurveChannel* channel = Channel(self);
    channel->iterations = RValue_ToInt32(&args[0]);
    // As with the type, samples made with the old iteration count no longer fit.
    channel->ClearSamples();
    channel->MarkChanged();
}

PROPERTY(GetChannelPoints)
{
    CAnimCurveChannel* channel = Channel(self);
    SeqProp_OutList(result, argc, args, channel->pointCount, [channel](int32_t i) { return channel->points[i]; },
                    kListRangeError);
}

// The points keep the array's order; sampling takes them in list order.
PROPERTY(SetChannelPoints)
{
    (void)result;
    int32_t index = 0;
    if (SeqProp_SetterIndexed(argc, args, &index))
    {
        ReportError("Can't currently set an individual element of the points property");
        return;
    }
    std::vector<ZqObjectBase*> entries;
    // As for a curve's channels, one wrong entry leaves the old points in place.
    if (!CheckedEntries(&args[0], OBJECT_KIND_ANIMCURVE_POINT, "Entry %d in array passed to points property is not a point",
                        entries))
        return;
    CAnimCurveChannel* channel = Channel(self);
    channel->AllocatePoints(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        channel->SetPoint(static_cast<int32_t>(i), static_cast<CCurvePoint*>(entries[i]));
    channel->ClearSamples();
    // Marks the channel only; a curve that holds it is not reached from here.
    channel->MarkChanged();
}

PROPERTY(GetPointPosx)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        RValue_FromReal(&result, Point(self)->posx);
}

PROPERTY(SetPointPosx)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    // Rounded to float, so a script that stores 0.1 reads back about 0.100000001.
    Point(self)->posx = static_cast<float>(RValue_ToReal(&args[0]));
    Point(self)->MarkChanged();
}

PROPERTY(GetPointValue)
{
    if (!SeqProp_RefuseIndex(argc, args, 0))
        RValue_FromReal(&result, Point(self)->value);
}

PROPERTY(SetPointValue)
{
    (void)result;
    if (SeqProp_RefuseIndex(argc, args, 1))
        return;
    Point(self)->value = static_cast<float>(RValue_ToReal(&args[0]));
    // Only the point is marked, as it gives no way here to the channels that use it.
    Point(self)->MarkChanged();
}

// Each row is name, getter, setter. Both accessors are declared through the same macro, so
// swapping them would still compile.
const BuiltinStructAccessor kCurveProperties[] = {
    {"name", GetCurveName, SetCurveName},
    {"channels", GetCurveChannels, SetCurveChannels},
};
const BuiltinStructAccessor kChannelProperties[] = {
    {"name", GetChannelName, SetChannelName},
    {"type", GetChannelType, SetChannelType},
    {"iterations", GetChannelIterations, SetChannelIterations},
    {"points", GetChannelPoints, SetChannelPoints},
};
// The handle fields that the chunk loader fills have no row, so scripts cannot reach them through
// these properties.
const BuiltinStructAccessor kPointProperties[] = {
    {"posx", GetPointPosx, SetPointPosx},
    {"value", GetPointValue, SetPointValue},
};
} // namespace

std::span<const BuiltinStructAccessor> AnimCurve_Properties()
{
    return kCurveProperties;
}

std::span<const BuiltinStructAccessor> AnimCurveChannel_Properties()
{
    return kChannelProperties;
}

std::span<const BuiltinStructAccessor> CurvePoint_Properties()
{
    return kPointProperties;
}

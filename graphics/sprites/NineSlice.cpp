/*
 * Gives scripts access to nine-slice settings through a struct with named properties. The
 * constructor registers the accessor table, and each accessor receives the object as self. A
 * getter's optional index is args[0]; a setter has the new value in args[0] and the optional index
 * in args[1]. The border accessors share GetBorder and SetBorder through member pointers. Writes
 * to borders or tile modes, and whole copies of the settings, raise the changed flag.
 */
#include "graphics/sprites/NineSlice.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/drawing/ValueBuilders.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/BuiltinStruct.h"

#include <algorithm>

namespace
{
// One prototype pointer shared by all nine-slice objects; every constructor passes its address to
// InitBuiltinStruct.
ZqObjectBase* s_prototype = nullptr;

// The constructor takes the row count from this table, so a new property needs just a row and its
// two accessors.
const BuiltinStructAccessor kProperties[] = {
    {"left", &CNineSliceData::GetLeft, &CNineSliceData::SetLeft},
    {"top", &CNineSliceData::GetTop, &CNineSliceData::SetTop},
    {"right", &CNineSliceData::GetRight, &CNineSliceData::SetRight},
    {"bottom", &CNineSliceData::GetBottom, &CNineSliceData::SetBottom},
    {"enabled", &CNineSliceData::GetEnabled, &CNineSliceData::SetEnabled},
    {"tilemode", &CNineSliceData::GetTileMode, &CNineSliceData::SetTileMode},
};

// An unchecked downcast: self must really be a nine-slice object, and callers test for null before
// using the result.
CNineSliceData* Self(ZqObjectBase* self)
{
    return static_cast<CNineSliceData*>(self);
}

// Only "tilemode" is an array; the others refuse an index.
bool RefuseIndex(int argc, int valueArgs)
{
    // valueArgs is the argument count without an index: 0 for a getter, 1 for a setter. A setter
    // called with two arguments therefore has an index and is refused.
    if (argc <= valueArgs)
        return false;
    ReportError("trying to index a property which is not an array");
    return true;
}

void GetBorder(RValue& result, ZqObjectBase* self, int argc, int32_t CNineSliceData::*border)
{
    // On a refusal the result keeps whatever the caller put there.
    if (self == nullptr || RefuseIndex(argc, 0))
        return;
    RValue_Destroy(&result);
    RValue_FromInt(&result, Self(self)->*border);
}

void SetBorder(ZqObjectBase* self, int argc, const RValue* args, int32_t CNineSliceData::*border)
{
    if (self == nullptr || argc < 1 || RefuseIndex(argc, 1))
        return;
    Self(self)->*border = RValue_ToInt32(&args[0]);
    Self(self)->changed = true;
}

// The tile-mode index, or -1 (reported) when it is not one of the five;
// negative indices count as too large.
int32_t TileIndex(const RValue& index)
{
    const int32_t i = RValue_ToInt32(&index);
    // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails it.
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(NINESLICE_TILE_MODES))
        return i;
    ReportError("trying to access index %d from an array with %d elements", i, NINESLICE_TILE_MODES);
    return -1;
}

void SetAllTileModes(CNineSliceData& n, const RValue& value)
{
    // A value that is not an array is ignored without a report.
    if (RValue_GetKind(&value) != VALUE_ARRAY || value.pArray == nullptr)
        return;
    RefDynamicArrayOfRValue* array = value.pArray;
    if (array->Length() > 0 && array->m_pElements == nullptr)
    {
        ReportError("Invalid array passed to tilemode property");
        return;
    }
    // A longer array is accepted and its extra elements are ignored. These checks all come before
    // the loop, so a refused array changes no mode.
    if (array->Length() < NINESLICE_TILE_MODES)
    {
        ReportError("Array passed to tilemode property is too small - should have %d elements", NINESLICE_TILE_MODES);
        return;
    }
    for (int32_t i = 0; i < NINESLICE_TILE_MODES; ++i)
    {
        int32_t mode = RValue_ToInt32(array->ElementAt(i));
        // A bad mode is replaced, not refused, so the other elements still take effect. The
        // unsigned cast catches negatives too: -1 is stored as stretch.
        if (static_cast<uint32_t>(mode) > NINESLICE_HIDDEN)
        {
            g_pDebugConsole->Output(
                "Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n", mode);
            mode = NINESLICE_STRETCH;
        }
        n.tileModes[i] = mode;
    }
    n.changed = true;
}
} // namespace

CNineSliceData::CNineSliceData() : ZqObjectBase(0, VALUE_UNSET)
{
    // The kind tag lets code that holds only a ZqObjectBase tell what it is before casting down.
    m_objectKind = OBJECT_KIND_NINESLICE;
    InitBuiltinStruct(&s_prototype, "NineSlice", "NineSlicePrototype", kProperties,
                      static_cast<int32_t>(std::size(kProperties)));
}

void CNineSliceData::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The base clean-up must run first, while the object still exists. The object has to come from
    // new, and no pointer to it may be used after this call.
    delete this;
}

// The parameter is really a pointer, so the compiler does not check the length: the caller must
// supply ten values. They are four borders, the enabled switch (any nonzero value is on) and five
// tile modes, which are stored without a range check.
void CNineSliceData::SetValues(const int32_t values[10])
{
    left = values[0];
    top = values[1];
    right = values[2];
    bottom = values[3];
    enabled = values[4] != 0;
    std::copy(values + 5, values + 10, tileModes);
    changed = true;
}

// Takes over the settings alone; the script object itself, with its prototype and kind, stays as
// it was.
void CNineSliceData::CopySettings(const CNineSliceData& source)
{
    left = source.left;
    top = source.top;
    right = source.right;
    bottom = source.bottom;
    enabled = source.enabled;
    std::copy(std::begin(source.tileModes), std::end(source.tileModes), tileModes);
    changed = true;
}

void CNineSliceData::GetLeft(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue*)
{
    GetBorder(result, self, argc, &CNineSliceData::left);
}

void CNineSliceData::SetLeft(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    SetBorder(self, argc, args, &CNineSliceData::left);
}

void CNineSliceData::GetTop(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue*)
{
    GetBorder(result, self, argc, &CNineSliceData::top);
}

void CNineSliceData::SetTop(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    SetBorder(self, argc, args, &CNineSliceData::top);
}

void CNineSliceData::GetRight(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue*)
{
    GetBorder(result, self, argc, &CNineSliceData::right);
}

void CNineSliceData::SetRight(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    SetBorder(self, argc, args, &CNineSliceData::right);
}

void CNineSliceData::GetBottom(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue*)
{
    GetBorder(result, self, argc, &CNineSliceData::bottom);
}

void CNineSliceData::SetBottom(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    SetBorder(self, argc, args, &CNineSliceData::bottom);
}

void CNineSliceData::GetEnabled(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue*)
{
    if (self == nullptr || RefuseIndex(argc, 0))
        return;
    RValue_Destroy(&result);
    // Scripts get the switch as the number 1 or 0.
    RValue_FromReal(&result, Self(self)->enabled ? 1.0 : 0.0);
}

void CNineSliceData::SetEnabled(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (self == nullptr || argc < 1 || RefuseIndex(argc, 1))
        return;
    Self(self)->enabled = RValue_ToBool(&args[0]);
}

void CNineSliceData::GetTileMode(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (self == nullptr)
        return;
    const CNineSliceData& n = *Self(self);
    if (argc > 0)
    {
        // A getter has no value argument, so the index comes first. An index out of range is
        // reported and leaves the result untouched.
        const int32_t i = TileIndex(args[0]);
        if (i >= 0)
        {
            RValue_Destroy(&result);
            RValue_FromInt(&result, n.tileModes[i]);
        }
        return;
    }
    // A new array each time: changing it leaves the object alone.
    double modes[NINESLICE_TILE_MODES];
    for (int32_t i = 0; i < NINESLICE_TILE_MODES; ++i)
        modes[i] = n.tileModes[i];
    // The elements are reals, while a single indexed mode is returned as an integer.
    RValue_CreateRealArray(&result, modes);
}

void CNineSliceData::SetTileMode(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (self == nullptr || argc < 1)
        return;
    CNineSliceData& n = *Self(self);
    // Without an index the value must be a whole array of modes.
    if (argc < 2)
    {
        SetAllTileModes(n, args[0]);
        return;
    }
    // The index follows the value: arguments 3 and 2 store mode 3 in slot 2. A bad index returns
    // before anything is written, so the changed flag stays as it was.
    const int32_t i = TileIndex(args[1]);
    if (i < 0)
        return;
    n.tileModes[i] = RValue_ToInt32(&args[0]); // stored as given: only a whole array is checked
    n.changed = true;
}

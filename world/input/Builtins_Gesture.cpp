/*
 * Exposes the fields of g_GestureSettings as builtins. The templates take the field as a template
 * argument, which yields a separate plain function per setting, and two tables pair these
 * functions with names and argument counts for registration. Setters write straight into the
 * shared settings, which the gesture code reads during its updates, so a change also affects
 * gestures already under way.
 */
#include "world/input/Builtins_Gesture.h"

#include "library/builtins/LibraryBuiltin.h"
#include "platform/input/GestureSettings.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"

#include <iterator>

namespace {

constexpr double kMicroseconds = 1000000.0;

// Times are given and read in seconds and kept in microseconds.
template <int64_t GestureSettings::*Field>
LIBRARY_BUILTIN(SetTime)
{
    // The cast drops any fraction of a microsecond; 0.25 seconds is kept as 250000.
    g_GestureSettings.*Field = static_cast<int64_t>(Arg_GetReal(args, 0) * kMicroseconds);
}

template <int64_t GestureSettings::*Field>
LIBRARY_BUILTIN(GetTime)
{
    // Converted to double before dividing, because an integer division would turn every time below
    // one second into 0.
    RValue_FromReal(&result, static_cast<double>(g_GestureSettings.*Field) / kMicroseconds);
}

template <float GestureSettings::*Field>
LIBRARY_BUILTIN(SetValue)
{
    g_GestureSettings.*Field = Arg_GetFloat(args, 0);
}

template <float GestureSettings::*Field>
LIBRARY_BUILTIN(GetValue)
{
    RValue_FromReal(&result, g_GestureSettings.*Field);
}

LIBRARY_BUILTIN(SetTapCount)
{
    // A switch, not a number of taps: when on, taps are reported at once with a running count;
    // when off, a tap waits for a possible second press.
    g_GestureSettings.tapCount = Arg_GetBool(args, 0);
}

LIBRARY_BUILTIN(GetTapCount)
{
    RValue_FromReal(&result, g_GestureSettings.tapCount ? 1.0 : 0.0);
}

struct GestureBuiltin
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

using S = GestureSettings;

// Each name must be paired with the field it speaks of, and with SetTime rather than SetValue
// where that field is a time; the template kinds differ in unit and field type.
const GestureBuiltin kSetters[] = {
    {"gesture_drag_time", SetTime<&S::dragTime>, 1},
    {"gesture_drag_distance", SetValue<&S::dragDistance>, 1},
    {"gesture_flick_speed", SetValue<&S::flickSpeed>, 1},
    {"gesture_double_tap_time", SetTime<&S::doubleTapTime>, 1},
    {"gesture_double_tap_distance", SetValue<&S::doubleTapDistance>, 1},
    {"gesture_pinch_distance", SetValue<&S::pinchDistance>, 1},
    {"gesture_pinch_angle_towards", SetValue<&S::pinchAngleTowards>, 1},
    {"gesture_pinch_angle_away", SetValue<&S::pinchAngleAway>, 1},
    {"gesture_rotate_time", SetTime<&S::rotateTime>, 1},
    {"gesture_rotate_angle", SetValue<&S::rotateAngle>, 1},
    {"gesture_tap_count", SetTapCount, 1},
};

const GestureBuiltin kGetters[] = {
    {"gesture_get_drag_time", GetTime<&S::dragTime>, 0},
    {"gesture_get_drag_distance", GetValue<&S::dragDistance>, 0},
    {"gesture_get_flick_speed", GetValue<&S::flickSpeed>, 0},
    {"gesture_get_double_tap_time", GetTime<&S::doubleTapTime>, 0},
    {"gesture_get_double_tap_distance", GetValue<&S::doubleTapDistance>, 0},
    {"gesture_get_pinch_distance", GetValue<&S::pinchDistance>, 0},
    {"gesture_get_pinch_angle_towards", GetValue<&S::pinchAngleTowards>, 0},
    {"gesture_get_pinch_angle_away", GetValue<&S::pinchAngleAway>, 0},
    {"gesture_get_rotate_time", GetTime<&S::rotateTime>, 0},
    {"gesture_get_rotate_angle", GetValue<&S::rotateAngle>, 0},
    {"gesture_get_tap_count", GetTapCount, 0},
};

} // namespace

void Gesture_RegisterBuiltins()
{
    // The row counts come from the arrays themselves, so a row added to a table is registered
    // without a change here.
    Function_AddRows(kSetters, static_cast<int32_t>(std::size(kSetters)), 1);
    Function_AddRows(kGetters, static_cast<int32_t>(std::size(kGetters)), 1);
}

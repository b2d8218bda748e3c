// The light builtins: eight lights, the ambient colour and the lighting
// switch, kept in the script-side light table.
#include "graphics/backend/Builtins_3D.h"

#include "base/console/ReportError.h"
#include "graphics/backend/Lights.h"
#include "graphics/drawing/ValueBuilders.h"
#include "runtime/code/ArgGetters.h"

namespace
{
// This is the signature that lets these functions sit in kLightRows. The two object pointers stay
// unnamed because none of the light builtins use them.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)

// The light index of argument 0, or -1 after the range error.
int LightIndex(const RValue* a)
{
    const int32_t index = Arg_GetInt32(a, 0);
    if (index >= 0 && index < kLightCount)
        return index;
    ReportError("Light index out of range - must be between 0 and 7 (inclusive)");
    return -1;
}

// The arguments are the index, three floats and the colour, five in all. LightIndex has already
// reported a bad index, so in that case the table is simply left alone.
BUILTIN(F_LightDefineDirection)
{
    (void)r, (void)argc;
    const int index = LightIndex(a);
    if (index >= 0)
        Lights_DefineDirection(index, Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetFloat(a, 3), Arg_GetUInt32(a, 4));
}

// One float more than the directional form, which moves the colour to argument 5.
BUILTIN(F_LightDefinePoint)
{
    (void)r, (void)argc;
    const int index = LightIndex(a);
    if (index >= 0)
        Lights_DefinePoint(index, Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetFloat(a, 3), Arg_GetFloat(a, 4),
                           Arg_GetUInt32(a, 5));
}

BUILTIN(F_LightEnable)
{
    (void)r, (void)argc;
    const int index = LightIndex(a);
    if (index >= 0)
        Lights_Enable(index, Arg_GetBool(a, 1));
}

BUILTIN(F_LightDefineAmbient)
{
    (void)r, (void)argc;
    Lights_SetAmbient(Arg_GetUInt32(a, 0));
}

BUILTIN(F_LightGetAmbient)
{
    (void)argc, (void)a;
    RValue_FromReal(&r, Lights_Get().ambient);
}

// The colour bytes packed back red first.
double PackColour(const float colour[4])
{
    uint32_t packed = 0;
    // Channel c lands in bits 8c to 8c + 7. The cast drops the fraction, so {1, 0.5, 0, 1} gives
    // the bytes 255, 127, 0 and 255, which is 0xFF007FFF.
    for (int c = 0; c < 4; ++c)
        packed |= (static_cast<uint32_t>(colour[c] * 255.0f) & 0xFF) << (8 * c);
    return packed;
}

BUILTIN(F_LightGet)
{
    if (argc != 1)
        return ReportError("draw_light_get() - wrong number of arguments - should take light index");
    // The range test is repeated here instead of going through LightIndex, so that the error text
    // names the builtin.
    const int32_t index = Arg_GetInt32(a, 0);
    if (index < 0 || index >= kLightCount)
        return ReportError("draw_light_get() - light index out of range");
    const LightTable& t = Lights_Get();
    // Kind 0 reads the direction row and any other kind the posRange row. Either way four floats
    // are taken.
    const float* vector = t.kind[index] == 0 ? t.direction[index] : t.posRange[index];
    // Scripts read this array by position: enabled, kind, four vector numbers, packed colour.
    // Changing the order changes what they get.
    const double values[7] = {t.enabled[index], static_cast<double>(t.kind[index]), vector[0], vector[1],
                              vector[2],        vector[3],                           PackColour(t.colour[index])};
    RValue_CreateRealArray(&r, values);
}

BUILTIN(F_SetLighting)
{
    (void)r, (void)argc;
    Lights_SetLighting(Arg_GetBool(a, 0));
}

BUILTIN(F_GetLighting)
{
    (void)argc, (void)a;
    RValue_FromReal(&r, Lights_Get().lighting ? 1.0 : 0.0);
}

// The number in a row is the script argument count and has to match what the function reads from
// a.
const Builtin3DRow kLightRows[] = {
    {"draw_light_define_ambient", F_LightDefineAmbient, 1},
    {"draw_light_define_direction", F_LightDefineDirection, 5},
    {"draw_light_define_point", F_LightDefinePoint, 6},
    {"draw_light_enable", F_LightEnable, 2},
    {"draw_set_lighting", F_SetLighting, 1},
    {"draw_light_get_ambient", F_LightGetAmbient, 0},
    {"draw_light_get", F_LightGet, 1},
    {"draw_get_lighting", F_GetLighting, 0},
};
} // namespace

std::span<const Builtin3DRow> Builtins_LightTable()
{
    return kLightRows;
}

// The gpu_* builtins: reading and writing the render and sampler states of
// the render-state cache, a snapshot to and from a ds_map, push and pop; and
// the two flush builtins.
#include "graphics/backend/Builtins_3D.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/drawing/ValueBuilders.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Gives a function the signature that a Builtin3DRow points to. The two object parameters stay
// unnamed because these builtins work on global render state and use neither object.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)

using RSM = RenderStateManager;

// Script numbers are doubles, so flags, factors and map indices alike are widened to a real here.
void Result(RValue& r, double value)
{
    RValue_FromReal(&r, value);
}

// ---- state keys of the ds_map snapshot ----

struct StateKey
{
    // In kRenderKeys this is the whole map key; in kSamplerKeys it is the front part, and the
    // stage number is appended to it.
    const char* key;
    // An RS_ index in kRenderKeys and an SS_ index in kSamplerKeys. The two tables must not be
    // mixed, as the index goes unchecked to the matching RenderStateManager call.
    int index;
    // True when the 32 bits hold a float pattern. Both directions of the snapshot read this flag,
    // so a wrong value here would turn the number into a different one on the way out and back.
    bool isFloat;
};

// Shared by F_GetState and SetStateEntry, so a state added here is both saved and restored. The
// texts are visible to scripts as map keys; renaming one makes maps that were filled with the old
// text lose that entry without a message.
constexpr StateKey kRenderKeys[] = {
    {"blendenable", RS_ALPHABLENDENABLE, false},   {"ztestenable", RS_ZTESTENABLE, false},
    {"zfunc", RS_ZFUNC, false},                    {"zwriteenable", RS_ZWRITEENABLE, false},
    {"fogenable", RS_FOGENABLE, false},            {"fogcolor", RS_FOGCOLOR, false},
    {"fogstart", RS_FOGSTART, true},               {"fogend", RS_FOGEND, true},
    {"cullmode", RS_CULLMODE, false},              {"srcblend", RS_SRCBLEND, false},
    {"destblend", RS_DESTBLEND, false},            {"srcblendalpha", RS_SRCBLENDALPHA, false},
    {"destblendalpha", RS_DESTBLENDALPHA, false},  {"sepalphaenable", RS_SEPARATEALPHABLENDENABLE, false},
    {"colorwriteenable", RS_COLORWRITEENABLE, false}, {"alphatestenable", RS_ALPHATESTENABLE, false},
    {"alphatestref", RS_ALPHAREF, false},          {"alphatestfunc", RS_ALPHAFUNC, false},
};

// SetStateEntry takes the first key that begins the text, so no key here may be the beginning of
// another. None is at present, which is why the order of the rows does not matter.
constexpr StateKey kSamplerKeys[] = {
    {"magfilter", SS_MAGFILTER, false}, {"minfilter", SS_MINFILTER, false}, {"mipfilter", SS_MIPFILTER, false},
    {"addressu", SS_ADDRESSU, false},   {"addressv", SS_ADDRESSV, false},   {"mipmip", SS_MINMIP, true},
    {"maxmip", SS_MAXMIP, true},        {"mipbias", SS_MIPBIAS, true},      {"maxaniso", SS_MAXANISO, false},
    {"mipenable", SS_MIPENABLE, false},
};

// A stored 32-bit state as a script number.
double StateNumber(uint32_t bits, bool isFloat)
{
    // An integer state is widened as unsigned: 0xFFFFFFFF becomes 4294967295, not -1. StateBits
    // turns that number back into the same bits.
    return isFloat ? RenderState_BitsFloat(bits) : static_cast<double>(bits);
}

// The inverse of StateNumber, with fractions cut off for integer states.
uint32_t StateBits(double value, bool isFloat)
{
    // The steps through int64_t and int32_t let negative numbers and numbers above 2147483647 both
    // reach their 32-bit pattern: -1 and 4294967295 each give 0xFFFFFFFF. A direct cast of a
    // negative double to uint32_t would be undefined in C++.
    return isFloat ? RenderState_FloatBits(static_cast<float>(value))
                   : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int64_t>(value)));
}

// ---- plain render-state setters and getters ----

struct RenderSetter
{
    // The RS_ state that the row writes.
    int index;
    // With false, the argument's integer is stored as it is given.
    bool flag; // stores 1 or 0
    const char* countError;
};

// Rows are picked by their position, as the literal in F_SetRender<n> in kGpuRows. Inserting or
// moving a row here means renumbering those literals. Rows 0 to 6 name the same states as rows 0
// to 6 of kRenderGetters, so a setter and its getter share a number.
constexpr RenderSetter kRenderSetters[] = {
    {RS_ALPHABLENDENABLE, false, "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {RS_ZTESTENABLE, false, "gpu_set_ztestenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {RS_ZWRITEENABLE, true, "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {RS_ALPHATESTENABLE, true, "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\\false parameter)"},
    {RS_ALPHAREF, false, "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)"},
    {RS_ZFUNC, false, "gpu_set_zfunc() - should be passed a single parameter"},
    {RS_CULLMODE, false, "gpu_set_cullmode() - should be passed a single parameter"},
};

// One function is made per row, because a builtin is a plain function pointer and is not told
// under which name it was called. The row number therefore has to be part of the function itself.
template <int Row>
void F_SetRender(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    // The result is set before the count check, so the script gets -1 whether the call succeeds or
    // is refused.
    const RenderSetter& s = kRenderSetters[Row];
    Result(r, -1);
    if (argc != 1)
        return ReportError("%s", s.countError);
    // A negative integer keeps its bit pattern in the unsigned state: -1 is stored as 0xFFFFFFFF.
    RSM::SetRenderState(s.index, s.flag ? (Arg_GetBool(a, 0) ? 1u : 0u) : static_cast<uint32_t>(Arg_GetInt32(a, 0)));
}

// The reading counterpart of RenderSetter. Here flag shapes the result, not the stored value.
struct RenderGetter
{
    int index;
    // A stored 2 reads as 1 with this set, so a flag state that was written as a plain integer
    // still comes back as true or false.
    bool flag; // the state != 0
    const char* countError;
};

// Picked by position like kRenderSetters. Rows 7 to 10, the single blend factors, have no setter
// of their own there; they are written through SetBlend or a snapshot.
constexpr RenderGetter kRenderGetters[] = {
    {RS_ALPHABLENDENABLE, true, "gpu_get_blendenable() - shouldn't take any arguments"},
    {RS_ZTESTENABLE, true, "gpu_get_ztestenable() - shouldn't take any arguments"},
    {RS_ZWRITEENABLE, true, "gpu_get_zwriteenable() - shouldn't take any arguments"},
    {RS_ALPHATESTENABLE, true, "gpu_get_alphatestenable() - shouldn't take any arguments"},
    {RS_ALPHAREF, false, "gpu_get_alphatestref() - shouldn't take any arguments"},
    {RS_ZFUNC, false, "gpu_get_zfunc() - shouldn't take any arguments"},
    {RS_CULLMODE, false, "gpu_get_cullmode() - shouldn't take any arguments"},
    {RS_SRCBLEND, false, "gpu_get_blendmode_src() - shouldn't take any arguments"},
    {RS_DESTBLEND, false, "gpu_get_blendmode_dest() - shouldn't take any arguments"},
    {RS_SRCBLENDALPHA, false, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments"},
    {RS_DESTBLENDALPHA, false, "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
};

// The row number selects the state at compile time, as in F_SetRender, and the flag decides
// between a 0 or 1 and the plain number.
template <int Row>
void F_GetRender(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue*)
{
    const RenderGetter& g = kRenderGetters[Row];
    if (argc != 0)
        return ReportError("%s", g.countError);
    const uint32_t value = RSM::GetRenderState(g.index);
    Result(r, g.flag ? (value != 0 ? 1.0 : 0.0) : static_cast<double>(value));
}

// ---- sampler setters and getters ----

enum class SamplerValue
{
    // Stored and read back as the integer itself.
    Int,
    // Stored as the bit pattern of a 32-bit float.
    Float,
    // Any stored value but 1 reads as false.
    Filter, // true: linear (1)
    // The stored value is the reverse of the script's: true is kept as 0 and false as 1. Any
    // stored value but 0 reads as false.
    Repeat, // true: wrap (0)
    // A setter kind only. The getter row uses Int, since the range needs no check on reading.
    Aniso,  // 1..16
};

// One row serves both the plain builtin and its _ext form, which differ in the argument count, the
// stage and the error text. Setters and getters share the type, but secondKind matters to setters
// only and initial to getters only.
struct SamplerAccess
{
    int kind;
    // Lets one script call write a pair of states, such as the mag and min filter or the u and v
    // address, with the same bits.
    int secondKind; // -1 when one kind
    SamplerValue value;
    const char* countError;
    const char* extCountError;
    // 0 reads as false for the filter and repeat rows; the number rows use -1.
    double initial; // an _ext getter's result for a stage outside 0..7
};

// Indexed by SamplerRow, so the rows must stand in the order of that enum, as those of
// kSamplerGetters must.
constexpr SamplerAccess kSamplerSetters[] = {
    {SS_MAGFILTER, SS_MINFILTER, SamplerValue::Filter, "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)", 0},
    {SS_ADDRESSU, SS_ADDRESSV, SamplerValue::Repeat, "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)", 0},
    {SS_MIPFILTER, -1, SamplerValue::Int, "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)", 0},
    {SS_MIPBIAS, -1, SamplerValue::Float, "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)", 0},
    {SS_MINMIP, -1, SamplerValue::Float, "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)", 0},
    {SS_MAXMIP, -1, SamplerValue::Float, "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)", 0},
    {SS_MAXANISO, -1, SamplerValue::Aniso, "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)", 0},
    {SS_MIPENABLE, -1, SamplerValue::Int, "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)", 0},
};

// Of a pair that the setter writes, the getter reads the first kind only: magfilter stands for the
// filter and addressu for the repeat. If a snapshot has set the two apart, the second does not
// show in the result.
constexpr SamplerAccess kSamplerGetters[] = {
    {SS_MAGFILTER, -1, SamplerValue::Filter, "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index", 0},
    {SS_ADDRESSU, -1, SamplerValue::Repeat, "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index", 0},
    {SS_MIPFILTER, -1, SamplerValue::Int, "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index", -1},
    {SS_MIPBIAS, -1, SamplerValue::Float, "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index", -1},
    {SS_MINMIP, -1, SamplerValue::Float, "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index", -1},
    {SS_MAXMIP, -1, SamplerValue::Float, "gpu_get_texmaxmip() - shouldn't take any parameters",
     "gpu_get_texmaxmip_ext() - should take stage index", -1},
    {SS_MAXANISO, -1, SamplerValue::Int, "gpu_get_texmaxaniso() - shouldn't take any parameters",
     "gpu_get_texmaxaniso_ext() - should take stage index", -1},
    {SS_MIPENABLE, -1, SamplerValue::Int, "gpu_get_texmipenable() - shouldn't take any parameters",
     "gpu_get_texmipenable_ext() - should take stage index", -1},
};

// The common row numbers of kSamplerSetters and kSamplerGetters. A new value needs a row at the
// same position in both tables.
enum SamplerRow
{
    SR_FILTER,
    SR_REPEAT,
    SR_MIPFILTER,
    SR_MIPBIAS,
    SR_MINMIP,
    SR_MAXMIP,
    SR_MAXANISO,
    SR_MIPENABLE,
};

// The stored form of a setter's argument; false when the value is refused.
bool SamplerBits(const SamplerAccess& s, const RValue* a, int i, uint32_t& bits)
{
    // On false, bits is left as it was, and the caller must not write any state.
    switch (s.value)
    {
    case SamplerValue::Filter: bits = Arg_GetBool(a, i) ? 1 : 0; return true;
    case SamplerValue::Repeat: bits = Arg_GetBool(a, i) ? 0 : 1; return true;
    case SamplerValue::Float: bits = RenderState_FloatBits(Arg_GetFloat(a, i)); return true;
    case SamplerValue::Aniso: {
        const int32_t value = Arg_GetInt32(a, i);
        // 1 and 16 are accepted, 0 and 17 are not. A refused value is only logged on the console;
        // the state keeps its old value and the script goes on.
        if (value < 1 || value > 16)
        {
            g_pDebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
            return false;
        }
        bits = static_cast<uint32_t>(value);
        return true;
    }
    // Int is the one kind left here.
    default: bits = static_cast<uint32_t>(Arg_GetInt32(a, i)); return true;
    }
}

// A stage out of range is ignored without a message, so an _ext setter given stage 8 or -1 changes
// nothing. The check also keeps such a stage from reaching RenderStateManager.
void SetSampler(const SamplerAccess& s, int stage, uint32_t bits)
{
    if (stage < 0 || stage >= kSamplerStages)
        return;
    RSM::SetSamplerState(stage, s.kind, bits);
    if (s.secondKind >= 0)
        RSM::SetSamplerState(stage, s.secondKind, bits);
}

// The plain form writes every stage, while its getter reads stage 0 only.
template <int Row>
void F_SetSampler(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    const SamplerAccess& s = kSamplerSetters[Row];
    Result(r, -1);
    if (argc != 1)
        return ReportError("%s", s.countError);
    uint32_t bits = 0;
    // The argument is converted once, before the loop, so a refused value prints one message and
    // leaves all stages alone instead of printing one per stage.
    if (SamplerBits(s, a, 0, bits))
        for (int stage = 0; stage < kSamplerStages; ++stage)
            SetSampler(s, stage, bits);
}

// Argument 0 is the stage and argument 1 the value. The value is converted first, so a refused one
// is logged even when the stage is out of range as well.
template <int Row>
void F_SetSamplerExt(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    const SamplerAccess& s = kSamplerSetters[Row];
    Result(r, -1);
    if (argc != 2)
        return ReportError("%s", s.extCountError);
    uint32_t bits = 0;
    if (SamplerBits(s, a, 1, bits))
        SetSampler(s, Arg_GetInt32(a, 0), bits);
}

// Undoes the coding of SamplerBits. The stage must already be in range, as it is not checked here:
// F_GetSampler passes 0 and F_GetSamplerExt tests it first.
double SamplerResult(const SamplerAccess& g, int stage)
{
    const uint32_t bits = RSM::GetSamplerState(stage, g.kind);
    switch (g.value)
    {
    case SamplerValue::Filter: return bits == 1 ? 1.0 : 0.0;
    case SamplerValue::Repeat: return bits == 0 ? 1.0 : 0.0;
    case SamplerValue::Float: return RenderState_BitsFloat(bits);
    // Integers widen as unsigned, so a stored -1 reads as 4294967295.
    default: return bits;
    }
}

// Stage 0 speaks for all of them. After an _ext setter has changed another stage, that difference
// shows only through the _ext getter.
template <int Row>
void F_GetSampler(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue*)
{
    const SamplerAccess& g = kSamplerGetters[Row];
    if (argc != 0)
        return ReportError("%s", g.countError);
    Result(r, SamplerResult(g, 0));
}

template <int Row>
void F_GetSamplerExt(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)
{
    const SamplerAccess& g = kSamplerGetters[Row];
    if (argc != 1)
        return ReportError("%s", g.extCountError);
    const int32_t stage = Arg_GetInt32(a, 0);
    // An invalid stage is no error: the row's initial value is returned and no state is read.
    Result(r, stage >= 0 && stage < kSamplerStages ? SamplerResult(g, stage) : g.initial);
}

// ---- setters taking several numbers or one array ----

enum class Numbers
{
    // The only value with which all n places of the output are filled.
    Ok,
    // Also covers a single argument that is not an array.
    BadCount,
    // An array was given, but its length is wrong.
    BadArray,
};

// n numbers from the arguments or from an array as the only argument; an
// array needs exactly n elements, or at least n when atLeast.
Numbers ReadNumbers(int argc, const RValue* a, int n, bool atLeast, double out[])
{
    if (argc == 1 && RValue_GetKind(&a[0]) == VALUE_ARRAY)
    {
        RefDynamicArrayOfRValue* array = a[0].pArray;
        // A null array counts as length 0. Callers ask for 2 or 4 numbers, so it ends as BadArray
        // and is not dereferenced below.
        const int32_t length = array ? array->Length() : 0;
        // With n = 2 and atLeast, an array of 4 passes and its last two elements are ignored; with
        // n = 4 and no atLeast, an array of 5 is refused.
        if (atLeast ? length < n : length != n)
            return Numbers::BadArray;
        for (int i = 0; i < n; ++i)
            out[i] = RValue_ToReal(array->ElementAt(i));
        return Numbers::Ok;
    }
    if (argc != n)
        return Numbers::BadCount;
    for (int i = 0; i < n; ++i)
        out[i] = Arg_GetReal(a, i);
    return Numbers::Ok;
}

// Reads the numbers or reports the builtin's text for what was wrong.
bool SetterNumbers(int argc, const RValue* a, int n, bool atLeast, double out[], const char* countError,
                   const char* arrayError)
{
    // False means the error has been reported and out must not be used, since the callers leave
    // their arrays uninitialised.
    switch (ReadNumbers(argc, a, n, atLeast, out))
    {
    case Numbers::BadCount: ReportError("%s", countError); return false;
    case Numbers::BadArray: ReportError("%s", arrayError); return false;
    default: return true;
    }
}

// For integer states that arrive as doubles from SetterNumbers, with the wrapping and truncation
// of StateBits.
uint32_t Int32Bits(double value)
{
    return StateBits(value, false);
}

// The blend setters write all five states together here, so that no alpha factor or separate flag
// from an earlier mode stays behind. Callers without alpha factors of their own pass the colour
// factors twice.
void SetBlend(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate)
{
    RSM::SetRenderState(RS_SRCBLEND, src);
    RSM::SetRenderState(RS_DESTBLEND, dest);
    RSM::SetRenderState(RS_SRCBLENDALPHA, srcAlpha);
    RSM::SetRenderState(RS_DESTBLENDALPHA, destAlpha);
    RSM::SetRenderState(RS_SEPARATEALPHABLENDENABLE, separate ? 1 : 0);
}

BUILTIN(F_SetBlendMode)
{
    Result(r, -1);
    if (argc != 1)
        return ReportError("gpu_set_blendmode() - should be passed a single parameter");
    // The factor pair of mode 0, which an unknown mode gets too. The switch changes only what
    // differs: mode 1 gives 5 and 2, mode 2 gives 5 and 4, mode 3 gives 1 and 4. BlendModeOf holds
    // the reverse mapping and has to change along with this one.
    uint32_t src = 5, dest = 6;
    switch (Arg_GetInt32(a, 0))
    {
    case 1: dest = 2; break;
    case 2: dest = 4; break;
    case 3: src = 1, dest = 4; break;
    default: break;
    }
    SetBlend(src, dest, src, dest, false);
}

BUILTIN(F_SetBlendModeExt)
{
    Result(r, -1);
    double v[2];
    // Here alone an array may be longer than needed, so the four-element result of
    // gpu_get_blendmode_ext_sepalpha is accepted and its first two factors are used for alpha as
    // well.
    if (SetterNumbers(argc, a, 2, true, v, "gpu_set_blendmode_ext() - should be passed two parameters",
                      "gpu_set_blendmode_ext() - invalid array (must be 2 values)"))
        SetBlend(Int32Bits(v[0]), Int32Bits(v[1]), Int32Bits(v[0]), Int32Bits(v[1]), false);
}

BUILTIN(F_SetBlendModeExtSepAlpha)
{
    Result(r, -1);
    double v[4];
    if (SetterNumbers(argc, a, 4, false, v, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                      "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"))
        SetBlend(Int32Bits(v[0]), Int32Bits(v[1]), Int32Bits(v[2]), Int32Bits(v[3]), true);
}

BUILTIN(F_SetColourWriteEnable)
{
    Result(r, -1);
    double v[4];
    if (!SetterNumbers(argc, a, 4, false, v, "gpu_set_colourwriteenable() - should be passed four parameters",
                       "gpu_set_colourwriteenable() - invalid array (must be 4 values)"))
        return;
    uint32_t mask = 0;
    // Element c becomes bit c: 1, 0, 1, 0 gives 1 | 4 = 5. F_GetColourWriteEnable unpacks the bits
    // in the same order.
    for (int c = 0; c < 4; ++c)
        mask |= (v[c] != 0.0 ? 1u : 0u) << c;
    RSM::SetRenderState(RS_COLORWRITEENABLE, mask);
}

BUILTIN(F_SetFog)
{
    Result(r, -1);
    double v[4];
    if (!SetterNumbers(argc, a, 4, false, v,
                       "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                       "gpu_set_fog() - invalid array (must be 4 values)"))
        return;
    const uint32_t enable = Int32Bits(v[0]);
    RSM::SetRenderState(RS_FOGENABLE, enable);
    // When fog is turned off, the colour and distances keep their old values. The call still needs
    // all four numbers, because the count is checked before this point.
    if (enable == 0)
        return;
    // The top byte is forced to 0xFF, so gpu_get_fog does not return the bare number that was set:
    // 255 is stored as 0xFF0000FF and reads as 4278190335.
    RSM::SetRenderState(RS_FOGCOLOR, Int32Bits(v[1]) | 0xFF000000);
    // Start and end are float states, so they are stored as bit patterns and not cut to integers.
    RSM::SetRenderState(RS_FOGSTART, StateBits(v[2], true));
    RSM::SetRenderState(RS_FOGEND, StateBits(v[3], true));
}

// ---- getters of several states ----

bool NoArguments(int argc, const char* error)
{
    // True lets the caller go on; false means the error has been reported.
    if (argc == 0)
        return true;
    ReportError("%s", error);
    return false;
}

// The blend mode that the four factors make, or -1 for none of them.
int BlendModeOf(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha)
{
    // A mode sets colour and alpha factors alike, so differing pairs cannot come from one. The
    // separate flag is not consulted: equal pairs set through the sepalpha builtin still count as
    // a mode.
    if (src != srcAlpha || dest != destAlpha)
        return -1;
    // Factor 1 as source occurs in mode 3 only, and there with 4 as destination.
    if (src == 1)
        return dest == 4 ? 3 : -1;
    if (src != 5)
        return -1;
    switch (dest)
    {
    case 2: return 1;
    case 4: return 2;
    case 6: return 0;
    default: return -1;
    }
}

BUILTIN(F_GetBlendMode)
{
    (void)a;
    // Stays as the result when arguments were passed, the same -1 that BlendModeOf gives for
    // factors matching no mode.
    Result(r, -1);
    if (NoArguments(argc, "gpu_get_blendmode() - shouldn't take any arguments"))
        Result(r, BlendModeOf(RSM::GetRenderState(RS_SRCBLEND), RSM::GetRenderState(RS_DESTBLEND),
                              RSM::GetRenderState(RS_SRCBLENDALPHA), RSM::GetRenderState(RS_DESTBLENDALPHA)));
}

void ResultStates(RValue& r, std::initializer_list<int> indices)
{
    // Room for four states; a longer index list would write past the end. The array keeps the
    // order of the list.
    double values[4];
    int n = 0;
    for (int index : indices)
        values[n++] = RSM::GetRenderState(index);
    RValue_CreateRealArray(&r, std::span<const double>(values, static_cast<size_t>(n)));
}

BUILTIN(F_GetBlendModeExt)
{
    (void)a;
    if (NoArguments(argc, "gpu_get_blendmode_ext() - shouldn't take any arguments"))
        ResultStates(r, {RS_SRCBLEND, RS_DESTBLEND});
}

BUILTIN(F_GetBlendModeExtSepAlpha)
{
    (void)a;
    if (NoArguments(argc, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments"))
        ResultStates(r, {RS_SRCBLEND, RS_DESTBLEND, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA});
}

BUILTIN(F_GetColourWriteEnable)
{
    (void)a;
    if (!NoArguments(argc, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"))
        return;
    const uint32_t mask = RSM::GetRenderState(RS_COLORWRITEENABLE);
    // The shift binds tighter than the &, so each term is one bit of the mask: 5 gives 1, 0, 1, 0.
    const double values[4] = {double(mask & 1), double(mask >> 1 & 1), double(mask >> 2 & 1), double(mask >> 3 & 1)};
    RValue_CreateRealArray(&r, values);
}

BUILTIN(F_GetFog)
{
    (void)argc, (void)a;
    // The order is enable, colour, start, end, as gpu_set_fog takes them, so the array can be
    // handed straight back to it.
    const double values[4] = {RSM::GetRenderState(RS_FOGENABLE) != 0 ? 1.0 : 0.0,
                              static_cast<double>(RSM::GetRenderState(RS_FOGCOLOR)),
                              RenderState_BitsFloat(RSM::GetRenderState(RS_FOGSTART)),
                              RenderState_BitsFloat(RSM::GetRenderState(RS_FOGEND))};
    RValue_CreateRealArray(&r, values);
}

// ---- push, pop and the ds_map snapshot ----

BUILTIN(F_PushState)
{
    (void)r, (void)argc, (void)a;
    RSM::PushStates();
}

BUILTIN(F_PopState)
{
    (void)r, (void)argc, (void)a;
    RSM::PopStates(true);
}

BUILTIN(F_GetState)
{
    (void)argc, (void)a;
    // Held until the function returns, so the map is created and filled under one lock.
    DsLock lock;
    const int32_t map = DsMap_CreateWithPairs(0);
    // Values go through StateNumber with the row's isFloat, the same flag that SetStateEntry uses
    // to turn them back into bits.
    for (const StateKey& k : kRenderKeys)
        DsMap_AddReal(map, k.key, StateNumber(RSM::GetRenderState(k.index), k.isFloat));
    char key[256];
    for (const StateKey& k : kSamplerKeys)
        for (int stage = 0; stage < kSamplerStages; ++stage)
        {
            // Key and stage are joined without a separator: mipbias at stage 3 becomes "mipbias3",
            // the form that SetStateEntry splits again.
            std::snprintf(key, sizeof key, "%s%d", k.key, stage);
            DsMap_AddReal(map, key, StateNumber(RSM::GetSamplerState(stage, k.index), k.isFloat));
        }
    // The script receives the map's index. Nothing here destroys the map, and each call creates
    // another.
    Result(r, map);
}

// One snapshot entry: an exact render key, else the first sampler key that
// begins the text, followed by the stage; others are ignored.
void SetStateEntry(const char* text, const RValue* value)
{
    const double number = RValue_ToReal(value);
    // Render keys carry no suffix and must match in full.
    for (const StateKey& k : kRenderKeys)
        if (std::strcmp(text, k.key) == 0)
            return RSM::SetRenderState(k.index, StateBits(number, k.isFloat));
    for (const StateKey& k : kSamplerKeys)
    {
        const size_t length = std::strlen(k.key);
        if (std::strncmp(text, k.key, length) != 0)
            continue;
        // The number starts right after the key: for "mipbias3" the length is 7 and the rest is
        // "3". atoi gives 0 for text without digits, so a bare "mipbias" addresses stage 0.
        const int stage = std::atoi(text + length);
        if (stage >= 0 && stage < kSamplerStages)
            RSM::SetSamplerState(stage, k.index, StateBits(number, k.isFloat));
        // The key has been recognised, so the search ends here even when the stage was out of
        // range and nothing was written.
        return;
    }
}

BUILTIN(F_SetState)
{
    (void)r;
    if (argc != 1)
        return ReportError("gpu_set_state() - wrong number of arguments - should take ds_map");
    // Taken before the lookup and held through the walk, so that the map found stays under the
    // lock while its entries are read.
    DsLock lock;
    const CDS_Map* map = DsMap_Get(Arg_GetInt32(a, 0));
    if (!map)
        return ReportError("gpu_set_state() - ds_map index is invalid");
    // Only states named in the map are written. A map with a few entries changes just those and
    // leaves the others as they are.
    map->ForEach([](const DsMapEntry* entry) {
        // SetStateEntry compares text, so entries with a key of another kind are skipped.
        if (RValue_GetKind(&entry->key) == VALUE_STRING)
            SetStateEntry(RValue_GetStringText(&entry->key), &entry->value);
    });
}

// ---- flushes ----

BUILTIN(F_DrawFlush)
{
    (void)argc, (void)a;
    Graphics::Flush();
    Result(r, 0);
}

BUILTIN(F_DrawTextureFlush)
{
    (void)argc, (void)a;
    // The batch goes out before the textures are flushed, since vertices still waiting in it may
    // depend on them.
    Graphics::Flush();
    Texture_FlushAll(false);
    if (g_fFormat2 && g_GameHeader.markerByte == 0)
        Debug_AddMarker(4, "Flushed all textures");
    Result(r, 0);
}

// Several names share one function: the color and colour spellings, and texfilter with tex_filter.
// The literals index kRenderSetters and kRenderGetters and do not follow the order here: zfunc is
// row 5 although it stands third. A count of -1 marks setters that take separate numbers or one
// array and check the count themselves.
const Builtin3DRow kGpuRows[] = {
    {"gpu_set_blendenable", F_SetRender<0>, 1},
    {"gpu_set_ztestenable", F_SetRender<1>, 1},
    {"gpu_set_zfunc", F_SetRender<5>, 1},
    {"gpu_set_zwriteenable", F_SetRender<2>, 1},
    {"gpu_set_fog", F_SetFog, -1},
    {"gpu_set_cullmode", F_SetRender<6>, 1},
    {"gpu_set_blendmode", F_SetBlendMode, 1},
    {"gpu_set_blendmode_ext", F_SetBlendModeExt, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_SetBlendModeExtSepAlpha, -1},
    {"gpu_set_colorwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_colourwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_alphatestenable", F_SetRender<3>, 1},
    {"gpu_set_alphatestref", F_SetRender<4>, 1},
    {"gpu_set_texfilter", F_SetSampler<SR_FILTER>, 1},
    {"gpu_set_texfilter_ext", F_SetSamplerExt<SR_FILTER>, 2},
    {"gpu_set_texrepeat", F_SetSampler<SR_REPEAT>, 1},
    {"gpu_set_texrepeat_ext", F_SetSamplerExt<SR_REPEAT>, 2},
    {"gpu_set_tex_filter", F_SetSampler<SR_FILTER>, 1},
    {"gpu_set_tex_filter_ext", F_SetSamplerExt<SR_FILTER>, 2},
    {"gpu_set_tex_repeat", F_SetSampler<SR_REPEAT>, 1},
    {"gpu_set_tex_repeat_ext", F_SetSamplerExt<SR_REPEAT>, 2},
    {"gpu_set_tex_mip_filter", F_SetSampler<SR_MIPFILTER>, 1},
    {"gpu_set_tex_mip_filter_ext", F_SetSamplerExt<SR_MIPFILTER>, 2},
    {"gpu_set_tex_mip_bias", F_SetSampler<SR_MIPBIAS>, 1},
    {"gpu_set_tex_mip_bias_ext", F_SetSamplerExt<SR_MIPBIAS>, 2},
    {"gpu_set_tex_min_mip", F_SetSampler<SR_MINMIP>, 1},
    {"gpu_set_tex_min_mip_ext", F_SetSamplerExt<SR_MINMIP>, 2},
    {"gpu_set_tex_max_mip", F_SetSampler<SR_MAXMIP>, 1},
    {"gpu_set_tex_max_mip_ext", F_SetSamplerExt<SR_MAXMIP>, 2},
    {"gpu_set_tex_max_aniso", F_SetSampler<SR_MAXANISO>, 1},
    {"gpu_set_tex_max_aniso_ext", F_SetSamplerExt<SR_MAXANISO>, 2},
    {"gpu_set_tex_mip_enable", F_SetSampler<SR_MIPENABLE>, 1},
    {"gpu_set_tex_mip_enable_ext", F_SetSamplerExt<SR_MIPENABLE>, 2},
    {"gpu_get_blendenable", F_GetRender<0>, 0},
    {"gpu_get_ztestenable", F_GetRender<1>, 0},
    {"gpu_get_zfunc", F_GetRender<5>, 0},
    {"gpu_get_zwriteenable", F_GetRender<2>, 0},
    {"gpu_get_fog", F_GetFog, 0},
    {"gpu_get_cullmode", F_GetRender<6>, 0},
    {"gpu_get_blendmode", F_GetBlendMode, 0},
    {"gpu_get_blendmode_ext", F_GetBlendModeExt, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_GetBlendModeExtSepAlpha, 0},
    {"gpu_get_blendmode_src", F_GetRender<7>, 0},
    {"gpu_get_blendmode_dest", F_GetRender<8>, 0},
    {"gpu_get_blendmode_srcalpha", F_GetRender<9>, 0},
    {"gpu_get_blendmode_destalpha", F_GetRender<10>, 0},
    {"gpu_get_colorwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_colourwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_alphatestenable", F_GetRender<3>, 0},
    {"gpu_get_alphatestref", F_GetRender<4>, 0},
    {"gpu_get_texfilter", F_GetSampler<SR_FILTER>, 0},
    {"gpu_get_texfilter_ext", F_GetSamplerExt<SR_FILTER>, 1},
    {"gpu_get_texrepeat", F_GetSampler<SR_REPEAT>, 0},
    {"gpu_get_texrepeat_ext", F_GetSamplerExt<SR_REPEAT>, 1},
    {"gpu_get_tex_filter", F_GetSampler<SR_FILTER>, 0},
    {"gpu_get_tex_filter_ext", F_GetSamplerExt<SR_FILTER>, 1},
    {"gpu_get_tex_repeat", F_GetSampler<SR_REPEAT>, 0},
    {"gpu_get_tex_repeat_ext", F_GetSamplerExt<SR_REPEAT>, 1},
    {"gpu_get_tex_mip_filter", F_GetSampler<SR_MIPFILTER>, 0},
    {"gpu_get_tex_mip_filter_ext", F_GetSamplerExt<SR_MIPFILTER>, 1},
    {"gpu_get_tex_mip_bias", F_GetSampler<SR_MIPBIAS>, 0},
    {"gpu_get_tex_mip_bias_ext", F_GetSamplerExt<SR_MIPBIAS>, 1},
    {"gpu_get_tex_min_mip", F_GetSampler<SR_MINMIP>, 0},
    {"gpu_get_tex_min_mip_ext", F_GetSamplerExt<SR_MINMIP>, 1},
    {"gpu_get_tex_max_mip", F_GetSampler<SR_MAXMIP>, 0},
    {"gpu_get_tex_max_mip_ext", F_GetSamplerExt<SR_MAXMIP>, 1},
    {"gpu_get_tex_max_aniso", F_GetSampler<SR_MAXANISO>, 0},
    {"gpu_get_tex_max_aniso_ext", F_GetSamplerExt<SR_MAXANISO>, 1},
    {"gpu_get_tex_mip_enable", F_GetSampler<SR_MIPENABLE>, 0},
    {"gpu_get_tex_mip_enable_ext", F_GetSamplerExt<SR_MIPENABLE>, 1},
    {"gpu_push_state", F_PushState, 0},
    {"gpu_pop_state", F_PopState, 0},
    {"gpu_get_state", F_GetState, 0},
    {"gpu_set_state", F_SetState, 1},
};

// Kept apart from kGpuRows because Builtins_Register3D adds these two for games of either format,
// but the gpu_* rows only for the second.
const Builtin3DRow kFlushRows[] = {
    {"draw_texture_flush", F_DrawTextureFlush, 0},
    {"draw_flush", F_DrawFlush, 0},
};
} // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it
// without owning anything.
std::span<const Builtin3DRow> Builtins_GpuStateTable()
{
    return kGpuRows;
}

std::span<const Builtin3DRow> Builtins_FlushTable()
{
    return kFlushRows;
}

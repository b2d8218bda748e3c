/*
 * Exposes the particle functions to scripts. Each handler reads its arguments by position through
 * the small getters, passes them on to the particle functions and, when there is an answer, writes
 * it to r; the others leave r as the caller set it. Four tables pair script names with handlers
 * and argument counts, and Builtins_RegisterParticles adds them, leaving out the layer rows when
 * g_fFormat2 is off. F_ParticleGetInfo instead builds a struct that describes a particle asset,
 * its emitters and their types.
 */
#include "animation/particles/Builtins_Particles.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleEffects.h"
#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/particles/ParticleUpdate.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/drawing/DrawingBuiltin.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ZqObjectBase.h"
#include "world/rooms/Layer_BuiltinArgs.h"
#include "world/rooms/Layer_Manager.h"

#include <iterator>

namespace
{
// Members written with these attributes can be listed and changed by scripts. The structs built
// here hold copies of the numbers, so a script's edits to them do not reach the asset or the type.
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
// For rows with optional arguments; their handlers test argc themselves before they read an
// argument.
constexpr int32_t kAnyCount = -1;

// Names only the parameters the handlers use: the two instance pointers stay unnamed, and argc is
// read just by F_SystemCreate and F_SystemCreateLayer. The other handlers rely on their table row
// for the number of arguments present in a.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc, RValue* a)

int32_t I(RValue* a, int i)
{
    return Arg_GetInt32(a, i);
}

// Reads a signed integer and keeps its bits, so -1 becomes 0xFFFFFFFF. Used for colours.
uint32_t C(RValue* a, int i)
{
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}

float F(RValue* a, int i)
{
    return Arg_GetFloat(a, i);
}

bool B(RValue* a, int i)
{
    return Arg_GetBool(a, i);
}

// Answers go out as reals: ids, counts, and 1 or 0 for the exists tests.
void Result(RValue& r, double value)
{
    RValue_FromReal(&r, value);
}

// The layer of an argument (a name ignoring case, else an id) in the
// target room of the layer functions.
CLayer* LayerArg(RValue* a, int i)
{
    return Layer_FromArg(Layer_GetTargetRoom(), a, i);
}

// Both variants share one function; the leading flag, true for above, is the only difference.
BUILTIN(F_EffectCreateBelow) { Effect_Create(false, I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4)); }
BUILTIN(F_EffectCreateAbove) { Effect_Create(true, I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4)); }
BUILTIN(F_EffectClear) { Effect_Clear(); }

BUILTIN(F_TypeCreate) { Result(r, ParticleType_Create()); }
BUILTIN(F_TypeDestroy) { ParticleType_Destroy(I(a, 0)); }
BUILTIN(F_TypeExists) { Result(r, ParticleType_Exists(I(a, 0)) ? 1.0 : 0.0); }
BUILTIN(F_TypeClear) { ParticleType_Clear(I(a, 0)); }
BUILTIN(F_TypeShape) { ParticleType_SetShape(I(a, 0), I(a, 1)); }
BUILTIN(F_TypeSprite) { ParticleType_SetSprite(I(a, 0), I(a, 1), B(a, 2), B(a, 3), B(a, 4)); }
BUILTIN(F_TypeSize) { ParticleType_SetSize(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
BUILTIN(F_TypeScale) { ParticleType_SetScale(I(a, 0), F(a, 1), F(a, 2)); }
BUILTIN(F_TypeLife) { ParticleType_SetLife(I(a, 0), I(a, 1), I(a, 2)); }
BUILTIN(F_TypeStep) { ParticleType_SetStep(I(a, 0), I(a, 1), I(a, 2)); }
BUILTIN(F_TypeDeath) { ParticleType_SetDeath(I(a, 0), I(a, 1), I(a, 2)); }
BUILTIN(F_TypeSpeed) { ParticleType_SetSpeed(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
BUILTIN(F_TypeDirection) { ParticleType_SetDirection(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
BUILTIN(F_TypeOrientation) { ParticleType_SetOrientation(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), B(a, 5)); }
BUILTIN(F_TypeGravity) { ParticleType_SetGravity(I(a, 0), F(a, 1), F(a, 2)); }
BUILTIN(F_TypeColourMix) { ParticleType_SetColourMix(I(a, 0), C(a, 1), C(a, 2)); }
BUILTIN(F_TypeColourRGB)
{
    ParticleType_SetColourRGB(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6));
}
BUILTIN(F_TypeColourHSV)
{
    ParticleType_SetColourHSV(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6));
}
BUILTIN(F_TypeColour1) { ParticleType_SetColour1(I(a, 0), C(a, 1)); }
BUILTIN(F_TypeColour2) { ParticleType_SetColour2(I(a, 0), C(a, 1), C(a, 2)); }
BUILTIN(F_TypeColour3) { ParticleType_SetColour3(I(a, 0), C(a, 1), C(a, 2), C(a, 3)); }
BUILTIN(F_TypeAlpha1) { ParticleType_SetAlpha1(I(a, 0), F(a, 1)); }
BUILTIN(F_TypeAlpha2) { ParticleType_SetAlpha2(I(a, 0), F(a, 1), F(a, 2)); }
BUILTIN(F_TypeAlpha3) { ParticleType_SetAlpha3(I(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
BUILTIN(F_TypeBlend) { ParticleType_SetBlend(I(a, 0), B(a, 1)); }

BUILTIN(F_SystemCreate)
{
    // Without arguments the system has no asset. In both calls -1 stands in the place of the layer
    // id and the system is persistent, unlike in F_SystemCreateLayer, where persistence is an
    // argument and defaults to false.
    if (argc == 0) {
        Result(r, ParticleSystem_Create(-1, true));
        return;
    }
    const int32_t asset = I(a, 0);
    // The asset is looked up first, so a missing one answers -1 and no system is created.
    Result(r, ParticleAsset_System(asset) != nullptr ? ParticleSystem_CreateFromAsset(asset, -1, true, nullptr) : -1);
}

// (layer [, persistent [, asset]]): -1 when the layer or the asset is
// missing. Without arguments there is no layer to look up.
BUILTIN(F_SystemCreateLayer)
{
    const CLayer* layer = argc > 0 ? LayerArg(a, 0) : nullptr;
    // One test covers both a call without arguments and a layer that is not in the target room.
    if (layer == nullptr) {
        Result(r, -1);
        return;
    }
    // The && keeps index 1 from being read when only a layer was given.
    const bool persistent = argc > 1 && B(a, 1);
    if (argc < 3) {
        Result(r, ParticleSystem_Create(layer->id, persistent));
        return;
    }
    const int32_t asset = I(a, 2);
    Result(r, ParticleAsset_System(asset) != nullptr
                  ? ParticleSystem_CreateFromAsset(asset, layer->id, persistent, nullptr)
                  : -1);
}

BUILTIN(F_SystemDestroy) { ParticleSystem_Destroy(I(a, 0)); }
BUILTIN(F_SystemExists) { Result(r, ParticleSystem_Exists(I(a, 0)) ? 1.0 : 0.0); }
BUILTIN(F_SystemClear) { ParticleSystem_Clear(I(a, 0), true); }
BUILTIN(F_SystemDrawOrder) { ParticleSystem_SetDrawOrder(I(a, 0), B(a, 1)); }
BUILTIN(F_SystemDepth) { ParticleSystem_SetDepth(I(a, 0), F(a, 1)); }
BUILTIN(F_SystemPosition) { ParticleSystem_SetPosition(I(a, 0), F(a, 1), F(a, 2)); }
BUILTIN(F_SystemAutomaticUpdate) { ParticleSystem_SetAutomaticUpdate(I(a, 0), B(a, 1)); }
BUILTIN(F_SystemAutomaticDraw) { ParticleSystem_SetAutomaticDraw(I(a, 0), B(a, 1)); }
BUILTIN(F_SystemUpdate) { ParticleSystem_Update(I(a, 0)); }
BUILTIN(F_SystemDrawIt) { ParticleSystem_Draw(I(a, 0), 0xFFFFFF, 1.0f); }
BUILTIN(F_SystemGetLayer) { Result(r, ParticleSystem_GetLayer(I(a, 0))); }
BUILTIN(F_SystemLayer)
{
    const int32_t system = I(a, 0);
    // A layer that is not found leaves the system's layer as it is. The answer is -1 in either
    // case.
    if (const CLayer* layer = LayerArg(a, 1))
        ParticleSystem_SetLayer(system, layer->id);
    Result(r, -1);
}

BUILTIN(F_ParticlesCreate) { Particle_Create(I(a, 0), F(a, 1), F(a, 2), I(a, 3), I(a, 4)); }
// The colour takes index 4, which moves the last integer of F_ParticlesCreate to index 5.
BUILTIN(F_ParticlesCreateColour) { Particle_CreateColour(I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4), I(a, 5)); }
BUILTIN(F_ParticlesClear) { ParticleSystem_ClearParticles(I(a, 0)); }
BUILTIN(F_ParticlesCount) { Result(r, ParticleSystem_ParticleCount(I(a, 0))); }
BUILTIN(F_EmitterCreate) { Result(r, ParticleEmitter_Create(I(a, 0))); }
BUILTIN(F_EmitterDestroy) { ParticleEmitter_Destroy(I(a, 0), I(a, 1)); }
BUILTIN(F_EmitterDestroyAll) { ParticleEmitter_DestroyAll(I(a, 0)); }
BUILTIN(F_EmitterExists) { Result(r, ParticleEmitter_Exists(I(a, 0), I(a, 1)) ? 1.0 : 0.0); }
BUILTIN(F_EmitterClear) { ParticleEmitter_Clear(I(a, 0), I(a, 1)); }
BUILTIN(F_EmitterRegion)
{
    ParticleEmitter_SetRegion(I(a, 0), I(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), I(a, 6), I(a, 7));
}
BUILTIN(F_EmitterBurst) { ParticleEmitter_Burst(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }
BUILTIN(F_EmitterStream) { ParticleEmitter_Stream(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }

// Appends a new struct to the array.
ZqObjectBase* PushStruct(RefDynamicArrayOfRValue* array)
{
    RValue item;
    item.kind = VALUE_UNDEFINED;
    ZqObjectBase* object = RValue_NewStruct(&item);
    array->Push(&item);
    // The local value is given up once the array has its element. The returned pointer owns
    // nothing: the struct is held through the array, and the caller fills it after it has been
    // added.
    RValue_Destroy(&item);
    return object;
}

// Follows the pattern of PushStruct for a member: the new struct is attached under name first and
// filled afterwards through out.
void SetStruct(ZqObjectBase* holder, const char* name, ZqObjectBase** out)
{
    RValue value;
    value.kind = VALUE_UNDEFINED;
    *out = RValue_NewStruct(&value);
    holder->SetMemberValue(name, &value, kMemberAttributes);
    RValue_Destroy(&value);
}

// Copies a type's fields into info under the names scripts read, which differ from the field names
// in places, such as ang_inc for angIncr and color1 for colour[0]. An id with no type adds
// nothing, so an emitter's parttype then stays an empty struct.
void DescribeType(ZqObjectBase* info, int32_t id)
{
    const CParticleType* t = ParticleType_Get(id);
    if (t == nullptr)
        return;
    const auto real = [info](const char* name, double value) { info->SetMemberReal(name, value, kMemberAttributes); };
    const auto flag = [info](const char* name, bool value) { info->SetMemberBool(name, value, kMemberAttributes); };
    real("ind", id);
    real("sprite", t->sprite);
    real("frame", t->frame);
    flag("animate", t->animate);
    flag("stretch", t->stretch);
    flag("random", t->random);
    real("shape", t->shape);
    real("size_min", t->sizeMin);
    real("size_max", t->sizeMax);
    real("size_incr", t->sizeIncr);
    real("size_wiggle", t->sizeWiggle);
    real("xscale", t->xscale);
    real("yscale", t->yscale);
    real("life_min", t->lifeMin);
    real("life_max", t->lifeMax);
    real("death_type", t->deathType);
    real("death_number", t->deathNumber);
    real("step_type", t->stepType);
    real("step_number", t->stepNumber);
    real("speed_min", t->speedMin);
    real("speed_max", t->speedMax);
    real("speed_incr", t->speedIncr);
    real("speed_wiggle", t->speedWiggle);
    real("dir_min", t->dirMin);
    real("dir_max", t->dirMax);
    real("dir_incr", t->dirIncr);
    real("dir_wiggle", t->dirWiggle);
    real("grav_amount", t->gravAmount);
    real("grav_dir", t->gravDir);
    real("ang_min", t->angMin);
    real("ang_max", t->angMax);
    real("ang_inc", t->angIncr);
    real("ang_wiggle", t->angWiggle);
    flag("ang_relative", t->angRelative);
    // The colour words go out whole. For a type loaded from an asset the top byte still holds the
    // alpha, which alpha1 to alpha3 give as fractions of 1.
    real("color1", t->colour[0]);
    real("color2", t->colour[1]);
    real("color3", t->colour[2]);
    real("alpha1", t->alpha[0]);
    real("alpha2", t->alpha[1]);
    real("alpha3", t->alpha[2]);
    flag("additive", t->additive);
}

void DescribeEmitter(ZqObjectBase* info, const ParticleAssetEmitter& e)
{
    info->SetMemberString("name", e.name.c_str(), kMemberAttributes);
    const auto real = [info](const char* name, double value) { info->SetMemberReal(name, value, kMemberAttributes); };
    real("mode", e.mode);
    real("number", e.number);
    // The region is given as edges, already worked out from centre and size when the asset was
    // read.
    real("xmin", e.xmin);
    real("xmax", e.xmax);
    real("ymin", e.ymin);
    real("ymax", e.ymax);
    real("distribution", e.distribution);
    real("shape", e.shape);
    ZqObjectBase* type = nullptr;
    SetStruct(info, "parttype", &type);
    DescribeType(type, e.type);
}

BUILTIN(F_ParticleGetInfo)
{
    const ParticleAssetSystem* s = ParticleAsset_System(I(a, 0));
    // An unknown asset returns before r is touched, so the caller's value stands.
    if (s == nullptr)
        return;
    RValue_Destroy(&r);
    ZqObjectBase* info = RValue_NewStruct(&r);
    info->SetMemberString("name", s->name.c_str(), kMemberAttributes);
    info->SetMemberReal("xorigin", s->xorigin, kMemberAttributes);
    info->SetMemberReal("yorigin", s->yorigin, kMemberAttributes);
    // Draw order 0 in the asset reads as true, and any other value as false.
    info->SetMemberBool("oldtonew", s->drawOrder == 0, kMemberAttributes);
    RValue emitters;
    emitters.kind = VALUE_UNDEFINED;
    RefDynamicArrayOfRValue* array = Array_NewResult(emitters);
    // Entries follow the asset's own order. An index without an emitter is skipped, so the array
    // can be shorter than the asset's list and its positions need not match.
    for (int32_t index : s->emitters)
        if (const ParticleAssetEmitter* e = ParticleAsset_Emitter(index))
            DescribeEmitter(PushStruct(array), *e);
    info->SetMemberValue("emitters", &emitters, kMemberAttributes);
    RValue_Destroy(&emitters);
}

// In each row the count must match the indices the handler reads: F_EffectCreateBelow reads 0 to
// 4, so its row says 5.
constexpr DrawingBuiltin kEffects[] = {
    {"effect_create_below", F_EffectCreateBelow, 5},
    {"effect_create_above", F_EffectCreateAbove, 5},
    {"effect_clear", F_EffectClear, 0},
};

// Both spellings, color and colour, lead to the same handler, so a change to the handler covers
// both names.
constexpr DrawingBuiltin kTypes[] = {
    {"part_type_create", F_TypeCreate, 0},
    {"part_type_destroy", F_TypeDestroy, 1},
    {"part_type_exists", F_TypeExists, 1},
    {"part_type_clear", F_TypeClear, 1},
    {"part_type_shape", F_TypeShape, 2},
    {"part_type_sprite", F_TypeSprite, 5},
    {"part_type_size", F_TypeSize, 5},
    {"part_type_scale", F_TypeScale, 3},
    {"part_type_life", F_TypeLife, 3},
    {"part_type_step", F_TypeStep, 3},
    {"part_type_death", F_TypeDeath, 3},
    {"part_type_speed", F_TypeSpeed, 5},
    {"part_type_direction", F_TypeDirection, 5},
    {"part_type_orientation", F_TypeOrientation, 6},
    {"part_type_gravity", F_TypeGravity, 3},
    {"part_type_color_mix", F_TypeColourMix, 3},
    {"part_type_colour_mix", F_TypeColourMix, 3},
    {"part_type_color_rgb", F_TypeColourRGB, 7},
    {"part_type_colour_rgb", F_TypeColourRGB, 7},
    {"part_type_color_hsv", F_TypeColourHSV, 7},
    {"part_type_colour_hsv", F_TypeColourHSV, 7},
    {"part_type_color1", F_TypeColour1, 2},
    {"part_type_colour1", F_TypeColour1, 2},
    {"part_type_color2", F_TypeColour2, 3},
    {"part_type_colour2", F_TypeColour2, 3},
    {"part_type_color3", F_TypeColour3, 4},
    {"part_type_colour3", F_TypeColour3, 4},
    {"part_type_alpha1", F_TypeAlpha1, 2},
    {"part_type_alpha2", F_TypeAlpha2, 3},
    {"part_type_alpha3", F_TypeAlpha3, 4},
    {"part_type_blend", F_TypeBlend, 2},
};

// The first two rows take a varying number of arguments. This table is added row by row, not as a
// block, since three of its rows depend on layers.
constexpr DrawingBuiltin kSystems[] = {
    {"part_system_create", F_SystemCreate, kAnyCount},
    {"part_system_create_layer", F_SystemCreateLayer, kAnyCount},
    {"part_system_destroy", F_SystemDestroy, 1},
    {"part_system_exists", F_SystemExists, 1},
    {"part_system_clear", F_SystemClear, 1},
    {"part_system_draw_order", F_SystemDrawOrder, 2},
    {"part_system_depth", F_SystemDepth, 2},
    {"part_system_position", F_SystemPosition, 3},
    {"part_system_automatic_update", F_SystemAutomaticUpdate, 2},
    {"part_system_automatic_draw", F_SystemAutomaticDraw, 2},
    {"part_system_update", F_SystemUpdate, 1},
    {"part_system_drawit", F_SystemDrawIt, 1},
    {"part_system_get_layer", F_SystemGetLayer, 1},
    {"part_system_layer", F_SystemLayer, 2},
};

// Registered only when rooms use layers.
bool IsLayerBuiltin(const DrawingBuiltin& row)
{
    // Compares handlers, not names. A new builtin that needs layers has to be listed here, or it
    // is registered with and without them.
    return row.function == F_SystemCreateLayer || row.function == F_SystemGetLayer ||
           row.function == F_SystemLayer;
}

constexpr DrawingBuiltin kParticles[] = {
    {"part_particles_create", F_ParticlesCreate, 5},
    {"part_particles_create_color", F_ParticlesCreateColour, 6},
    {"part_particles_create_colour", F_ParticlesCreateColour, 6},
    {"part_particles_clear", F_ParticlesClear, 1},
    {"part_particles_count", F_ParticlesCount, 1},
    {"part_emitter_create", F_EmitterCreate, 1},
    {"part_emitter_destroy", F_EmitterDestroy, 2},
    {"part_emitter_destroy_all", F_EmitterDestroyAll, 1},
    {"part_emitter_exists", F_EmitterExists, 2},
    {"part_emitter_clear", F_EmitterClear, 2},
    {"part_emitter_region", F_EmitterRegion, 8},
    {"part_emitter_burst", F_EmitterBurst, 4},
    {"part_emitter_stream", F_EmitterStream, 4},
    {"particle_get_info", F_ParticleGetInfo, 1},
};

constexpr int32_t kRegistrationFlag = 1;
} // namespace

void Builtins_RegisterParticles()
{
    // std::size takes the row count from the table, so adding a row there needs no change here.
    Function_AddRows(kEffects, static_cast<int32_t>(std::size(kEffects)), kRegistrationFlag);
    Function_AddRows(kTypes, static_cast<int32_t>(std::size(kTypes)), kRegistrationFlag);
    // With g_fFormat2 set all 14 rows are added; without it 11 are, and the three layer names are
    // not registered by this function.
    for (const DrawingBuiltin& row : kSystems)
        if (g_fFormat2 || !IsLayerBuiltin(row))
            Function_Add(row.name, row.function, row.argumentCount, kRegistrationFlag);
    Function_AddRows(kParticles, static_cast<int32_t>(std::size(kParticles)), kRegistrationFlag);
}

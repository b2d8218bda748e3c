/*
 * Implements the script builtins that create, find, change and destroy background, sprite and tile
 * elements on room layers, and those that add, activate or deactivate instances by layer. A field
 * builtin goes through SetField or GetField, which check the argument count, resolve argument 0 to
 * a record and run a small lambda on one field. Creation finds the layer first, fills a new
 * element and passes it to Layer_AddElement, whose return value becomes the script's result. Layer
 * lookups use the room from Layer_GetTargetRoom, and adding elements or instances takes a
 * different course when that is not Run_CurrentRoom. Layer_ElementBuiltins hands the functions out
 * as a table.
 */
#include "world/rooms/Builtins_Layer.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/support/MathUtil.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/instances/InstanceActivation.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_BuiltinArgs.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

namespace
{
// The record a field builtin works on: a background's settings, or the
// sprite or tile element itself.
template <typename Rec>
Rec* Record(const RValue* args)
{
    // A background's element and its settings are separate objects, so the lookup takes two steps
    // and either one may be missing. Both cases come back as null, which leaves SetField and
    // GetField a single test to make. The branch is picked at compile time, since here Rec names
    // the settings and not an element type.
    if constexpr (std::is_same_v<Rec, LayerBackgroundSettings>) {
        auto* e = Layer_ElementArgOf<CLayerBackgroundElement>(args, 0);
        return e != nullptr ? e->settings : nullptr;
    } else {
        return Layer_ElementArgOf<Rec>(args, 0);
    }
}

// Runs store on the record of argument 0 after the count check for two arguments, the element and
// the new value. A missing element is silent: store is not called and the result stays as the
// count check left it.
template <typename Rec, typename Store>
void SetField(RValue& result, int argc, RValue* args, const char* name, Store store)
{
    if (!Layer_CheckCount(result, argc, 2, name))
        return;
    if (Rec* rec = Record<Rec>(args))
        store(*rec, args);
}

// The fallback goes into the count check, ahead of the lookup, so it is already in the result when
// no record is found. Only a found record overwrites it: layer_background_get_xscale on a missing
// element gives 1, while layer_background_get_alpha gives 0.
template <typename Rec, typename Read>
void GetField(RValue& result, int argc, RValue* args, const char* name, double fallback, Read read)
{
    if (!Layer_CheckCount(result, argc, 1, name, fallback))
        return;
    if (const Rec* rec = Record<Rec>(args))
        RValue_FromReal(&result, read(*rec));
}

// The three Arg helpers read argument 1, which is the new value in a two-argument setter; argument
// 0 is the element. This one narrows to single precision, so a script that stores 0.1 in a float
// field reads back about 0.100000001.
float ArgFloat(const RValue* args)
{
    return Arg_GetFloat(args, 1);
}
int32_t ArgInt(const RValue* args)
{
    return Arg_GetInt32(args, 1);
}
// Stores exactly 1 or 0, so the matching getter can pass the field on unchanged and a script sees
// 1.0 or 0.0.
uint8_t ArgBool(const RValue* args)
{
    return Arg_GetBool(args, 1) ? 1 : 0;
}

// A setter and a getter of one field: value read with `read`, the getter's
// result converted with `out`, `fallback` when the lookup fails.
#define FIELD_BUILTINS(Rec, setFn, getFn, setName, getName, field, read, out, fallback)                               \
    void setFn(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                        \
    {                                                                                                                  \
        SetField<Rec>(r, argc, args, setName, [](Rec& e, const RValue* a) { e.field = read(a); });                    \
    }                                                                                                                  \
    void getFn(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                        \
    {                                                                                                                  \
        GetField<Rec>(r, argc, args, getName, fallback, [](const Rec& e) { return static_cast<double>(out(e.field)); }); \
    }

// Used as the `out` step for fields whose stored value already has the right sign and range; the
// macro then widens it to double.
template <typename T>
T Same(T v)
{
    return v;
}
// Blend is stored from a signed 32-bit read but reported without a sign. A stored -1 arrives here
// as a 64-bit -1, keeps its low 32 bits and reaches the script as 4294967295.
uint32_t Unsigned(int64_t v)
{
    return static_cast<uint32_t>(v);
}
// Keeps a sprite index signed whatever integer type the field has: both -1 and 4294967295 come out
// as -1, so "no sprite" reads the same as the getters' fallback.
int32_t Signed(int64_t v)
{
    return static_cast<int32_t>(v);
}

using Bg = LayerBackgroundSettings;
// Each use of the macro yields a setter and getter pair. For layer_background_visible(element,
// true), F_BgVisible calls SetField, Record finds the settings, and the lambda stores ArgBool's 1.
// The last macro argument is what the getter returns without a record: here a missing background
// reports visible and scale 1, but sprite -1 and alpha 0.
FIELD_BUILTINS(Bg, F_BgVisible, F_BgGetVisible, "layer_background_visible", "layer_background_get_visible", visible,
               ArgBool, Same, 1.0)
FIELD_BUILTINS(Bg, F_BgSprite, F_BgGetSprite, "layer_background_sprite", "layer_background_get_sprite", spriteIndex,
               ArgInt, Signed, -1.0)
FIELD_BUILTINS(Bg, F_BgHtiled, F_BgGetHtiled, "layer_background_htiled", "layer_background_get_htiled", htiled,
               ArgBool, Same, 0.0)
FIELD_BUILTINS(Bg, F_BgVtiled, F_BgGetVtiled, "layer_background_vtiled", "layer_background_get_vtiled", vtiled,
               ArgBool, Same, 0.0)
FIELD_BUILTINS(Bg, F_BgXscale, F_BgGetXscale, "layer_background_xscale", "layer_background_get_xscale", xscale,
               ArgFloat, Same, 1.0)
FIELD_BUILTINS(Bg, F_BgYscale, F_BgGetYscale, "layer_background_yscale", "layer_background_get_yscale", yscale,
               ArgFloat, Same, 1.0)
FIELD_BUILTINS(Bg, F_BgStretch, F_BgGetStretch, "layer_background_stretch", "layer_background_get_stretch", stretch,
               ArgBool, Same, 0.0)
FIELD_BUILTINS(Bg, F_BgBlend, F_BgGetBlend, "layer_background_blend", "layer_background_get_blend", blend, ArgInt,
               Unsigned, 0.0)
FIELD_BUILTINS(Bg, F_BgAlpha, F_BgGetAlpha, "layer_background_alpha", "layer_background_get_alpha", alpha, ArgFloat,
               Same, 0.0)
FIELD_BUILTINS(Bg, F_BgSpeed, F_BgGetSpeed, "layer_background_speed", "layer_background_get_speed", imageSpeed,
               ArgFloat, Same, 0.0)

// The index wraps by the sprite's frame count (as given without a sprite).
void F_BgIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Needs its own lambda instead of the macro because the stored value depends on a second
    // field, the current sprite. The wrap happens only at this moment: setting another sprite
    // later through layer_background_sprite writes spriteIndex alone and leaves imageIndex as it
    // is.
    SetField<Bg>(r, argc, args, "layer_background_index", [](Bg& e, const RValue* a) {
        const CSprite* sprite = Sprite_Data(e.spriteIndex);
        const float frames = sprite != nullptr ? static_cast<float>(sprite->frameCount) : 0.0f;
        const float index = ArgFloat(a);
        // With 4 frames an index of 5.5 is stored as 1.5. A missing sprite or a frame count of 0
        // takes the other branch, which also keeps a zero range away from the wrap.
        e.imageIndex = frames > 0.0f ? Math_WrapF(index, frames) : index;
    });
}

void F_BgGetIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    GetField<Bg>(r, argc, args, "layer_background_get_index", -1.0, [](const Bg& e) { return e.imageIndex; });
}

using Sp = CLayerSpriteElement;
// These store the argument as it comes: an angle of 450 stays 450, and layer_sprite_change
// replaces only spriteIndex, leaving imageIndex and sequenceHeadPosition untouched. Setting the
// image index needs more than one field and so has its own function below.
FIELD_BUILTINS(Sp, F_SpChange, F_SpGetSprite, "layer_sprite_change", "layer_sprite_get_sprite", spriteIndex, ArgInt,
               Signed, -1.0)
FIELD_BUILTINS(Sp, F_SpSpeed, F_SpGetSpeed, "layer_sprite_speed", "layer_sprite_get_speed", imageSpeed, ArgFloat,
               Same, 0.0)
FIELD_BUILTINS(Sp, F_SpXscale, F_SpGetXscale, "layer_sprite_xscale", "layer_sprite_get_xscale", xscale, ArgFloat,
               Same, 1.0)
FIELD_BUILTINS(Sp, F_SpYscale, F_SpGetYscale, "layer_sprite_yscale", "layer_sprite_get_yscale", yscale, ArgFloat,
               Same, 1.0)
FIELD_BUILTINS(Sp, F_SpAngle, F_SpGetAngle, "layer_sprite_angle", "layer_sprite_get_angle", angle, ArgFloat, Same,
               0.0)
FIELD_BUILTINS(Sp, F_SpBlend, F_SpGetBlend, "layer_sprite_blend", "layer_sprite_get_blend", blend, ArgInt, Unsigned,
               0.0)
FIELD_BUILTINS(Sp, F_SpAlpha, F_SpGetAlpha, "layer_sprite_alpha", "layer_sprite_get_alpha", alpha, ArgFloat, Same,
               0.0)
FIELD_BUILTINS(Sp, F_SpX, F_SpGetX, "layer_sprite_x", "layer_sprite_get_x", x, ArgFloat, Same, 0.0)
FIELD_BUILTINS(Sp, F_SpY, F_SpGetY, "layer_sprite_y", "layer_sprite_get_y", y, ArgFloat, Same, 0.0)

// A sprite that a sequence of its own plays also moves the element's head.
void SetSpriteIndex(Sp& e, float index)
{
    // The hook receives the index and the head position by address, so it can write both. The
    // sprite is looked up from the element's current spriteIndex, which means a script that
    // changes sprite and index has to change the sprite first.
    HookTable<LayerElementKinds>::Current().sequence.spriteHeadAtIndex(Sprite_Data(e.spriteIndex), &index,
                                                                       &e.sequenceHeadPosition);
    // Stored after the hook call on purpose: if the hook adjusted index, the adjusted value is the
    // one the element keeps.
    e.imageIndex = index;
}

void F_SpIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    SetField<Sp>(r, argc, args, "layer_sprite_index", [](Sp& e, const RValue* a) { SetSpriteIndex(e, ArgFloat(a)); });
    // Unlike the macro's setters, this one puts 0 in the result for two arguments, even when the
    // element was not found. It must follow SetField, whose count check handles the result first.
    if (argc == 2)
        RValue_FromReal(&r, 0.0);
}

void F_SpGetIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    GetField<Sp>(r, argc, args, "layer_sprite_get_index", -1.0, [](const Sp& e) { return e.imageIndex; });
}

using Tl = CLayerTileElement;
// The names passed here contain their own quotation marks and serve the count check only. Scripts
// find these builtins under the plain names in the table at the end, so the two spellings are
// independent of each other.
FIELD_BUILTINS(Tl, F_TlChange, F_TlGetSprite, "\"layer_tile_change\"", "\"layer_tile_get_sprite\"", spriteIndex,
               ArgInt, Signed, -1.0)
FIELD_BUILTINS(Tl, F_TlX, F_TlGetX, "\"layer_tile_x\"", "\"layer_tile_get_x\"", x, ArgFloat, Same, 0.0)
FIELD_BUILTINS(Tl, F_TlY, F_TlGetY, "\"layer_tile_y\"", "\"layer_tile_get_y\"", y, ArgFloat, Same, 0.0)
FIELD_BUILTINS(Tl, F_TlXscale, F_TlGetXscale, "\"layer_tile_xscale\"", "\"layer_tile_get_xscale\"", xscale, ArgFloat,
               Same, 1.0)
FIELD_BUILTINS(Tl, F_TlYscale, F_TlGetYscale, "\"layer_tile_yscale\"", "\"layer_tile_get_yscale\"", yscale, ArgFloat,
               Same, 1.0)
FIELD_BUILTINS(Tl, F_TlBlend, F_TlGetBlend, "\"layer_tile_blend\"", "\"layer_tile_get_blend\"", blend, ArgInt,
               Unsigned, 0.0)
FIELD_BUILTINS(Tl, F_TlAlpha, F_TlGetAlpha, "\"layer_tile_alpha\"", "\"layer_tile_get_alpha\"", alpha, ArgFloat, Same,
               0.0)
#undef FIELD_BUILTINS

// Any value but 0 shows the tile (NaN included).
void F_TlVisible(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The float is compared directly instead of going through ArgBool, so the rule does not depend
    // on how Arg_GetBool rounds: 0.3 and -1 show the tile, while 0 and -0.0 hide it.
    SetField<Tl>(r, argc, args, "\"layer_tile_visible\"",
                 [](Tl& e, const RValue* a) { e.visible = ArgFloat(a) == 0.0f ? 0 : 1; });
}

void F_TlGetVisible(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    GetField<Tl>(r, argc, args, "\"layer_tile_get_visible\"", 0.0, [](const Tl& e) { return e.visible; });
}

// Replaces the whole source rectangle at once, in the order left, top, width, height after the
// element. The numbers are stored as given, with no clamping to the sprite, and the tile's
// position and scale stay as they are.
void F_TlRegion(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 5, "layer_tile_region"))
        return;
    if (Tl* tile = Record<Tl>(args)) {
        tile->sourceX = Arg_GetInt32(args, 1);
        tile->sourceY = Arg_GetInt32(args, 2);
        tile->width = Arg_GetInt32(args, 3);
        tile->height = Arg_GetInt32(args, 4);
    }
}

// Returns the rectangle as a four-entry array in the same order layer_tile_region takes it, so
// entries 0 to 3 can be passed back as arguments 1 to 4.
void F_TlGetRegion(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 1, "layer_tile_get_region"))
        return;
    const Tl* tile = Record<Tl>(args);
    // Without a tile no array is made, so a script gets the value the count check left and not an
    // empty or zero-filled array.
    if (tile == nullptr)
        return;
    RefDynamicArrayOfRValue* array = Array_NewResult(r);
    // The array is sized before the loop because ElementAt is then used to write straight into
    // existing entries.
    Array_Resize(array, 4);
    const int32_t values[4] = {tile->sourceX, tile->sourceY, tile->width, tile->height};
    for (int32_t i = 0; i < 4; ++i)
        RValue_FromReal(array->ElementAt(i), values[i]);
}

// Creation: the layer of argument 0, or null after the builtin's failure.
CLayer* CreationLayer(CRoom* room, const RValue* args, const char* error, bool console)
{
    // Callers look the layer up before they make an element, so a failed lookup leaves nothing to
    // release. The console flag only selects where the message goes: tile creation uses the
    // console, background and sprite creation use ReportError.
    CLayer* layer = Layer_FromArg(room, args, 0);
    if (layer == nullptr) {
        if (console)
            Layer_Console(error);
        else
            ReportError("%s", error);
    }
    return layer;
}

// Last step of the three create builtins, called once the element's fields are filled in. The
// final argument tells Layer_AddElement whether the target is the running room; it is false when a
// script has aimed the layer builtins at another room.
void AddCreated(RValue& result, CRoom* room, CLayer* layer, CLayerElement* element)
{
    RValue_FromReal(&result, Layer_AddElement(room, layer, element, room == Run_CurrentRoom));
}

void F_BgCreate(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 2, "layer_background_create"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer =
        CreationLayer(room, args, "layer_background_create() - could not find specified layer in current room", false);
    if (layer == nullptr)
        return;
    CLayerBackgroundElement* e = Layer_NewBackgroundElement();
    // The settings live in a heap record of their own, reached through the element. The values are
    // matched to fields by position, so adding or moving a field in LayerBackgroundSettings means
    // changing this list too. The cast is required: braces refuse to narrow 0xFFFFFFFF to a signed
    // 32-bit field, and the cast turns it into -1 with the same bits.
    e->settings = new LayerBackgroundSettings{1, 0, Arg_GetInt32(args, 1), 0, 0, 1.0f, 1.0f, 0,
                                              static_cast<int32_t>(0xFFFFFFFFu), 1.0f, 0.0f, 1.0f, 0};
    AddCreated(r, room, layer, e);
}

// Takes layer, x, y and sprite. Only those fields are written here; scale, blend, alpha and the
// others keep what Layer_NewSpriteElement gave them.
void F_SpCreate(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 4, "layer_sprite_create"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer =
        CreationLayer(room, args, "layer_sprite_create() - could not find specified layer in current room\n", false);
    if (layer == nullptr)
        return;
    CLayerSpriteElement* e = Layer_NewSpriteElement();
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->spriteIndex = Arg_GetInt32(args, 3);
    AddCreated(r, room, layer, e);
}

// Takes layer, x, y, sprite and then the source rectangle in layer_tile_region's order, which
// makes eight arguments. A missing layer is reported on the console.
void F_TlCreate(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 8, "layer_tile_create"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer =
        CreationLayer(room, args, "layer_tile_create() - could not find specified layer in current room\n", true);
    if (layer == nullptr)
        return;
    CLayerTileElement* e = Layer_NewTileElement();
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->spriteIndex = Arg_GetInt32(args, 3);
    e->sourceX = Arg_GetInt32(args, 4);
    e->sourceY = Arg_GetInt32(args, 5);
    e->width = Arg_GetInt32(args, 6);
    e->height = Arg_GetInt32(args, 7);
    // Set explicitly because visibility is not among the builtin's arguments; layer_tile_visible
    // can change it afterwards.
    e->visible = 1;
    AddCreated(r, room, layer, e);
}

// Shared body of the three destroy builtins. Which selects only the name used by the count check,
// so 0, 1 and 2 must stay in step with kNames; the deletion itself gets just the room and the
// element id.
template <int Which>
void Destroy(RValue& r, int argc, RValue* args)
{
    static constexpr const char* kNames[] = {"layer_background_destroy", "layer_sprite_destroy", "layer_tile_destroy"};
    if (Layer_CheckCount(r, argc, 1, kNames[Which]))
        Layer_DeleteElement(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

void F_BgDestroy(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Destroy<0>(r, argc, args);
}
void F_SpDestroy(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Destroy<1>(r, argc, args);
}
void F_TlDestroy(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Destroy<2>(r, argc, args);
}

// 1 when the layer holds an element with the id of argument 1 of the kind.
double LayerHolds(const RValue* args, uint32_t kind)
{
    // A missing layer counts as "does not hold it" and gives 0 without a message.
    const CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr)
        return 0.0;
    const int32_t id = Arg_GetInt32(args, 1);
    // The first element with the id settles the answer. If id 7 is a sprite on this layer,
    // layer_sprite_exists gives 1 and layer_background_exists gives 0, because a wrong kind ends
    // the search as well.
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
        if (e->id == id)
            return e->type == kind ? 1.0 : 0.0;
    return 0.0;
}

void F_BgExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Layer_CheckCount(r, argc, 2, "layer_background_exists", 0.0))
        RValue_FromReal(&r, LayerHolds(args, LAYER_ELEMENT_BACKGROUND));
}

void F_SpExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Layer_CheckCount(r, argc, 2, "layer_sprite_exists", 0.0))
        RValue_FromReal(&r, LayerHolds(args, LAYER_ELEMENT_SPRITE));
}

// Accepts two forms, so it counts its arguments itself. With one argument no layer is named and
// the element lookup alone decides; with two it works like the background and sprite versions. Any
// other count reports an error and leaves the 0 stored at the start.
void F_TlExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&r, 0.0);
    if (argc == 1)
        RValue_FromReal(&r, Layer_ElementArg(args, 0, 0) != nullptr ? 1.0 : 0.0);
    else if (argc == 2)
        RValue_FromReal(&r, LayerHolds(args, LAYER_ELEMENT_TILE));
    else
        ReportError("layer_tile_exists() - takes one or two parameters");
}

// Searches for a background element that carries the layer's own name, so the script passes no
// element name. layer_sprite_get_id differs in taking the name as a second argument.
void F_BgGetId(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 1, "layer_background_get_id"))
        return;
    const CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer != nullptr)
        RValue_FromReal(&r, Layer_FindNamedElement(layer, layer->name, LAYER_ELEMENT_BACKGROUND));
}

void F_SpGetId(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 2, "layer_sprite_get_id"))
        return;
    const CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer != nullptr)
        RValue_FromReal(&r, Layer_FindNamedElement(layer, Arg_GetString(args, 1), LAYER_ELEMENT_SPRITE));
}

// Walks the layer's run of instances whose state changes: activation from
// the tail, deactivation from the head, up to the first instance already in
// the wanted state.
template <bool Activate>
void ChangeLayerInstances(RValue& r, int argc, RValue* args, const char* name)
{
    // The preset result is 0 and nothing below writes it, so the script cannot tell from the
    // result how many instances changed.
    if (!Layer_CheckCount(r, argc, 1, name, 0.0))
        return;
    CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr)
        return;
    // Take a layer with A and B active, then C and D deactivated, from head to tail. Activation
    // handles D and C and stops at B; deactivation of the same layer handles A and B and stops at
    // C. The link is read after the state change, so neither call may unlink or free the element
    // it is working on.
    for (CLayerElement* e = Activate ? layer->elements.tail : layer->elements.head; e != nullptr;
         e = Activate ? e->prev : e->next) {
        // Other kinds of element, and instance elements without a live instance, are passed over
        // and do not end the run.
        if (e->type != LAYER_ELEMENT_INSTANCE)
            continue;
        CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
        if (instance == nullptr)
            continue;
        const bool deactivated = (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0;
        // The flag and the template argument differ exactly when the instance is already as
        // wanted: not deactivated while activating, or deactivated while deactivating.
        if (deactivated != Activate)
            break;
        if (Activate)
            Instance_Activate(instance);
        else
            Instance_Deactivate(instance);
    }
}

void F_InstanceActivateLayer(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ChangeLayerInstances<true>(r, argc, args, "instance_activate_layer");
}

void F_InstanceDeactivateLayer(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ChangeLayerInstances<false>(r, argc, args, "instance_deactivate_layer");
}

// Another room's instances are not live: only its instance elements move.
void MoveStoredInstance(CRoom* room, CLayer* layer, int32_t id)
{
    // An instance may already have an element in this room. If so, the old one is taken off its
    // layer before the new one is added; without an entry in the map the function goes straight to
    // adding.
    if (CLayerInstanceElement** found = room->m_instanceElementMap.FindValue(id)) {
        CLayerInstanceElement* old = *found;
        // The layer is fetched again from the room by id, and the result is compared with the
        // element's own pointer. Only when both agree is the old element deleted through the room.
        CLayer* oldLayer = old->layer != nullptr ? Layer_FindById(room, old->layer->id) : nullptr;
        if (oldLayer != nullptr) {
            if (oldLayer != old->layer) {
                g_pDebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", id,
                                        oldLayer->id);
            } else {
                // The map entry goes first, so the map never refers to a deleted element. It holds
                // just a pointer, which is why old can still be read for its id on the next line.
                room->m_instanceElementMap.Delete(id);
                Layer_DeleteElement(room, old->id, true, false);
            }
        }
    }
    CLayerInstanceElement* element = Layer_NewInstanceElement();
    // Only the id is recorded, since there is no live instance to point to. The false below
    // matches this: the room is not the running one.
    element->instanceId = id;
    Layer_AddElement(room, layer, element, false);
}

// Puts an instance on a layer of the target room. The layer is resolved first for both cases;
// after that, the running room works with the live instance and another room only with its stored
// elements.
void F_LayerAddInstance(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(r, argc, 2, "layer_add_instance"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = Layer_FromArg(room, args, 0);
    if (layer == nullptr) {
        ReportError("layer_add_instance() - could not find specified layer in current room");
        return;
    }
    const int32_t id = Arg_GetInt32(args, 1);
    // The id is not checked against the instance table in this case, because that table is
    // searched only for the running room's instances below.
    if (room != Run_CurrentRoom) {
        MoveStoredInstance(room, layer, id);
        return;
    }
    CInstance* instance = Instance_FindById(id);
    if (instance == nullptr) {
        ReportError("layer_add_instance() - could not find specified instance");
        return;
    }
    // Removal has to come before adding: the instance leaves its former layer first, so it is not
    // listed on two layers at once.
    room->RemoveInstanceFromLayer(instance);
    Layer_AddInstanceToLayer(room, layer, instance);
}
} // namespace

// Each row gives the script name, the function and an argument count. The functions check their
// counts again, and layer_tile_exists also accepts one argument although its row says 2. The table
// is static, so the returned pointer stays valid after the call, and count is computed from the
// array and follows any row added.
const LayerBuiltinRow* Layer_ElementBuiltins(int32_t* count)
{
    static const LayerBuiltinRow rows[] = {
        {"layer_add_instance", F_LayerAddInstance, 2},
        {"layer_background_get_id", F_BgGetId, 1},
        {"layer_background_exists", F_BgExists, 2},
        {"layer_background_create", F_BgCreate, 2},
        {"layer_background_destroy", F_BgDestroy, 1},
        {"layer_background_visible", F_BgVisible, 2},
        {"layer_background_htiled", F_BgHtiled, 2},
        {"layer_background_vtiled", F_BgVtiled, 2},
        {"layer_background_xscale", F_BgXscale, 2},
        {"layer_background_yscale", F_BgYscale, 2},
        {"layer_background_stretch", F_BgStretch, 2},
        {"layer_background_blend", F_BgBlend, 2},
        {"layer_background_alpha", F_BgAlpha, 2},
        {"layer_background_index", F_BgIndex, 2},
        {"layer_background_speed", F_BgSpeed, 2},
        {"layer_background_sprite", F_BgSprite, 2},
        {"layer_background_change", F_BgSprite, 2}, // another name of the same builtin
        {"layer_background_get_visible", F_BgGetVisible, 1},
        {"layer_background_get_sprite", F_BgGetSprite, 1},
        {"layer_background_get_htiled", F_BgGetHtiled, 1},
        {"layer_background_get_vtiled", F_BgGetVtiled, 1},
        {"layer_background_get_xscale", F_BgGetXscale, 1},
        {"layer_background_get_yscale", F_BgGetYscale, 1},
        {"layer_background_get_stretch", F_BgGetStretch, 1},
        {"layer_background_get_blend", F_BgGetBlend, 1},
        {"layer_background_get_alpha", F_BgGetAlpha, 1},
        {"layer_background_get_index", F_BgGetIndex, 1},
        {"layer_background_get_speed", F_BgGetSpeed, 1},
        {"layer_sprite_get_id", F_SpGetId, 2},
        {"layer_sprite_exists", F_SpExists, 2},
        {"layer_sprite_create", F_SpCreate, 4},
        {"layer_sprite_destroy", F_SpDestroy, 1},
        {"layer_sprite_change", F_SpChange, 2},
        {"layer_sprite_index", F_SpIndex, 2},
        {"layer_sprite_speed", F_SpSpeed, 2},
        {"layer_sprite_xscale", F_SpXscale, 2},
        {"layer_sprite_yscale", F_SpYscale, 2},
        {"layer_sprite_angle", F_SpAngle, 2},
        {"layer_sprite_blend", F_SpBlend, 2},
        {"layer_sprite_alpha", F_SpAlpha, 2},
        {"layer_sprite_x", F_SpX, 2},
        {"layer_sprite_y", F_SpY, 2},
        {"layer_sprite_get_sprite", F_SpGetSprite, 1},
        {"layer_sprite_get_index", F_SpGetIndex, 1},
        {"layer_sprite_get_speed", F_SpGetSpeed, 1},
        {"layer_sprite_get_xscale", F_SpGetXscale, 1},
        {"layer_sprite_get_yscale", F_SpGetYscale, 1},
        {"layer_sprite_get_angle", F_SpGetAngle, 1},
        {"layer_sprite_get_blend", F_SpGetBlend, 1},
        {"layer_sprite_get_alpha", F_SpGetAlpha, 1},
        {"layer_sprite_get_x", F_SpGetX, 1},
        {"layer_sprite_get_y", F_SpGetY, 1},
        {"instance_activate_layer", F_InstanceActivateLayer, 1},
        {"instance_deactivate_layer", F_InstanceDeactivateLayer, 1},
        {"layer_tile_exists", F_TlExists, 2},
        {"layer_tile_create", F_TlCreate, 8},
        {"layer_tile_destroy", F_TlDestroy, 1},
        {"layer_tile_change", F_TlChange, 2},
        {"layer_tile_xscale", F_TlXscale, 2},
        {"layer_tile_yscale", F_TlYscale, 2},
        {"layer_tile_blend", F_TlBlend, 2},
        {"layer_tile_alpha", F_TlAlpha, 2},
        {"layer_tile_x", F_TlX, 2},
        {"layer_tile_y", F_TlY, 2},
        {"layer_tile_region", F_TlRegion, 5},
        {"layer_tile_visible", F_TlVisible, 2},
        {"layer_tile_get_sprite", F_TlGetSprite, 1},
        {"layer_tile_get_xscale", F_TlGetXscale, 1},
        {"layer_tile_get_yscale", F_TlGetYscale, 1},
        {"layer_tile_get_blend", F_TlGetBlend, 1},
        {"layer_tile_get_alpha", F_TlGetAlpha, 1},
        {"layer_tile_get_x", F_TlGetX, 1},
        {"layer_tile_get_y", F_TlGetY, 1},
        {"layer_tile_get_region", F_TlGetRegion, 1},
        {"layer_tile_get_visible", F_TlGetVisible, 1},
    };
    *count = static_cast<int32_t>(sizeof rows / sizeof rows[0]);
    return rows;
}

/*
 * Implements the script builtins that deal with layers as a whole: finding, creating and
 * destroying them, their depth, position, speed, visibility, shader and scripts, and the elements
 * and instances they hold. Most functions follow one path: preset a failure result, check the
 * argument count, resolve argument 0 to a layer or element of the target room, then read or write
 * it. The target room is shared state that layer_set_target_room changes for the calls after it. A
 * depth change also queues instances in g_LayerMoves, and g_LayerForcedDepth holds the forced
 * drawing depth. Layer_GeneralBuiltins returns the table that names the functions.
 */
#include "world/rooms/Builtins_Layer.h"

#include "library/builtins/Array_Build.h"
#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "base/memory/MemoryManager.h"
#include "world/objects/CObject.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/Layer_BuiltinArgs.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Draw.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Asks for the room anew on each call, so a change of target takes effect with the next builtin.
// The result can be null; some callers test for that themselves and others pass it on to the
// lookup functions.
CRoom* Target()
{
    return Layer_GetTargetRoom();
}

// Turns a list of ids into a new script array, in the same order. The resize comes first so that
// ElementAt refers to existing entries, and an empty list asks for an array of length 0.
void IdArray(RValue& result, const std::vector<int32_t>& ids)
{
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    Array_Resize(array, static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        RValue_FromReal(array->ElementAt(static_cast<int32_t>(i)), ids[i]);
}

// The default -1, then the count check with the builtin's own error text.
bool CountIs(RValue& result, int argc, int expected, const char* error)
{
    // The result is set before anything can fail, so a caller may simply return at any later point
    // and the script gets -1.
    RValue_FromReal(&result, -1.0);
    if (argc == expected)
        return true;
    // The text goes in as an argument of "%s", so a percent sign in it would be printed and not
    // read as a format.
    ReportError("%s", error);
    return false;
}

// The layer of argument 0 after the count check; null (with the console
// line when one is given) when it is not found.
CLayer* LayerAfterCount(RValue& result, int argc, RValue* args, int expected, const char* name,
                        const char* notFound = nullptr, double preset = -1.0)
{
    // The preset is in place before the lookup, so callers write the result only when they have a
    // layer. Getters for which 0 is the better answer pass it as preset, as layer_get_visible
    // does.
    if (!Layer_CheckCount(result, argc, expected, name, preset))
        return nullptr;
    CLayer* layer = Layer_FromArg(Target(), args, 0);
    // Without a notFound text a missing layer is silent, which is how the position, speed, shader
    // and script builtins use it.
    if (layer == nullptr && notFound != nullptr)
        Layer_Console(notFound);
    return layer;
}

// With a target room, the layer of argument 0, or null after the console
// line; nothing is reported without a target room.
CLayer* LayerInRoom(RValue* args, const char* notFound)
{
    CRoom* room = Target();
    // Null has two meanings here, no room or no layer, and only the second prints a line. Callers
    // treat them alike and return with the result they set beforehand.
    if (room == nullptr)
        return nullptr;
    CLayer* layer = Layer_FromArg(room, args, 0);
    if (layer == nullptr)
        Layer_Console(notFound);
    return layer;
}

// Argument 0 is read as a name only, unlike the builtins that go through Layer_FromArg and accept
// a name or an id.
void F_LayerGetId(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_get_id"))
        return;
    if (CLayer* layer = Layer_FindByName(Target(), Arg_GetString(args, 0)))
        RValue_FromReal(&result, layer->id);
}

// The result is an array in every case. With layers at depths 100, 50 and 100, asking for 100
// gives two ids in list order; asking for 70 gives an array holding just -1. A missing room or a
// wrong argument count ends in that same one-entry array.
void F_LayerGetIdAtDepth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    std::vector<int32_t> ids;
    CRoom* room = Target();
    if (room != nullptr && argc != 1)
        ReportError("layer_get_id_at_depth() - takes a single argument");
    else if (room != nullptr) {
        const int32_t depth = Arg_GetInt32(args, 0);
        // Layers marked dynamic are left out, as they are in layer_get_all.
        for (const CLayer* l = room->m_layers.head; l != nullptr; l = l->next)
            if (!l->dynamic && l->depth == depth)
                ids.push_back(l->id);
    }
    // Makes sure entry 0 exists, so a script can read it without testing the length first.
    if (ids.empty())
        ids.push_back(-1);
    IdArray(result, ids);
}

void F_LayerGetDepth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_get_depth",
                                        "layer_get_depth() - layer not found in current room\n"))
        RValue_FromReal(&result, layer->depth);
}

// Takes a depth and an optional name. The name is passed to Layer_Create when given; otherwise
// null is passed and a name is made afterwards, since it is built from the id the new layer
// receives.
void F_LayerCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (argc < 1) {
        ReportError("layer_create() - must have at least 1 argument");
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 0);
    CLayer* layer = Layer_Create(Target(), depth, argc > 1 ? Arg_GetString(args, 1) : nullptr);
    if (argc < 2) {
        // Sixteen bytes is the exact worst case: "_layer" and "_" take 7, a 32-bit id takes up to
        // 8 hex digits, and the terminator takes 1. A longer prefix needs a larger buffer. Id 26
        // gives "_layer_1a".
        auto* name = static_cast<char*>(MemoryManager::Alloc(16, __FILE__, __LINE__, true));
        std::snprintf(name, 16, "%s_%x", "_layer", static_cast<uint32_t>(layer->id));
        layer->name = name;
        // Marks the name as memory belonging to this layer, which sets it apart from names the
        // layer merely points to.
        layer->ownsName = true;
    }
    RValue_FromReal(&result, layer->id);
}

// The layer may be given by name or id, but it is always destroyed by the id of the layer that was
// found.
void F_LayerDestroy(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_destroy",
                                        "layer_destroy() - layer not found in current room\n"))
        Target()->DestroyLayer(layer->id);
}

// Deletes the instance elements of a layer and leaves the layer and its other elements in place.
void F_LayerDestroyInstances(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!CountIs(result, argc, 1, "layer_destroy_instances() - takes one argument"))
        return;
    CLayer* layer = LayerInRoom(args, "layer_destroy_instances() - can't find specified layer\n");
    if (layer == nullptr)
        return;
    CRoom* room = Target();
    for (CLayerElement* e = layer->elements.head; e != nullptr;) {
        if (e->type != LAYER_ELEMENT_INSTANCE) {
            e = e->next;
            continue;
        }
        // The element is gone after the deletion, so its own next cannot be used. The neighbour
        // before it is remembered instead: in A, X, B, deleting X continues at A's new next, B. If
        // X was the head, the walk resumes at the new head. This relies on the deletion unlinking
        // X and leaving A alone.
        CLayerElement* before = e->prev;
        Layer_DeleteElement(room, e->id, false, true);
        e = before != nullptr ? before->next : layer->elements.head;
    }
}

void F_LayerExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_exists", 0.0))
        return;
    RValue_FromReal(&result, Layer_FromArg(Target(), args, 0) != nullptr ? 1.0 : 0.0);
}

// Lists the ids in the room's order, without dynamic layers. No target room leaves -1 in the
// result, while a room with nothing to list gives an empty array, unlike layer_get_id_at_depth.
void F_LayerGetAll(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue*)
{
    if (!CountIs(result, argc, 0, "layer_get_all() - doesn't take any arguments"))
        return;
    CRoom* room = Target();
    if (room == nullptr)
        return;
    std::vector<int32_t> ids;
    for (const CLayer* l = room->m_layers.head; l != nullptr; l = l->next)
        if (!l->dynamic)
            ids.push_back(l->id);
    IdArray(result, ids);
}

void F_LayerGetName(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!CountIs(result, argc, 1, "layer_get_name() - takes a layer name or ID"))
        return;
    CLayer* layer = Layer_FromArg(Target(), args, 0);
    if (layer == nullptr) {
        Layer_Console("layer_get_name() - can't find specified layer\n");
        return;
    }
    // A layer may have no name, and the script then gets an empty string. The -1 therefore remains
    // only for a failed call.
    RValue_SetString(&result, layer->name != nullptr ? layer->name : "");
}

// Changes a layer's depth and carries the new value to the instances on it. The result stays -1 on
// success too, so it tells a script nothing.
void F_LayerDepth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!CountIs(result, argc, 2, "layer_depth() - wrong number of parameters"))
        return;
    CLayer* layer = LayerInRoom(args, "layer_depth() - can't find specified layer\n");
    if (layer == nullptr)
        return;
    CRoom* room = Target();
    const int32_t depth = Arg_GetInt32(args, 1);
    // An unchanged depth stops here, so the layer is not repositioned and no instance is queued
    // for a move.
    if (depth == layer->depth)
        return;
    // The layer itself moves first; the walk below then uses the layer's own element list, which
    // belongs to it at any depth.
    Layer_SetDepth(room, layer, depth, false);
    for (CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
        if (e->type != LAYER_ELEMENT_INSTANCE)
            continue;
        if (CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance) {
            // Instances keep their own copy of the depth as a float, so it has to be written to
            // each one. AddUnique queues the instance once, even if the depth changes again before
            // the queue is handled.
            instance->m_depth = static_cast<float>(depth);
            g_LayerMoves.AddUnique(instance);
        }
    }
}

// Getters return the field (0 when the layer is not found), setters store
// the argument as a float.
#define LAYER_FLOAT_ACCESSORS(field, setName, getName)                                                                \
    void F_Set_##field(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                           \
    {                                                                                                                  \
        if (CLayer* layer = LayerAfterCount(result, argc, args, 2, setName))                                           \
            layer->field = Arg_GetFloat(args, 1);                                                                      \
    }                                                                                                                  \
    void F_Get_##field(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                           \
    {                                                                                                                  \
        if (!Layer_CheckCount(result, argc, 1, getName, 0.0))                                                          \
            return;                                                                                                    \
        if (CLayer* layer = Layer_FromArg(Target(), args, 0))                                                          \
            RValue_FromReal(&result, layer->field);                                                                    \
    }

// Each line makes a pair such as F_Set_x and F_Get_x, named after the field, which is why the
// table below uses those names. In the setters a wrong count or a missing layer leaves the field
// alone and prints no line about the layer.
LAYER_FLOAT_ACCESSORS(x, "layer_x", "layer_get_x")
LAYER_FLOAT_ACCESSORS(y, "layer_y", "layer_get_y")
LAYER_FLOAT_ACCESSORS(hspeed, "layer_hspeed", "layer_get_hspeed")
LAYER_FLOAT_ACCESSORS(vspeed, "layer_vspeed", "layer_get_vspeed")
#undef LAYER_FLOAT_ACCESSORS

void F_LayerSetVisible(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 2, "layer_set_visible",
                                        "layer_set_visible() - could not find specified layer in current room\n"))
        layer->visible = Arg_GetBool(args, 1);
}

void F_LayerGetVisible(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The preset of 0 makes a layer that cannot be found read as hidden; the console line is what
    // tells the two cases apart.
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_get_visible",
                                        "layer_get_visible() - could not find specified layer in current room\n",
                                        0.0))
        RValue_FromReal(&result, layer->visible ? 1.0 : 0.0);
}

// The shader number is stored without being checked here, and layer_get_shader returns the stored
// number, or -1 without a layer.
void F_LayerShader(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 2, "layer_shader"))
        layer->shader = Arg_GetInt32(args, 1);
}

void F_LayerGetShader(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_get_shader"))
        RValue_FromReal(&result, layer->shader);
}

void F_LayerScriptBegin(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 2, "layer_script_begin")) {
        // The whole argument value is passed, not a number read from it, so SetBeginScript decides
        // what counts as a script. That is why the layer is asked again below instead of testing
        // the argument.
        layer->SetBeginScript(&args[1]);
        // A layer with a script needs the instance layer scripts run as.
        if (layer->HasBeginScript())
            Layer_EnsureScriptInstance();
    }
}

void F_LayerScriptEnd(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 2, "layer_script_end")) {
        layer->SetEndScript(&args[1]);
        // Tested after the store, so an argument that leaves the layer without an end script does
        // not call for the script instance.
        if (layer->HasEndScript())
            Layer_EnsureScriptInstance();
    }
}

void F_LayerGetScriptBegin(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Copies the stored value in its original form, so the script gets back what the layer holds
    // and not a converted number. The result contains only the preset number at this point, so
    // constructing over it drops no reference.
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_get_script_begin"))
        RValue_CopyConstruct(&result, &layer->beginScript);
}

void F_LayerGetScriptEnd(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayer* layer = LayerAfterCount(result, argc, args, 1, "layer_get_script_end"))
        RValue_CopyConstruct(&result, &layer->endScript);
}

// Changes which room Target() gives to the builtins called afterwards, until it is set again or
// reset. Without an argument nothing changes, and the result is not written.
void F_LayerSetTargetRoom(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc > 0)
        Layer_SetTargetRoomIndex(Arg_GetInt32(args, 0));
}

void F_LayerGetTargetRoom(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Layer_GetTargetRoomIndex());
}

// Index -1 is the value that stands for no chosen target, so layer_get_target_room should be
// expected to report it after a reset.
void F_LayerResetTargetRoom(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Layer_SetTargetRoomIndex(-1);
}

// Lists the ids of all kinds of element on a layer, in list order.
void F_LayerGetAllElements(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!CountIs(result, argc, 1, "layer_get_all_elements() - takes one argument"))
        return;
    const CLayer* layer = LayerInRoom(args, "layer_get_all_elements() - can't find specified layer\n");
    if (layer == nullptr)
        return;
    std::vector<int32_t> ids;
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
        if (e->type == LAYER_ELEMENT_INSTANCE) {
            const CInstance* instance = static_cast<const CLayerInstanceElement*>(e)->instance;
            // Instances that are flagged deleted or excluded but still linked to the layer are
            // left out. An instance element without a live instance stays in the list, since there
            // are no flags to test.
            if (instance != nullptr && (instance->m_instanceFlags & (INSTANCE_DELETED | INSTANCE_EXCLUDED)))
                continue;
        }
        ids.push_back(e->id);
    }
    IdArray(result, ids);
}

// The element of argument 0 with the room and element console lines.
CLayerElement* ElementWithMessages(RValue& result, int argc, RValue* args, int expected, const char* name,
                                   const char* countError)
{
    RValue_FromReal(&result, -1.0);
    if (argc != expected) {
        ReportError("%s() - %s", name, countError);
        return nullptr;
    }
    CRoom* room = Target();
    if (room == nullptr) {
        g_pDebugConsole->Output("%s() - room is invalid\n", name);
        return nullptr;
    }
    // The search covers the whole room, so callers need no layer to find an element. An id that is
    // not found prints a line under the calling builtin's name and leaves the -1.
    CLayerElement* element = Layer_FindElement(room, Arg_GetInt32(args, 0), nullptr);
    if (element == nullptr)
        g_pDebugConsole->Output("%s() - can't find specified element\n", name);
    return element;
}

void F_LayerGetElementLayer(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    CLayerElement* e = ElementWithMessages(result, argc, args, 1, "layer_get_element_layer", "takes a single parameter");
    if (e == nullptr)
        return;
    // An element can exist without a layer; that case keeps the -1 and prints its own line, so it
    // can be told from an unknown id.
    if (e->layer == nullptr)
        Layer_Console("layer_get_element_layer() - element is not on a valid layer\n");
    else
        RValue_FromReal(&result, e->layer->id);
}

void F_LayerGetElementType(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (CLayerElement* e =
            ElementWithMessages(result, argc, args, 1, "layer_get_element_type", "takes a single parameter"))
        RValue_FromReal(&result, e->type);
}

// Moves an element to another layer of the same target room. The target layer is read as an id
// only, not as a name, and the result stays -1 even when the move succeeds.
void F_LayerElementMove(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    CLayerElement* e = ElementWithMessages(result, argc, args, 2, "layer_element_move", "takes two parameters");
    if (e == nullptr)
        return;
    CRoom* room = Target();
    CLayer* target = Layer_FindById(room, Arg_GetInt32(args, 1));
    if (target == nullptr) {
        Layer_Console("layer_element_move() - can't find target layer\n");
        return;
    }
    // Moving to the layer it is already on changes nothing, so the element also keeps its place in
    // the list.
    if (e->layer == target)
        return;
    // The element has a single pair of list links, so it must leave the old list before the new
    // one takes it; linking it twice would damage both.
    if (e->layer != nullptr)
        e->layer->elements.Unlink(e);
    CInstance* instance = e->type == LAYER_ELEMENT_INSTANCE ? static_cast<CLayerInstanceElement*>(e)->instance : nullptr;
    // A live instance records its layer itself, so its id and flag must be brought in line with
    // the element's new place. They are set before Layer_RepositionInstance runs, so that call
    // sees the new layer.
    if (instance != nullptr) {
        instance->m_layerId = target->id;
        instance->m_instanceFlags |= INSTANCE_ON_LAYER;
    }
    room->AddElementToLayer(target, e, false);
    if (instance != nullptr)
        Layer_RepositionInstance(room, instance);
}

void F_LayerInstanceGetInstance(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_instance_get_instance", -4.0))
        return;
    if (auto* e = Layer_ElementArgOf<CLayerInstanceElement>(args, 0)) {
        // Builds an instance reference by hand: the id fills the low 32 bits under the bit pattern
        // of a quiet NaN. Id 100001, or 0x186A1, gives 0x7FF80000000186A1. The unsigned cast keeps
        // a negative id from spreading its sign over the upper half. The kind must be set as well,
        // or the bits would be read as another type.
        result.v64 = static_cast<int64_t>(0x7FF8000000000000ull | static_cast<uint32_t>(e->instanceId));
        result.flags = 0;
        result.kind = VALUE_REF;
    }
}

// Answers for one instance or for an object, depending on argument 1. The result starts as false,
// so every failure below can just return.
void F_LayerHasInstance(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromBool(&result, false);
    if (argc != 2) {
        ReportError("layer_has_instance() - wrong number of arguments");
        return;
    }
    CLayer* layer = Layer_FromArg(Target(), args, 0);
    if (layer == nullptr) {
        Layer_Console("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t value = Arg_GetInt32(args, 1);
    // Values from 100000 up are taken as instance ids, smaller ones as object indices: 100001 asks
    // about that one instance, 5 about any instance of object 5.
    if (value > 99999) {
        const CInstance* instance = Instance_FindById(value);
        if (instance == nullptr) {
            Layer_Console("layer_has_instance() - could not find specified instance\n");
            return;
        }
        // For an instance the layer's list need not be walked. The layer id counts only together
        // with the on-layer flag, so a matching id without the flag gives false.
        RValue_FromBool(&result, (instance->m_instanceFlags & INSTANCE_ON_LAYER) && instance->m_layerId == layer->id);
        return;
    }
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
        if (e->type != LAYER_ELEMENT_INSTANCE)
            continue;
        const CInstance* instance = static_cast<const CLayerInstanceElement*>(e)->instance;
        if (instance == nullptr)
            continue;
        // An instance matches by its own object or by an ancestor, so asking for a parent object
        // also finds instances of its children. The object pointer is tested first because it may
        // be null.
        if (instance->m_objectIndex == value ||
            (instance->m_pObject != nullptr && instance->m_pObject->IsDescendantOf(value))) {
            RValue_FromBool(&result, true);
            return;
        }
    }
}

void F_LayerForceDrawDepth(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc != 2) {
        ReportError("layer_force_draw_depth() - takes two parameters");
        return;
    }
    g_LayerForcedDepth.forced = Arg_GetBool(args, 0);
    // The depth is limited to the range -16000 to 16000, so 20000 is stored as 16000. It is stored
    // even when the first argument turns forcing off.
    g_LayerForcedDepth.depth = std::clamp(static_cast<float>(Arg_GetInt32(args, 1)), -16000.0f, 16000.0f);
}

void F_LayerIsDrawDepthForced(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, g_LayerForcedDepth.forced ? 1.0 : 0.0);
}

// Returns the stored depth whether or not forcing is on; layer_is_draw_depth_forced tells if it
// applies.
void F_LayerGetForcedDepth(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, g_LayerForcedDepth.depth);
}
} // namespace

// Rows hold the script name, the function and an argument count; layer_create is listed with 2 but
// also works with one. The array is static, so the pointer outlives the call, and count follows
// from its size.
const LayerBuiltinRow* Layer_GeneralBuiltins(int32_t* count)
{
    static const LayerBuiltinRow rows[] = {
        {"layer_get_id", F_LayerGetId, 1},
        {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1},
        {"layer_get_depth", F_LayerGetDepth, 1},
        {"layer_create", F_LayerCreate, 2},
        {"layer_destroy", F_LayerDestroy, 1},
        {"layer_destroy_instances", F_LayerDestroyInstances, 1},
        {"layer_has_instance", F_LayerHasInstance, 2},
        {"layer_set_visible", F_LayerSetVisible, 2},
        {"layer_get_visible", F_LayerGetVisible, 1},
        {"layer_exists", F_LayerExists, 1},
        {"layer_x", F_Set_x, 2},
        {"layer_y", F_Set_y, 2},
        {"layer_get_x", F_Get_x, 1},
        {"layer_get_y", F_Get_y, 1},
        {"layer_hspeed", F_Set_hspeed, 2},
        {"layer_vspeed", F_Set_vspeed, 2},
        {"layer_get_hspeed", F_Get_hspeed, 1},
        {"layer_get_vspeed", F_Get_vspeed, 1},
        {"layer_script_begin", F_LayerScriptBegin, 2},
        {"layer_script_end", F_LayerScriptEnd, 2},
        {"layer_shader", F_LayerShader, 2},
        {"layer_get_script_begin", F_LayerGetScriptBegin, 1},
        {"layer_get_script_end", F_LayerGetScriptEnd, 1},
        {"layer_get_shader", F_LayerGetShader, 1},
        {"layer_set_target_room", F_LayerSetTargetRoom, 1},
        {"layer_get_target_room", F_LayerGetTargetRoom, 0},
        {"layer_reset_target_room", F_LayerResetTargetRoom, 0},
        {"layer_get_all", F_LayerGetAll, 0},
        {"layer_get_all_elements", F_LayerGetAllElements, 1},
        {"layer_get_name", F_LayerGetName, 1},
        {"layer_depth", F_LayerDepth, 2},
        {"layer_get_element_layer", F_LayerGetElementLayer, 1},
        {"layer_get_element_type", F_LayerGetElementType, 1},
        {"layer_element_move", F_LayerElementMove, 2},
        {"layer_force_draw_depth", F_LayerForceDrawDepth, 2},
        {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0},
        {"layer_get_forced_depth", F_LayerGetForcedDepth, 0},
        {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1},
    };
    *count = static_cast<int32_t>(sizeof rows / sizeof rows[0]);
    return rows;
}

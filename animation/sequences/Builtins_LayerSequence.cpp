// The sequence-element builtins: creating, finding and destroying sequence
// elements, their placement, and control of the instance that plays them.
#include "animation/sequences/Builtins_LayerSequence.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "world/backgrounds/Builtins_Tileset.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

namespace
{
// Change flags: the property the evaluation applies to driven instances.
constexpr uint32_t kChangedPosition = 0x4000;
// Each flag is a bit of its own, so setters can OR them into changeFlags without losing one
// another: an angle change followed by a scale change adds 0x8100.
constexpr uint32_t kChangedRotation = 0x100;
constexpr uint32_t kChangedScale = 0x8000;


// The element is the first argument of the builtins that use this. The result can be null, and the
// callers test it before use.
CLayerSequenceElement* SequenceElement(const RValue* args)
{
    return Layer_ElementArgOf<CLayerSequenceElement>(args, 0);
}

// The element keeps an instance id, not a pointer, so the instance is looked up again on each
// call. Null stands for both a missing element and an element that nothing plays, and callers
// cannot tell the two apart.
CSequenceInstance* PlayingInstance(const RValue* args)
{
    const CLayerSequenceElement* element = SequenceElement(args);
    return element != nullptr ? SequenceManager::GetInstance(element->instanceId) : nullptr;
}

// Fills the value by hand. The kind and pObj belong together: code such as SequenceArg reads pObj
// once the kind says VALUE_OBJECT.
void OutObject(RValue& result, ZqObjectBase* object)
{
    result.pObj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

// A string names a sequence, a sequence object is one, anything else is an index.
CSequence* SequenceArg(const RValue* args, int i)
{
    const uint32_t kind = RValue_GetKind(&args[i]);
    if (kind == VALUE_STRING)
        return SequenceManager::FindSequenceByName(Arg_GetString(args, i));
    // The null test has to come before m_objectKind is read, and the object kind is what makes the
    // downcast below valid. An object of another kind falls through to the index lookup.
    if (kind == VALUE_OBJECT && args[i].pObj != nullptr && args[i].pObj->m_objectKind == OBJECT_KIND_SEQUENCE)
        return static_cast<CSequence*>(args[i].pObj);
    return SequenceManager::GetSequence(Arg_GetInt32(args, i));
}

// Takes the layer from argument 0. A null room gives a null layer, so one test of the layer covers
// both failures for the caller.
CLayer* LayerArg(CRoom* room, const RValue* args)
{
    return room != nullptr ? Layer_FromArg(room, args, 0) : nullptr;
}

// Arguments are layer, x, y and sequence. Everything that can be refused is checked before an
// element is made.
void F_LayerSequenceCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 4, "layer_sequence_create"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArg(room, args);
    // A missing room ends here too, because LayerArg returns null for it; below this test the room
    // can be used without another check.
    if (layer == nullptr)
    {
        ReportError("layer_sequence_create() - could not find specified layer in current room");
        return;
    }
    const CSequence* sequence = SequenceArg(args, 3);
    if (sequence == nullptr)
    {
        ReportError_Plain("layer_sequence_create() - couldn't find specified sequence\n");
        return;
    }
    // The layer and the sequence are both resolved by now, so none of the early returns above can
    // leave an unattached element behind.
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->x = static_cast<float>(Arg_GetReal(args, 1));
    element->y = static_cast<float>(Arg_GetReal(args, 2));
    // The element refers to its sequence by index, even when the script passed a name or an
    // object. F_SequenceInstanceExists compares against this index.
    element->sequenceIndex = sequence->index;
    // The id is given before AddElementToLayer, so the element can already be identified when the
    // room takes it in.
    element->id = Layer_NextElementId();
    room->AddElementToLayer(layer, element, false);
    // The target room need not be the running one. An element added to another room is attached to
    // its layer but not prepared here.
    if (room == Run_CurrentRoom)
        Layer_PrepareElement(room, layer, element);
    // The id is the handle that scripts pass back as the first argument of the placement and
    // playback builtins.
    RValue_FromReal(&result, element->id);
}

// Searches the elements of one layer, so an element that sits on a different layer of the same
// room is not found. Past the count check, a result is written only when the id matches.
void F_LayerSequenceExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 2, "layer_sequence_exists", 0.0))
        return;
    const CLayer* layer = LayerArg(Layer_GetTargetRoom(), args);
    if (layer == nullptr)
        return;
    const int32_t id = Arg_GetInt32(args, 1);
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
        if (e->id == id)
        {
            // The first match settles the answer: an id that belongs to another type of element
            // gives 0 and the search stops.
            RValue_FromReal(&result, e->type == LAYER_ELEMENT_SEQUENCE ? 1.0 : 0.0);
            return;
        }
}

void F_LayerSequenceDestroy(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_sequence_destroy"))
        return;
    // The event has to run before the deletion, while the element still leads to its instance. An
    // element without an instance skips the event but is still deleted below.
    if (CSequenceInstance* instance = PlayingInstance(args))
        SequenceManager::PerformInstanceEvent(instance, 1, 0);
    // Goes back to the id in the argument and holds no element pointer across the event, which may
    // have run other code.
    Layer_DeleteElement(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

// Answers whether an element of the target room uses the given sequence index. The instance itself
// is not looked up, so an element counts whether or not something is playing it.
void F_SequenceInstanceExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Set first, so that each early return and a search without a match all answer false.
    RValue_FromBool(&result, false);
    if (argc != 1)
    {
        ReportError("sequence_instance_exists() - wrong number of arguments");
        return;
    }
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr)
        return;
    const int32_t sequence = Arg_GetInt32(args, 0);
    // The room lists its sequence elements by id, so each one is resolved before use. Ids that no
    // longer resolve are skipped, and the type is tested before the downcast that reads
    // sequenceIndex.
    for (size_t i = 0; i < room->m_sequenceElements.size(); ++i)
    {
        const CLayerElement* e = Layer_FindElement(room, room->m_sequenceElements[i], nullptr);
        if (e != nullptr && e->type == LAYER_ELEMENT_SEQUENCE &&
            static_cast<const CLayerSequenceElement*>(e)->sequenceIndex == sequence)
        {
            RValue_FromBool(&result, true);
            return;
        }
    }
}

// A placement setter: the field and its change flag, or the console line.
template <float CLayerSequenceElement::*Field, uint32_t Flag>
void SetPlacement(RValue& result, int argc, RValue* args, const char* name)
{
    // The field is a template argument, so one body serves all five placement properties, and the
    // name is passed in for the messages.
    if (!Layer_CheckCount(result, argc, 2, name))
        return;
    CLayerSequenceElement* element = SequenceElement(args);
    if (element == nullptr)
    {
        g_pMainConsole->Output("%s() - invalid sequence element specified", name);
        return;
    }
    element->*Field = Arg_GetFloat(args, 1);
    // Storing the value is half of the work: the flag tells the evaluation which property to apply
    // to driven instances. It is ORed in, so flags set earlier and not yet handled survive.
    element->changeFlags |= Flag;
}

// Reads the element's own field, not the playing instance. Fields are floats, so a script that
// sets 0.1 reads back about 0.10000000149. Unlike the setter, a missing element prints nothing and
// leaves the result as the count check left it.
template <float CLayerSequenceElement::*Field>
void GetPlacement(RValue& result, int argc, RValue* args, const char* name)
{
    if (!Layer_CheckCount(result, argc, 1, name))
        return;
    if (const CLayerSequenceElement* element = SequenceElement(args))
        RValue_FromReal(&result, element->*Field);
}

// The builtin table needs plain functions with one common signature, while the templates also take
// a name. Each use of the macro defines such a setter and getter for the same field, so the two
// cannot drift apart.
#define PLACEMENT_BUILTINS(field, flag, setFn, getFn, setName, getName)                                               \
    void setFn(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                        \
    {                                                                                                                  \
        SetPlacement<&CLayerSequenceElement::field, flag>(r, argc, args, setName);                                     \
    }                                                                                                                  \
    void getFn(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                        \
    {                                                                                                                  \
        GetPlacement<&CLayerSequenceElement::field>(r, argc, args, getName);                                           \
    }

// x and y share the position flag, and both scales share the scale flag, so changing one axis
// marks the pair as changed. The angle has a flag to itself.
PLACEMENT_BUILTINS(x, kChangedPosition, F_LayerSequenceX, F_LayerSequenceGetX, "layer_sequence_x",
                   "layer_sequence_get_x")
PLACEMENT_BUILTINS(y, kChangedPosition, F_LayerSequenceY, F_LayerSequenceGetY, "layer_sequence_y",
                   "layer_sequence_get_y")
PLACEMENT_BUILTINS(angle, kChangedRotation, F_LayerSequenceAngle, F_LayerSequenceGetAngle, "layer_sequence_angle",
                   "layer_sequence_get_angle")
PLACEMENT_BUILTINS(xscale, kChangedScale, F_LayerSequenceXScale, F_LayerSequenceGetXScale, "layer_sequence_xscale",
                   "layer_sequence_get_xscale")
PLACEMENT_BUILTINS(yscale, kChangedScale, F_LayerSequenceYScale, F_LayerSequenceGetYScale, "layer_sequence_yscale",
                   "layer_sequence_get_yscale")
#undef PLACEMENT_BUILTINS

// Runs control(instance, args, result) on the playing instance, if any.
template <typename Control>
void WithInstance(RValue& result, int argc, RValue* args, int expected, const char* name, double preset,
                  Control control)
{
    // The preset is handed to the count check as the result for calls that write none themselves.
    if (!Layer_CheckCount(result, argc, expected, name, preset))
        return;
    // Without an instance the control does not run and nothing is reported, so the script gets the
    // preset. Controls can therefore rely on a non-null instance.
    if (CSequenceInstance* instance = PlayingInstance(args))
        control(instance, args, result);
}

// Moves the head to a position held within 0 and the sequence length. With a length of 60, a
// request for 75 gives 60 and one for -5 gives 0.
void F_LayerSequenceHeadpos(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    WithInstance(result, argc, args, 2, "layer_sequence_headpos", -1.0,
                 [](CSequenceInstance* instance, RValue* a, RValue&) {
                     float position = Arg_GetFloat(a, 1);
                     // Written as a negated comparison so that NaN, which fails every ordered
                     // comparison, also becomes 0.
                     if (!(position > 0.0f))
                         position = 0.0f;
                     // If the instance has no sequence there is no upper limit to apply, and the
                     // position is kept as given.
                     if (const CSequence* sequence = instance->Sequence(); sequence != nullptr &&
                                                                            position >= sequence->length)
                         position = sequence->length;
                     // Both fields must match before the write is skipped. With the head at 10 and
                     // the last position at 9, a request for 10 still goes on to bring the last
                     // position up to 10.
                     if (position == instance->headPosition && position == instance->lastHeadPosition)
                         return;
                     instance->headPosition = position;
                     // The last position follows the head, so a jump leaves no distance between
                     // the two.
                     instance->lastHeadPosition = position;
                 });
}

// Only the sign counts: 2.5 gives 1 and -0.1 gives -1, so the size of the value does not change
// the speed. Zero and NaN pass neither test and leave the direction alone.
void F_LayerSequenceHeaddir(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    WithInstance(result, argc, args, 2, "layer_sequence_headdir", -1.0,
                 [](CSequenceInstance* instance, RValue* a, RValue&) {
                     const double value = Arg_GetReal(a, 1);
                     if (value > 0.0)
                         instance->headDirection = 1.0f;
                     else if (value < 0.0)
                         instance->headDirection = -1.0f;
                 });
}

void F_LayerSequenceSpeedscale(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Stored as given, with no limit at either end; the direction is a separate field that this
    // does not touch.
    WithInstance(result, argc, args, 2, "layer_sequence_speedscale", -1.0,
                 [](CSequenceInstance* instance, RValue* a, RValue&) { instance->speedScale = Arg_GetFloat(a, 1); });
}

void F_LayerSequencePause(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_pause", -1.0,
                 [](CSequenceInstance* instance, RValue*, RValue&) { instance->Pause(); });
}

void F_LayerSequencePlay(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    WithInstance(result, argc, args, 1, "layer_sequence_play", -1.0,
                 [](CSequenceInstance* instance, RValue*, RValue&) {
                     // For an instance that is not finished this is the whole job: it plays on
                     // from where its head stands.
                     instance->Play();
                     if (!instance->finished)
                         return;
                     // A finished instance starts again from the end it plays away from.
                     if (instance->headDirection < 0.0f)
                     {
                         // Playing backwards restarts one before the length, so a sequence of
                         // length 60 starts from 59. If the sequence is missing the head stays
                         // put, yet the finished mark is still cleared below.
                         if (const CSequence* sequence = instance->Sequence())
                             instance->headPosition = instance->lastHeadPosition = sequence->length - 1.0f;
                     }
                     else
                     {
                         // The last position is moved along with the head, as in
                         // F_LayerSequenceHeadpos.
                         instance->headPosition = instance->lastHeadPosition = 0.0f;
                     }
                     // Cleared after the rewind. If it stayed set, the next play call would rewind
                     // again and layer_sequence_is_finished would go on answering 1.
                     instance->finished = false;
                 });
}

// A getter of the playing instance: read(instance) into the result.
#define INSTANCE_GETTER(fn, name, preset, read)                                                                        \
    void fn(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                           \
    {                                                                                                                  \
        WithInstance(r, argc, args, 1, name, preset,                                                                   \
                     [](CSequenceInstance* instance, RValue*, RValue& out) { read; });                                 \
    }

// The last macro argument is pasted in as a statement, so it may be an if, as in the length and
// sequence getters; when that test fails the preset stands. A preset of -1 keeps "no instance"
// apart from the 0 and 1 of the yes-or-no getters. The head direction uses 1 instead, since -1 is
// a real direction there.
INSTANCE_GETTER(F_LayerSequenceIsPaused, "layer_sequence_is_paused", -1.0,
                RValue_FromReal(&out, instance->paused ? 1.0 : 0.0))
INSTANCE_GETTER(F_LayerSequenceIsFinished, "layer_sequence_is_finished", -1.0,
                RValue_FromReal(&out, instance->finished ? 1.0 : 0.0))
INSTANCE_GETTER(F_LayerSequenceGetHeadpos, "layer_sequence_get_headpos", -1.0,
                RValue_FromReal(&out, instance->headPosition))
INSTANCE_GETTER(F_LayerSequenceGetHeaddir, "layer_sequence_get_headdir", 1.0,
                RValue_FromReal(&out, instance->headDirection))
INSTANCE_GETTER(F_LayerSequenceGetSpeedscale, "layer_sequence_get_speedscale", -1.0,
                RValue_FromReal(&out, instance->speedScale))
INSTANCE_GETTER(F_LayerSequenceGetLength, "layer_sequence_get_length", -1.0,
                if (const CSequence* s = instance->Sequence()) RValue_FromReal(&out, s->length))
INSTANCE_GETTER(F_LayerSequenceGetSequence, "layer_sequence_get_sequence", -1.0,
                if (CSequence* s = instance->Sequence()) OutObject(out, s))
INSTANCE_GETTER(F_LayerSequenceGetInstance, "layer_sequence_get_instance", -1.0, OutObject(out, instance))
#undef INSTANCE_GETTER
} // namespace

// Hands out the table that ties script names to functions. The functions above have internal
// linkage, so a new builtin cannot be reached by name until it has a row here.
const LayerBuiltinRow* Layer_SequenceBuiltins(int32_t* count)
{
    // Each row holds the name, the function and its argument count. For the sequence builtins that
    // number repeats the one the function checks itself, so change both together.
    static const LayerBuiltinRow rows[] = {
        {"tileset_get_texture", F_TilesetGetTexture, 1},
        {"tileset_get_uvs", F_TilesetGetUVs, 1},
        {"tileset_get_name", F_TilesetGetName, 1},
        {"tileset_get_info", F_TilesetGetInfo, 1},
        {"layer_sequence_create", F_LayerSequenceCreate, 4},
        {"layer_sequence_destroy", F_LayerSequenceDestroy, 1},
        {"layer_sequence_exists", F_LayerSequenceExists, 2},
        {"layer_sequence_x", F_LayerSequenceX, 2},
        {"layer_sequence_y", F_LayerSequenceY, 2},
        {"layer_sequence_angle", F_LayerSequenceAngle, 2},
        {"layer_sequence_xscale", F_LayerSequenceXScale, 2},
        {"layer_sequence_yscale", F_LayerSequenceYScale, 2},
        {"layer_sequence_headpos", F_LayerSequenceHeadpos, 2},
        {"layer_sequence_headdir", F_LayerSequenceHeaddir, 2},
        {"layer_sequence_pause", F_LayerSequencePause, 1},
        {"layer_sequence_play", F_LayerSequencePlay, 1},
        {"layer_sequence_speedscale", F_LayerSequenceSpeedscale, 2},
        {"layer_sequence_get_x", F_LayerSequenceGetX, 1},
        {"layer_sequence_get_y", F_LayerSequenceGetY, 1},
        {"layer_sequence_get_angle", F_LayerSequenceGetAngle, 1},
        {"layer_sequence_get_xscale", F_LayerSequenceGetXScale, 1},
        {"layer_sequence_get_yscale", F_LayerSequenceGetYScale, 1},
        {"layer_sequence_get_headpos", F_LayerSequenceGetHeadpos, 1},
        {"layer_sequence_get_headdir", F_LayerSequenceGetHeaddir, 1},
        {"layer_sequence_get_sequence", F_LayerSequenceGetSequence, 1},
        {"layer_sequence_get_instance", F_LayerSequenceGetInstance, 1},
        {"layer_sequence_is_paused", F_LayerSequenceIsPaused, 1},
        {"layer_sequence_is_finished", F_LayerSequenceIsFinished, 1},
        {"layer_sequence_get_speedscale", F_LayerSequenceGetSpeedscale, 1},
        {"layer_sequence_get_length", F_LayerSequenceGetLength, 1},
        {"sequence_instance_exists", F_SequenceInstanceExists, 1},
    };
    *count = static_cast<int32_t>(sizeof rows / sizeof rows[0]);
    // The rows are static, so the pointer stays valid after the return and the caller must not
    // free it. The count comes from the array's size and follows when rows are added.
    return rows;
}

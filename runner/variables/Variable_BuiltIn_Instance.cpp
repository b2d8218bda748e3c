// The per-instance builtin variables: the fields of the instance record as
// scripts see them. Getters and setters reached with anything but an
// instance read the neutral value and write nothing.
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"

#include "graphics/backend/DrawState.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "graphics/sprites/InstanceImageIndex.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceState.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

namespace {

using FloatField = float CInstance::*;

// The plain numeric conversion for setters that need no rounding, truncation or truth rule;
// callers narrow the result to float themselves.
double Real(const RValue* value)
{
    return RValue_Real(value);
}

// The path and timeline record, for getters: never created here.
const CPathAndTimeline* PathRecord(ZqObjectBase* self)
{
    // Null stands both for no instance and for an instance without a record, so GetPathField needs
    // a single test before it falls back to its default.
    CInstance* instance = BuiltIn_Instance(self);
    return instance != nullptr ? instance->m_pPathAndTimeline : nullptr;
}

// The field is a template argument, so each field gets a function of its own with the plain getter
// signature that a row can hold. The array index is ignored, as the value is a scalar.
template <FloatField F>
bool GetFloat(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? instance->*F : 0.0f);
}

// A bare store: no dirty flag is raised and no instance operation runs. A field that other state
// is derived from needs a setter that does this work too, as x, solid and image_alpha have.
template <FloatField F>
bool SetFloat(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        instance->*F = static_cast<float>(Real(value));
    // True even when nothing was written: a write without an instance counts as handled, not as an
    // error. The setters for these rows follow the same rule.
    return true;
}

// A row read from a float field: the registry keeps the field too, for
// callers that read the builtins of an instance directly.
template <FloatField F> constexpr BuiltinVariableRow FloatRow(const char* name, BuiltinVariableSetter setter)
{
    // The getter and the kept field come from the same F, so both ways of reading give the same
    // number. Rows whose getter does more than load a field, such as depth and image_index, are
    // written out in braces and name no field.
    return BuiltinVariableRow{name, GetFloat<F>, setter, F};
}

// Setters that go through an instance operation taking a float.
template <void (*Op)(CInstance*, float)>
bool SetThrough(ZqObjectBase* self, int32_t, const RValue* value)
{
    // Op does whatever else the write must change, so the field is not stored here. The value is
    // narrowed to float before the call, and Op does not run without an instance.
    if (CInstance* instance = BuiltIn_Instance(self))
        Op(instance, static_cast<float>(Real(value)));
    return true;
}

// The position operation takes both coordinates, so the one that is not being written is handed
// back as it stands: writing x = 5 to an instance at (1, 2) asks for (5, 2).
void SetX(CInstance* instance, float x)
{
    Instance_SetPosition(instance, x, instance->m_y);
}

void SetY(CInstance* instance, float y)
{
    Instance_SetPosition(instance, instance->m_x, y);
}

// Gives 1 or 0, not the masked bit itself: a flag stored as 0x40 still reads as 1.
template <uint32_t Flag>
bool GetFlag(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr && (instance->m_instanceFlags & Flag) != 0 ? 1.0 : 0.0);
}

// Touches the given bit and leaves the others as they were. It has no side effects, which is why
// solid, whose change concerns the collision tree, does not use it for its setter.
void AssignFlag(CInstance* instance, uint32_t flag, bool on)
{
    if (on)
        instance->m_instanceFlags |= flag;
    else
        instance->m_instanceFlags &= ~flag;
}

// For visible and persistent. It differs from SetFlagRuleH in the truth test alone, so the choice
// of template decides which script values switch the flag on.
template <uint32_t Flag>
bool SetFlagRuleN(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        AssignFlag(instance, Flag, BuiltIn_RuleN(value));
    return true;
}

// For timeline_running and timeline_loop, which take their truth value by the other rule.
template <uint32_t Flag>
bool SetFlagRuleH(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        AssignFlag(instance, Flag, BuiltIn_RuleH(value));
    return true;
}

// The two directions are not mirror images: switching on dirties the bounding box and the
// collision state, while switching off clears the bit and may take the instance out of the
// collision tree.
bool SetSolid(ZqObjectBase* self, int32_t, const RValue* value)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return true;
    if (BuiltIn_RuleN(value)) {
        // The box is marked dirty together with the solid bit, so the next bbox read goes through
        // Compute_BoundingBox instead of using the stored bounds.
        instance->m_instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(instance);
        return true;
    }
    instance->m_instanceFlags &= ~INSTANCE_SOLID;
    // Either bit on the object is reason enough to keep its instances in the tree although they
    // are not solid.
    constexpr uint32_t kKeepsTree = OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED;
    const bool objectKeepsTree = instance->m_pObject != nullptr && (instance->m_pObject->m_flags & kKeepsTree) != 0;
    // Removal needs both conditions: no query covers all objects, and the object itself does not
    // hold its instances in the tree. An instance without an object counts as not held. With
    // OBJECT_COLLISION_QUERIED set, for example, solid = false clears the bit and the instance
    // stays in the tree. The test also runs when the instance was not solid before.
    if (!g_CollisionQueryAllObjects && !objectKeepsTree)
        CollisionTree_RemoveInstance(instance);
    return true;
}

// The script name and the flag differ: drawn_by_sequence is kept in INSTANCE_CONSTRUCTED, which
// its getter row reads as well. The truth value comes from Arg_GetBool here, not from RuleN or
// RuleH.
bool SetDrawnBySequence(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        AssignFlag(instance, INSTANCE_CONSTRUCTED, Arg_GetBool(value, 0));
    return true;
}

// Without an instance this reads 0, unlike sprite_index and mask_index, which read -1.
bool GetObjectIndex(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? instance->m_objectIndex : 0);
}

// An instance's id is a reference value; a plain struct reads -1.
bool GetId(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return BuiltIn_OutReal(out, -1.0);
    // The fields of out are overwritten by hand below, so the value it held has to be released
    // first; afterwards nothing would refer to it.
    RValue_Destroy(out);
    // The low 32 bits carry the id and the high 32 bits a fixed pattern: id 100001 (0x186A1) gives
    // 0x7FF80000000186A1. Going through uint32_t keeps a negative id from sign-extending over the
    // high half.
    out->v64 = static_cast<int64_t>((0x7FF80000ull << 32) | static_cast<uint32_t>(instance->m_id));
    out->flags = 0;
    out->kind = VALUE_REF;
    return true;
}

// An index out of range falls back to alarm 0 instead of failing, for reads and writes alike:
// alarm[-1] = 30 sets alarm[0]. This keeps the index passed to the alarm functions between 0 and
// INSTANCE_ALARM_COUNT - 1.
int32_t AlarmIndex(int32_t arrayIndex)
{
    return arrayIndex >= 0 && arrayIndex < INSTANCE_ALARM_COUNT ? arrayIndex : 0;
}

bool GetAlarm(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? Instance_GetAlarm(instance, AlarmIndex(arrayIndex)) : 0);
}

bool SetAlarm(ZqObjectBase* self, int32_t arrayIndex, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        Instance_SetAlarm(instance, AlarmIndex(arrayIndex), BuiltIn_Trunc(value));
    return true;
}

// A struct has no depth of its own: it reads the depth drawing is at.
bool GetDepth(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    // Three cases: a null self reads 0, a self that is not an instance reads the drawing depth,
    // and an instance reads its own field below.
    if (instance == nullptr)
        return BuiltIn_OutReal(out, self != nullptr ? GR_GetDepth() : 0.0f);
    return BuiltIn_OutReal(out, instance->m_depth);
}

// A new depth moves the instance to another layer in the step's
// pending-change pass, not here: events may change it several times.
bool SetDepth(ZqObjectBase* self, int32_t, const RValue* value)
{
    CInstance* instance = BuiltIn_Instance(self);
    const float depth = static_cast<float>(Real(value));
    // The comparison is made after narrowing to float. Writing 0.1 to a depth that already holds
    // 0.1f is therefore no change, whereas the double 0.1 would differ from the stored float and
    // queue a needless move.
    if (instance == nullptr || depth == instance->m_depth)
        return true;
    // The field changes at once, so a script reads the new depth back straight away, while the
    // move between layers is still pending.
    instance->m_depth = depth;
    // Several writes in one step leave a single entry. Going from 10 to 20 and back to 10 keeps
    // the instance in the list, with 10 as the depth found there.
    g_LayerMoves.AddUnique(instance);
    return true;
}

template <float CInstance::*Bound>
bool GetBound(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return BuiltIn_OutReal(out, 0.0);
    // The box is brought up to date on demand. Code that changes what it depends on may just set
    // the dirty flag, as SetSolid does; without this test the getter would return bounds from
    // before the change.
    if ((instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        Compute_BoundingBox(instance, true);
    return BuiltIn_OutReal(out, instance->*Bound);
}

bool GetSpriteIndex(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? instance->m_spriteIndex : -1);
}

// The index goes through an instance operation, not a bare store. Its conversion is
// RValue_ToInt32, while mask_index uses BuiltIn_RoundFloat, so the two should not be merged: a
// fractional value need not give the same index in both.
bool SetSpriteIndex(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        Instance_SetSpriteIndex(instance, RValue_ToInt32(value));
    return true;
}

bool GetMaskIndex(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? instance->m_maskIndex : -1);
}

bool SetMaskIndex(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self))
        Instance_SetMaskIndex(instance, BuiltIn_RoundFloat(value));
    return true;
}

// Passes self on unchecked, so Instance_GetImageIndex decides what a null or a plain struct reads.
// The setter of this row stores the raw field, and what is read back is what that function makes
// of it.
bool GetImageIndex(ZqObjectBase* self, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Instance_GetImageIndex(self));
}

// Combines two fields into one value: -1 while the animation runs, otherwise the frame it stands
// on. After SetImageSingle gets 3 the speed is 0 and the frame is read; after it gets -1 the speed
// is 1 and this reads -1.
bool GetImageSingle(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return BuiltIn_OutReal(out, 0.0);
    // A NaN speed counts as running.
    if (!(instance->m_imageSpeed == 0.0f))
        return BuiltIn_OutReal(out, -1.0);
    return BuiltIn_OutReal(out, Instance_GetImageIndex(instance));
}

bool SetImageSingle(ZqObjectBase* self, int32_t, const RValue* value)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return true;
    const double frame = Real(value);
    // A negative value resumes the animation at speed 1, whatever the speed was before it stopped,
    // and leaves the frame where it is. Zero is not negative, so it holds the first frame.
    if (frame < 0.0) {
        instance->m_imageSpeed = 1.0f;
        return true;
    }
    // Both fields have to change together: with the index alone, a running animation would move on
    // from the frame, and GetImageSingle would still read -1.
    instance->m_imageIndex = static_cast<float>(frame);
    instance->m_imageSpeed = 0.0f;
    return true;
}

bool GetImageNumber(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    return BuiltIn_OutReal(out, instance != nullptr ? Instance_GetImageNumber(instance) : 0.0f);
}

// A measure of the instance's sprite (its size or its origin) scaled by the
// instance's scale on that axis; 0 when the sprite index names no sprite.
enum class SpriteMeasure
{
    Width,
    Height,
    XOrigin,
    YOrigin,
};

template <SpriteMeasure M>
bool GetSpriteMeasure(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    // The sprite is looked up on each read, so a new sprite_index or scale shows at once. A null
    // sprite covers both a missing instance and an index without a sprite.
    const CSprite* sprite = instance != nullptr ? Sprite_Data(instance->m_spriteIndex) : nullptr;
    if (sprite == nullptr)
        return BuiltIn_OutReal(out, 0.0);
    // M is fixed at compile time, so each row has one branch in use. The sign of the scale is
    // kept: a sprite 32 wide at scale -2 reads -64.
    switch (M) {
    case SpriteMeasure::Width:
        return BuiltIn_OutReal(out, sprite->width * instance->m_imageXScale);
    case SpriteMeasure::Height:
        return BuiltIn_OutReal(out, sprite->height * instance->m_imageYScale);
    case SpriteMeasure::XOrigin:
        return BuiltIn_OutReal(out, sprite->originX * instance->m_imageXScale);
    case SpriteMeasure::YOrigin:
        return BuiltIn_OutReal(out, sprite->originY * instance->m_imageYScale);
    }
    // None of the four measures gets here; the line gives the function a result on every path.
    return BuiltIn_OutReal(out, 0.0);
}

bool SetImageAlpha(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self)) {
        // The store has to come first: the update below is given just the instance, so it can see
        // the new alpha only through the field. SetImageBlend keeps the same order.
        instance->m_imageAlpha = static_cast<float>(Real(value));
        Instance_UpdateIdentityTransformFlag(instance);
    }
    return true;
}

bool GetImageBlend(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    // The 0u keeps the expression unsigned, so a blend value with its top bit set reads as a large
    // positive number and not as a negative one.
    return BuiltIn_OutReal(out, instance != nullptr ? instance->m_imageBlend : 0u);
}

bool SetImageBlend(ZqObjectBase* self, int32_t, const RValue* value)
{
    if (CInstance* instance = BuiltIn_Instance(self)) {
        instance->m_imageBlend = Arg_GetUInt32(value, 0);
        Instance_UpdateIdentityTransformFlag(instance);
    }
    return true;
}

// Path and timeline rows: getters read the record or the default without
// one; setters make the record.
template <typename T, T CPathAndTimeline::*Field, int Default>
bool GetPathField(ZqObjectBase* self, int32_t, RValue* out)
{
    // Default is chosen per row: without a record path_index, timeline_index, timeline_position
    // and timeline_speed read -1, and the other path rows read 0.
    const CPathAndTimeline* record = PathRecord(self);
    return BuiltIn_OutReal(out, record != nullptr ? static_cast<double>(record->*Field) : Default);
}

template <void (*Op)(CInstance*, float)>
bool SetPathFloat(ZqObjectBase* self, int32_t, const RValue* value)
{
    // The same steps as SetThrough, for operations on the path and timeline record. Nothing is
    // done about a missing record here; that is left to Op.
    if (CInstance* instance = BuiltIn_Instance(self))
        Op(instance, static_cast<float>(Real(value)));
    return true;
}

template <void (*Op)(CInstance*, int32_t)>
bool SetPathRounded(ZqObjectBase* self, int32_t, const RValue* value)
{
    // For the fields held as integers, path_endaction and timeline_index; the value is rounded
    // before Op sees it.
    if (CInstance* instance = BuiltIn_Instance(self))
        Op(instance, BuiltIn_RoundFloat(value));
    return true;
}

// Layers made at run time (dynamic ones) read as no layer.
bool GetLayer(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    // The flag is tested before the lookup because m_layerId alone proves nothing: SetLayer stores
    // the id even when no layer has it, and such an instance must read -1.
    const CLayer* layer = instance != nullptr && (instance->m_instanceFlags & INSTANCE_ON_LAYER) != 0
                              ? Layer_FindById(Run_CurrentRoom, instance->m_layerId)
                              : nullptr;
    return BuiltIn_OutReal(out, layer != nullptr && !layer->dynamic ? layer->id : -1);
}

// The instance leaves its layer's element before it takes the new id, so
// that no element is left holding it.
bool SetLayer(ZqObjectBase* self, int32_t, const RValue* value)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return true;
    CRoom* room = Run_CurrentRoom;
    if (room != nullptr)
        room->RemoveInstanceFromLayer(instance);
    // Cleared here so that an id without a layer leaves the instance on no layer. This setter does
    // not set the flag again itself.
    instance->m_instanceFlags &= ~INSTANCE_ON_LAYER;
    instance->m_layerId = BuiltIn_Trunc(value);
    // With id 99 and no such layer, the instance keeps 99 in m_layerId, joins nothing and reads
    // back -1. There is no shortcut for the layer it is already on: that write removes the
    // instance and adds it again.
    if (CLayer* layer = Layer_FindById(room, instance->m_layerId))
        Layer_AddInstanceToLayer(room, layer, instance);
    return true;
}

bool GetSequenceInstance(ZqObjectBase* self, int32_t, RValue* out)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr || instance->m_pSequenceInstance == nullptr)
        return BuiltIn_OutUndefined(out);
    // As in GetId, the old value is released before the fields are set by hand. The object pointer
    // is stored as it is, without taking a reference here.
    RValue_Destroy(out);
    out->pObj = instance->m_pSequenceInstance;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
    return true;
}

// The order is part of the contract: a row inserted or removed here shifts the ids of the rows
// after it, including those of the physics, tail, game and module batches. Rows without a setter
// pass null.
const BuiltinVariableRow kInstanceRowsHead[] = {
    FloatRow<&CInstance::m_x>("x", SetThrough<SetX>),
    FloatRow<&CInstance::m_y>("y", SetThrough<SetY>),
    FloatRow<&CInstance::m_xPrevious>("xprevious", SetFloat<&CInstance::m_xPrevious>),
    FloatRow<&CInstance::m_yPrevious>("yprevious", SetFloat<&CInstance::m_yPrevious>),
    FloatRow<&CInstance::m_xStart>("xstart", SetFloat<&CInstance::m_xStart>),
    FloatRow<&CInstance::m_yStart>("ystart", SetFloat<&CInstance::m_yStart>),
    FloatRow<&CInstance::m_hspeed>("hspeed", SetThrough<Instance_SetHspeed>),
    FloatRow<&CInstance::m_vspeed>("vspeed", SetThrough<Instance_SetVSpeed>),
    FloatRow<&CInstance::m_direction>("direction", SetThrough<Instance_SetDirection>),
    FloatRow<&CInstance::m_speed>("speed", SetThrough<Instance_SetSpeed>),
    FloatRow<&CInstance::m_friction>("friction", SetFloat<&CInstance::m_friction>),
    FloatRow<&CInstance::m_gravity>("gravity", SetFloat<&CInstance::m_gravity>),
    FloatRow<&CInstance::m_gravityDirection>("gravity_direction", SetFloat<&CInstance::m_gravityDirection>),
    {"in_collision_tree", GetFlag<INSTANCE_IN_COLLISION_TREE>, nullptr},
    {"object_index", GetObjectIndex, nullptr},
    {"id", GetId, nullptr},
    {"alarm", GetAlarm, SetAlarm},
    {"solid", GetFlag<INSTANCE_SOLID>, SetSolid},
    {"visible", GetFlag<INSTANCE_VISIBLE>, SetFlagRuleN<INSTANCE_VISIBLE>},
    {"managed", GetFlag<INSTANCE_MANAGED>, nullptr},
    {"persistent", GetFlag<INSTANCE_PERSISTENT>, SetFlagRuleN<INSTANCE_PERSISTENT>},
    {"depth", GetDepth, SetDepth},
    {"bbox_left", GetBound<&CInstance::m_bboxLeft>, nullptr},
    {"bbox_right", GetBound<&CInstance::m_bboxRight>, nullptr},
    {"bbox_top", GetBound<&CInstance::m_bboxTop>, nullptr},
    {"bbox_bottom", GetBound<&CInstance::m_bboxBottom>, nullptr},
    {"sprite_index", GetSpriteIndex, SetSpriteIndex},
    {"image_index", GetImageIndex, SetFloat<&CInstance::m_imageIndex>},
    {"image_single", GetImageSingle, SetImageSingle},
    {"image_number", GetImageNumber, nullptr},
    {"sprite_width", GetSpriteMeasure<SpriteMeasure::Width>, nullptr},
    {"sprite_height", GetSpriteMeasure<SpriteMeasure::Height>, nullptr},
    {"sprite_xoffset", GetSpriteMeasure<SpriteMeasure::XOrigin>, nullptr},
    {"sprite_yoffset", GetSpriteMeasure<SpriteMeasure::YOrigin>, nullptr},
    FloatRow<&CInstance::m_imageXScale>("image_xscale", SetThrough<Instance_SetImageXScale>),
    FloatRow<&CInstance::m_imageYScale>("image_yscale", SetThrough<Instance_SetImageYScale>),
    FloatRow<&CInstance::m_imageAngle>("image_angle", SetThrough<Instance_SetImageAngle>),
    FloatRow<&CInstance::m_imageAlpha>("image_alpha", SetImageAlpha),
    {"image_blend", GetImageBlend, SetImageBlend},
    FloatRow<&CInstance::m_imageSpeed>("image_speed", SetFloat<&CInstance::m_imageSpeed>),
    {"mask_index", GetMaskIndex, SetMaskIndex},
    {"path_index", GetPathField<int32_t, &CPathAndTimeline::pathIndex, -1>, nullptr},
    {"path_position", GetPathField<float, &CPathAndTimeline::pathPosition, 0>, SetPathFloat<Instance_SetPathPosition>},
    {"path_positionprevious", GetPathField<float, &CPathAndTimeline::pathPositionPrevious, 0>,
     SetPathFloat<Instance_SetPathPositionPrevious>},
    {"path_speed", GetPathField<float, &CPathAndTimeline::pathSpeed, 0>, SetPathFloat<Instance_SetPathSpeed>},
    {"path_scale", GetPathField<float, &CPathAndTimeline::pathScale, 0>, SetPathFloat<Instance_SetPathScale>},
    {"path_orientation", GetPathField<float, &CPathAndTimeline::pathOrientation, 0>,
     SetPathFloat<Instance_SetPathOrientation>},
    {"path_endaction", GetPathField<int32_t, &CPathAndTimeline::pathEndAction, 0>,
     SetPathRounded<Instance_SetPathEndAction>},
    {"timeline_index", GetPathField<int32_t, &CPathAndTimeline::timelineIndex, -1>,
     SetPathRounded<Instance_SetTimelineIndex>},
    {"timeline_position", GetPathField<float, &CPathAndTimeline::timelinePosition, -1>,
     SetPathFloat<Instance_SetTimelinePosition>},
    {"timeline_speed", GetPathField<float, &CPathAndTimeline::timelineSpeed, -1>,
     SetPathFloat<Instance_SetTimelineSpeed>},
    {"timeline_running", GetFlag<INSTANCE_TIMELINE_RUNNING>, SetFlagRuleH<INSTANCE_TIMELINE_RUNNING>},
    {"timeline_loop", GetFlag<INSTANCE_TIMELINE_LOOPS>, SetFlagRuleH<INSTANCE_TIMELINE_LOOPS>},
    {"async_load", BuiltIn_GetAsyncLoad, nullptr},
    {"event_data", BuiltIn_GetEventData, nullptr},
};

// A table of its own because these ids come after the physics rows; joining it to the head table
// would renumber both. The first three rows read state that does not belong to the instance.
const BuiltinVariableRow kInstanceRowsTail[] = {
    {"display_aa", BuiltIn_GetDisplayAA, nullptr},
    {"delta_time", BuiltIn_GetDeltaTime, nullptr},
    {"webgl_enabled", BuiltIn_GetWebGLEnabled, nullptr},
    {"layer", GetLayer, SetLayer},
    {"in_sequence", GetFlag<INSTANCE_SEQUENCE_DRIVEN>, nullptr},
    {"sequence_instance", GetSequenceInstance, nullptr},
    {"drawn_by_sequence", GetFlag<INSTANCE_CONSTRUCTED>, SetDrawnBySequence},
};

} // namespace

// The table has static storage, so it outlives this call.
BuiltinVariableRows Variable_InstanceRowsHead()
{
    return BuiltinRows(kInstanceRowsHead);
}

BuiltinVariableRows Variable_InstanceRowsTail()
{
    return BuiltinRows(kInstanceRowsTail);
}

/*
 * Writes one instance's builtin state as a run of fixed four-byte fields, followed by values of
 * varying size. The fixed fields carry no tags, so each helper writes the same number of them
 * whether or not the path, sprite, physics body or timeline exists. VM_WriteInstanceRecord brings
 * the bounding box up to date and then calls the helpers in record order. A field added to one
 * branch of a helper must be added to the other branch and to kInstanceRecordBytes.
 */
#include "net/debugger/DebugInstanceRecord.h"

#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugState.h"
#include "net/debugger/DebugValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/CInstance.h"
#include "world/physics/CPhysicsObject.h"
#include "graphics/sprites/InstanceImageIndex.h"
#include "world/objects/BoundingBox.h"

#include <box2d/b2_body.h>

namespace
{
// Must equal the number of fields written for a live body: 13 up to phy_com_y and 5 after it.
constexpr int32_t kPhysicsFields = 18;
// Box2D gives angles in radians; 1.5707964 is sent as about 90.
constexpr float kToDegrees = 180.0f / 3.1415927f;
// The lowest int32_t, passed to the getter for variables that are read without an array index.
constexpr int32_t kNoArrayIndex = static_cast<int32_t>(0x80000000u);

// Gives 0 or 1, since the masked value alone would be the flag's own bit, such as 16 for 0x10.
uint32_t Flag(const CInstance* instance, uint32_t flag)
{
    return (instance->m_instanceFlags & flag) != 0 ? 1 : 0;
}

void WritePathState(DebugPacketWriter& out, const CPathAndTimeline* state)
{
    // An index of -1 and six zeros take up the same seven fields as a live state.
    if (state == nullptr)
    {
        out.U32(0xFFFFFFFFu);
        for (int i = 0; i < 6; ++i)
            out.U32(0); // the zero bits of 0.0f and of end action 0
        return;
    }
    out.U32(static_cast<uint32_t>(state->pathIndex));
    out.F32(state->pathPosition);
    out.F32(state->pathPositionPrevious);
    out.U32(static_cast<uint32_t>(state->pathEndAction));
    out.F32(state->pathScale);
    out.F32(state->pathSpeed);
    out.F32(state->pathOrientation);
}

void WriteSpriteFields(DebugPacketWriter& out, const CInstance* instance)
{
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    if (sprite == nullptr)
    {
        for (int i = 0; i < 4; ++i)
            out.F32(0.0f);
        return;
    }
    // The sign of the scale is kept: a width of 32 at scale -1 is sent as -32.
    out.F32(static_cast<float>(sprite->width) * instance->m_imageXScale);
    out.F32(static_cast<float>(sprite->height) * instance->m_imageYScale);
    out.F32(static_cast<float>(sprite->originX) * instance->m_imageXScale);
    out.F32(static_cast<float>(sprite->originY) * instance->m_imageYScale);
}

// A physics variable through its builtin getter: 0 when it reports failure.
float PhysicsVariable(CInstance* instance, const char* name)
{
    const int32_t index = Variable_BuiltIn_Find(name);
    ScopedValue value;
    // An unknown name has a negative index, and the test order keeps that index from reaching the
    // getter.
    if (index < 0 || !Variable_BuiltIn_Get(instance, index, kNoArrayIndex, &value.value))
        return 0.0f;
    const uint32_t kind = RValue_GetKind(&value.value);
    // Only numeric kinds are converted; a value of any other kind gives 0 and does not go through
    // RValue_ToReal.
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_BOOL)
        return 0.0f;
    return static_cast<float>(RValue_ToReal(&value.value));
}

void WritePhysicsState(DebugPacketWriter& out, CInstance* instance)
{
    // A missing physics object and one without a body are treated alike: the whole block is zeros.
    const CPhysicsObject* physics = instance->m_pPhysicsObject;
    const b2Body* body = physics != nullptr ? physics->Body() : nullptr;
    if (body == nullptr)
    {
        for (int32_t i = 0; i < kPhysicsFields; ++i)
            out.U32(0);
        return;
    }
    out.U32(body->IsEnabled() ? 1 : 0);
    out.U32(body->IsFixedRotation() ? 1 : 0);
    out.F32(body->GetAngularVelocity() * kToDegrees);
    // The order of the names is the order of the fields.
    for (const char* name : {"phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y",
                             "phy_position_x", "phy_position_y"})
        out.F32(PhysicsVariable(instance, name));
    out.F32(body->GetAngle() * kToDegrees);
    out.U32(body->IsBullet() ? 1 : 0);
    out.F32(PhysicsVariable(instance, "phy_com_x"));
    out.F32(PhysicsVariable(instance, "phy_com_y"));
    // Both flags are 0 for a static body, the remaining Box2D body type.
    out.U32(body->GetType() == b2_dynamicBody ? 1 : 0);
    out.U32(body->GetType() == b2_kinematicBody ? 1 : 0);
    // About the body origin: the inertia about the centre plus the mass at
    // the local centre's distance, as the library gives it.
    out.F32(body->GetInertia());
    out.F32(body->GetMass());
    // The sense is reversed: 1 means that the body is asleep.
    out.U32(body->IsAwake() ? 0 : 1);
}

void WriteTimelineState(DebugPacketWriter& out, const CInstance* instance)
{
    const CPathAndTimeline* state = instance->m_pPathAndTimeline;
    // The running and looping flags are kept on the instance, so they are sent as they stand even
    // without a state; index, speed and position are then -1.
    out.U32(state != nullptr ? static_cast<uint32_t>(state->timelineIndex) : 0xFFFFFFFFu);
    out.U32(Flag(instance, INSTANCE_TIMELINE_RUNNING));
    out.F32(state != nullptr ? state->timelineSpeed : -1.0f);
    out.F32(state != nullptr ? state->timelinePosition : -1.0f);
    out.U32(Flag(instance, INSTANCE_TIMELINE_LOOPS));
}
} // namespace

void VM_WriteInstanceRecord(DebugPacketWriter& out, CInstance* instance, bool layerField)
{
    // Without this the four bounding box fields below could hold edges from before the instance
    // last changed.
    if ((instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        Compute_BoundingBox(instance, true);
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    out.U32(static_cast<uint32_t>(instance->m_id));
    out.U32(static_cast<uint32_t>(instance->m_objectIndex));
    for (float value : {instance->m_x, instance->m_y, instance->m_direction, instance->m_friction, instance->m_gravity,
                        instance->m_gravityDirection, instance->m_hspeed, instance->m_vspeed, instance->m_speed,
                        instance->m_xPrevious, instance->m_yPrevious})
        out.F32(value);
    out.U32(static_cast<uint32_t>(instance->m_spriteIndex));
    out.F32(instance->m_imageAlpha);
    out.F32(instance->m_imageAngle);
    out.U32(instance->m_imageBlend);
    out.F32(Instance_GetImageIndex(instance));
    out.U32(sprite != nullptr ? static_cast<uint32_t>(sprite->frameCount) : 0);
    out.F32(instance->m_imageSpeed);
    out.F32(instance->m_imageXScale);
    out.F32(instance->m_imageYScale);
    // The other fixed fields number 67 and take 268 bytes, so the 316 of kInstanceRecordBytes
    // leave 48 for twelve alarms. Another array size would shift every field after this point.
    for (int32_t alarm : instance->m_alarms)
        out.U32(static_cast<uint32_t>(alarm));
    WritePathState(out, instance->m_pPathAndTimeline);
    out.F32(instance->m_xStart);
    out.F32(instance->m_yStart);
    out.U32(Flag(instance, INSTANCE_PERSISTENT));
    out.F32(instance->m_depth);
    out.U32(Flag(instance, INSTANCE_VISIBLE));
    out.S32(instance->m_maskIndex);
    out.U32(Flag(instance, INSTANCE_SOLID));
    out.F32(instance->m_bboxTop);
    out.F32(instance->m_bboxBottom);
    out.F32(instance->m_bboxLeft);
    out.F32(instance->m_bboxRight);
    WriteSpriteFields(out, instance);
    WritePhysicsState(out, instance);
    WriteTimelineState(out, instance);
    // Follows the 316 fixed bytes, so the offsets before it are the same with and without it.
    if (layerField)
        out.F32(static_cast<float>(instance->m_layerId));
    ScopedValue sequence;
    const int32_t sequenceVariable = Variable_BuiltIn_Find("sequence_instance");
    // When the read fails an undefined value is written, because the instance variables are
    // expected after exactly one value.
    if (sequenceVariable < 0 || !Variable_BuiltIn_Get(instance, sequenceVariable, kNoArrayIndex, &sequence.value))
        sequence.value.kind = VALUE_UNDEFINED;
    VM_WriteDebugValue(out, &sequence.value);
    VM_WriteInstanceVariables(out, instance);
}

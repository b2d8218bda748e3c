/*
 * Serialises one instance into a debugger packet as an untagged run of fields, so the order of the
 * calls is the format and must match what the reader expects. VM_WriteInstanceRecord writes the
 * plain members itself and hands the path, sprite and timeline groups to helpers. Each helper
 * writes the same number of fields when its source is absent, which keeps later fields at the same
 * position. The record ends with an undefined debug value.
 */
#include "net/Debug/DebugInstanceRecord.h"

#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "net/Debug/DebugPacket.h"
#include "net/Debug/DebugValue.h"
#include "runtime/Object/CInstance.h"
#include "world/Instance/InstanceImage.h"
#include "world/Object/BoundingBox.h"

namespace
{
constexpr int32_t kPhysicsFields = 18;

uint32_t Flag(const CInstance* instance, uint32_t flag)
{
    return (instance->m_instanceFlags & flag) != 0 ? 1 : 0;
}

// Writes seven fields in either case: an index, two positions, the end action, scale, speed and
// orientation. Without a state the index is 0xFFFFFFFF, the bits of -1, followed by six zero
// words. A field added to one branch needs its counterpart in the other.
void WritePathState(DebugPacketWriter& out, const CPathAndTimeline* state)
{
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

// Writes the scaled width, height and origin, or four zeros when there is no sprite. The scale's
// sign is kept, so a 32 pixel wide sprite at x scale -2 reports a width of -64.
void WriteSpriteFields(DebugPacketWriter& out, const CInstance* instance)
{
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    if (sprite == nullptr)
    {
        for (int i = 0; i < 4; ++i)
            out.F32(0.0f);
        return;
    }
    out.F32(static_cast<float>(sprite->width) * instance->m_imageXScale);
    out.F32(static_cast<float>(sprite->height) * instance->m_imageYScale);
    out.F32(static_cast<float>(sprite->originX) * instance->m_imageXScale);
    out.F32(static_cast<float>(sprite->originY) * instance->m_imageYScale);
}

// The running and loop bits come from the instance's flags, so they are reported even when no
// path-and-timeline state exists; the index, speed and position then read as -1.
void WriteTimelineState(DebugPacketWriter& out, const CInstance* instance)
{
    const CPathAndTimeline* state = instance->m_pPathAndTimeline;
    out.U32(state != nullptr ? static_cast<uint32_t>(state->timelineIndex) : 0xFFFFFFFFu);
    out.U32(Flag(instance, INSTANCE_TIMELINE_RUNNING));
    out.F32(state != nullptr ? state->timelineSpeed : -1.0f);
    out.F32(state != nullptr ? state->timelinePosition : -1.0f);
    out.U32(Flag(instance, INSTANCE_TIMELINE_LOOPS));
}
} // namespace

void VM_WriteInstanceRecord(DebugPacketWriter& out, CInstance* instance, bool layerField)
{
    // The box edges written further down are read straight from the instance, so a stale box has
    // to be recomputed first. This is why the instance is not const here.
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
    // Physics state is not reported to the debugger: its fields stay zero.
    for (int32_t i = 0; i < kPhysicsFields; ++i)
        out.U32(0);
    WriteTimelineState(out, instance);
    // The layer field is optional and carries no marker, so the reader must already know whether
    // it was asked for.
    if (layerField)
        out.F32(static_cast<float>(instance->m_layerId));
    VM_WriteDebugValue(out, nullptr);
}

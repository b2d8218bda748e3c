// The instance save record: the instance's fields in a fixed order, then its
// members as (id, value record) pairs.
#include "runtime/Object/CInstance.h"

#include "runtime/Buffer/IBuffer.h"
#include "runtime/Code/ValueRecord.h"
#include "world/Object/BoundingBox.h"

#include <array>

namespace
{
// The buffer takes its input as an RValue, so the integer is wrapped as an int64 and the buffer
// kind selects the stored form.
void WriteS32(IBuffer* buffer, int32_t i)
{
    RValue item = {};
    item.v64 = i;
    item.kind = VALUE_INT64;
    buffer->Write(BUFFER_S32, &item);
}

void WriteU32(IBuffer* buffer, uint32_t u)
{
    RValue item = {};
    // Widening from unsigned keeps large values positive: 0xFFFFFFFF is passed as 4294967295, not
    // as -1.
    item.v64 = u;
    item.kind = VALUE_INT64;
    buffer->Write(BUFFER_U32, &item);
}

void WriteF32(IBuffer* buffer, float f)
{
    RValue item = {};
    RValue_FromReal(&item, static_cast<double>(f));
    buffer->Write(BUFFER_F32, &item);
}

// The buffer may hand back an int32 or an int64, so the kind decides which member is read. Other
// kinds are not converted.
int64_t ReadInteger(IBuffer* buffer, int32_t kind)
{
    RValue item = {};
    RValue_InitUnset(&item);
    buffer->Read(kind, &item);
    return RValue_GetKind(&item) == VALUE_INT32 ? item.v32 : item.v64;
}

// The cast restores the bits if the value arrived as a signed int32: -1 becomes 0xFFFFFFFF again.
uint32_t ReadU32(IBuffer* buffer) { return static_cast<uint32_t>(ReadInteger(buffer, BUFFER_U32)); }

float ReadF32(IBuffer* buffer)
{
    RValue item = {};
    RValue_InitUnset(&item);
    buffer->Read(BUFFER_F32, &item);
    // Relies on an f32 read leaving a real in the item; the kind is not tested.
    return static_cast<float>(item.real);
}

// The fields that the record stores as f32, in record order.
template <typename Instance>
auto MotionFields(Instance* i)
{
    // Writer and reader both walk this array, so the order is set in one place and changing it
    // changes the record. The array deduces a single element type, so a field that is not a float
    // does not compile here.
    return std::array{&i->m_x,          &i->m_y,         &i->m_xStart,   &i->m_yStart,         &i->m_xPrevious,
                      &i->m_yPrevious,  &i->m_direction, &i->m_speed,    &i->m_friction,       &i->m_gravityDirection,
                      &i->m_gravity,    &i->m_hspeed,    &i->m_vspeed};
}
template <typename Instance>
auto ImageFields(Instance* i)
{
    return std::array{&i->m_imageIndex,  &i->m_imageSpeed, &i->m_imageXScale,
                      &i->m_imageYScale, &i->m_imageAngle, &i->m_imageAlpha};
}
template <typename Instance>
auto BoxFields(Instance* i)
{
    return std::array{&i->m_bboxLeft, &i->m_bboxRight, &i->m_bboxTop, &i->m_bboxBottom};
}

// Writes 13 values with no tags between them, so ReadPath must take them in exactly this order and
// with the same types.
void WritePath(IBuffer* buffer, const CPathAndTimeline& p)
{
    WriteS32(buffer, p.pathIndex);
    for (float f : {p.pathPosition, p.pathPositionPrevious, p.pathSpeed, p.pathScale, p.pathOrientation})
        WriteF32(buffer, f);
    WriteS32(buffer, p.pathEndAction);
    WriteF32(buffer, p.pathStartX);
    WriteF32(buffer, p.pathStartY);
    WriteS32(buffer, p.timelineIndex);
    for (float f : {p.timelinePrevious, p.timelinePosition, p.timelineSpeed})
        WriteF32(buffer, f);
}

void ReadPath(IBuffer* buffer, CPathAndTimeline& p)
{
    p.pathIndex = buffer->ReadS32();
    for (float* f : {&p.pathPosition, &p.pathPositionPrevious, &p.pathSpeed, &p.pathScale, &p.pathOrientation})
        *f = ReadF32(buffer);
    p.pathEndAction = buffer->ReadS32();
    p.pathStartX = ReadF32(buffer);
    p.pathStartY = ReadF32(buffer);
    p.timelineIndex = buffer->ReadS32();
    for (float* f : {&p.timelinePrevious, &p.timelinePosition, &p.timelineSpeed})
        *f = ReadF32(buffer);
}
} // namespace

// The record carries no field names or version, only values in sequence. A field added, dropped or
// moved here needs the same change in Deserialise, or everything after it is read from the wrong
// place.
void CInstance::Serialise(IBuffer* buffer)
{
    // Done before anything is written, so that the four box floats below are current and the flags
    // word is taken after the recomputation.
    if ((m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        Compute_BoundingBox(this, true);
    WriteS32(buffer, m_id);
    WriteU32(buffer, m_instanceFlags);
    WriteS32(buffer, m_objectIndex);
    WriteS32(buffer, m_spriteIndex);
    for (float* f : ImageFields(this))
        WriteF32(buffer, *f);
    WriteU32(buffer, m_imageBlend);
    WriteS32(buffer, m_maskIndex);
    WriteF32(buffer, m_depth);
    for (float* f : MotionFields(this))
        WriteF32(buffer, *f);
    for (float* f : BoxFields(this))
        WriteF32(buffer, *f);
    WriteS32(buffer, (m_instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
    for (int32_t alarm : m_alarms)
        WriteS32(buffer, alarm);
    // This word tells the reader whether the path block follows; without it the layer id could not
    // be found.
    WriteS32(buffer, m_pPathAndTimeline != nullptr ? 1 : 0);
    if (m_pPathAndTimeline != nullptr)
        WritePath(buffer, *m_pPathAndTimeline);
    WriteS32(buffer, m_layerId);
    // An instance without a member map still writes a count of 0, so the record is complete when
    // the function returns early below.
    WriteS32(buffer, m_pMembers != nullptr ? m_pMembers->Count() : 0);
    if (m_pMembers == nullptr)
        return;
    // Pairs follow the map's own order. That is enough, because the reader finds each member by
    // its id and not by its position.
    m_pMembers->ForEach([buffer](MemberMap::Element& e) {
        WriteS32(buffer, e.key);
        RValue_Serialise(e.value, buffer);
    });
}

void CInstance::Deserialise(IBuffer* buffer)
{
    m_id = buffer->ReadS32();
    m_instanceFlags = ReadU32(buffer);
    // Assigned directly, not through g_InstanceTeardown.setObjectIndex, so reading a record does
    // not join the object's lists.
    m_objectIndex = buffer->ReadS32();
    m_spriteIndex = buffer->ReadS32();
    for (float* f : ImageFields(this))
        *f = ReadF32(buffer);
    m_imageBlend = ReadU32(buffer);
    m_maskIndex = buffer->ReadS32();
    m_depth = ReadF32(buffer);
    for (float* f : MotionFields(this))
        *f = ReadF32(buffer);
    for (float* f : BoxFields(this))
        *f = ReadF32(buffer);
    buffer->ReadS32(); // the persistent flag, also carried in the flags
    for (int32_t& alarm : m_alarms)
        alarm = buffer->ReadS32();
    // The block is reached through PathAndTimeline() because m_pPathAndTimeline can be null. A
    // zero word skips the read and leaves the instance's own path data as it was.
    if (buffer->ReadS32() != 0)
        ReadPath(buffer, *PathAndTimeline());
    m_layerId = buffer->ReadS32();
    // Each member takes at least its id and its kind word, which bounds a
    // damaged count by what the buffer still holds.
    const int32_t count = buffer->ReadS32();
    // With 40 bytes left at most 5 members are read, even if the count says 1000. A negative count
    // reads none.
    const int32_t fits = (buffer->m_size - buffer->m_position) / 8;
    for (int32_t i = 0; i < count && i < fits; ++i)
    {
        RValue* cell = GetOwnVarSlot(buffer->ReadS32());
        // The cell may already hold a value, which has to be released before the record's value is
        // read over it.
        RValue_Destroy(cell);
        RValue_Deserialise(cell, buffer);
    }
}

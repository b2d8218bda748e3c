// The instance save record: the instance's fields in a fixed order, then its
// members as (id, value record) pairs.
#include "runtime/objects/InstanceRecord.h"

#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/ValueRecord.h"
#include "runtime/objects/InstanceBounds.h"

#include <array>

namespace
{
// Far beyond any instance's variables; a larger count is damage.
constexpr int32_t kMaxSavedVariables = 1 << 20;
// A variable takes its id and at least a kind word.
constexpr size_t kMinVariableBytes = 8;

void WriteS32(IBuffer* buffer, int32_t i)
{
    RValue item = {};
    item.v64 = i;
    item.kind = VALUE_INT64;
    buffer->Write(BUFFER_S32, &item);
}

// The value widens without a sign, so 0xFFFFFFFF enters v64 as 4294967295 and not as -1.
void WriteU32(IBuffer* buffer, uint32_t u)
{
    RValue item = {};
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

// The fields that the record stores as f32, in record order.
template <typename Instance>
auto MotionFields(Instance* i)
{
    // Pointers let saving and restoring share one order. The 13 entries must match the size and
    // order of InstanceSaveRecord::motion, because RestoreSavedFields copies by position up to the
    // size of this array.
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
    // Right comes before top here, the order that box in the record follows too.
    return std::array{&i->m_bboxLeft, &i->m_bboxRight, &i->m_bboxTop, &i->m_bboxBottom};
}

// ReadPath takes the values back in this order without any tags, so a change to one function needs
// the same change in the other.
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

void ReadPath(SaveReader& reader, CPathAndTimeline& p)
{
    p.pathIndex = reader.I32();
    for (float* f : {&p.pathPosition, &p.pathPositionPrevious, &p.pathSpeed, &p.pathScale, &p.pathOrientation})
        *f = reader.F32();
    p.pathEndAction = reader.I32();
    p.pathStartX = reader.F32();
    p.pathStartY = reader.F32();
    p.timelineIndex = reader.I32();
    for (float* f : {&p.timelinePrevious, &p.timelinePosition, &p.timelineSpeed})
        *f = reader.F32();
}
} // namespace

// Discards the values still held here. Those taken by RestoreSavedFields have been set to unset,
// and a moved-from record has an empty list.
InstanceSaveRecord::~InstanceSaveRecord()
{
    for (auto& v : variables)
        RValue_DiscardSaved(&v.second);
}

InstanceSaveRecord::InstanceSaveRecord(InstanceSaveRecord&& other) noexcept
    : id(other.id)
    , flags(other.flags)
    , objectIndex(other.objectIndex)
    , spriteIndex(other.spriteIndex)
    , imageBlend(other.imageBlend)
    , maskIndex(other.maskIndex)
    , depth(other.depth)
    , persistent(other.persistent)
    , hasPath(other.hasPath)
    , path(other.path)
    , layerId(other.layerId)
    , variables(std::move(other.variables))
{
    std::copy(std::begin(other.image), std::end(other.image), image);
    std::copy(std::begin(other.motion), std::end(other.motion), motion);
    std::copy(std::begin(other.box), std::end(other.box), box);
    std::copy(std::begin(other.alarms), std::end(other.alarms), alarms);
    // A value left in both records would be discarded twice, so the source list is emptied
    // explicitly.
    other.variables.clear();
}

// Mirrors CInstance::Serialise field for field. A failed read leaves a partly filled record, whose
// values the destructor still discards.
bool InstanceSaveRecord::Read(SaveReader& reader)
{
    id = reader.I32();
    flags = reader.U32();
    objectIndex = reader.I32();
    spriteIndex = reader.I32();
    for (float& f : image)
        f = reader.F32();
    imageBlend = reader.U32();
    maskIndex = reader.I32();
    depth = reader.F32();
    for (float& f : motion)
        f = reader.F32();
    for (float& f : box)
        f = reader.F32();
    persistent = reader.Flag();
    for (int32_t& alarm : alarms)
        alarm = reader.I32();
    hasPath = reader.Flag();
    if (hasPath)
        ReadPath(reader, path);
    layerId = reader.I32();
    // The minimum size and the upper limit go to the reader with the count, before it is used to
    // reserve memory.
    const int32_t count = reader.Count(kMinVariableBytes, kMaxSavedVariables, "instance variable");
    variables.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && reader.Ok(); ++i) {
        const int32_t slot = reader.I32();
        RValue value;
        if (RValue_ReadSaved(reader, &value))
            variables.emplace_back(slot, value);
    }
    return reader.Ok();
}

void CInstance::Serialise(IBuffer* buffer)
{
    // The box fields are written below, so a dirty box is recomputed first. This also comes before
    // the flags are written, since an installed hook clears the dirty flag.
    if ((m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        HookTable<InstanceBounds>::Current().computeBoundingBox(this, true);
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
    // The persistent bit is already in the flags word, but RestoreSavedFields goes by this
    // separate value and does not look at the saved flags.
    WriteS32(buffer, (m_instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
    for (int32_t alarm : m_alarms)
        WriteS32(buffer, alarm);
    WriteS32(buffer, m_pPathAndTimeline != nullptr ? 1 : 0);
    if (m_pPathAndTimeline != nullptr)
        WritePath(buffer, *m_pPathAndTimeline);
    WriteS32(buffer, m_layerId);
    // Without a member map the count is 0 and no pairs follow; otherwise it must equal the number
    // of pairs, as Read loops by it.
    WriteS32(buffer, m_pMembers != nullptr ? m_pMembers->Count() : 0);
    if (m_pMembers == nullptr)
        return;
    m_pMembers->ForEach([buffer](MemberMap::Element& e) {
        WriteS32(buffer, e.key);
        RValue_Serialise(e.value, buffer);
    });
}

// Applies all but the id, the flags and the object index, which Deserialise sets itself. The
// variable values move out of the record, so a record can be applied only once.
void CInstance::RestoreSavedFields(InstanceSaveRecord& record)
{
    m_spriteIndex = record.spriteIndex;
    auto image = ImageFields(this);
    for (size_t i = 0; i < image.size(); ++i)
        *image[i] = record.image[i];
    m_imageBlend = record.imageBlend;
    m_maskIndex = record.maskIndex;
    m_depth = record.depth;
    auto motion = MotionFields(this);
    for (size_t i = 0; i < motion.size(); ++i)
        *motion[i] = record.motion[i];
    auto box = BoxFields(this);
    for (size_t i = 0; i < box.size(); ++i)
        *box[i] = record.box[i];
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        m_alarms[i] = record.alarms[i];
    // A record without a path leaves the instance's present path data as it is.
    if (record.hasPath)
        *PathAndTimeline() = record.path;
    if (record.persistent)
        m_instanceFlags |= INSTANCE_PERSISTENT;
    else
        m_instanceFlags &= ~INSTANCE_PERSISTENT;
    m_layerId = record.layerId;
    for (auto& [slot, value] : record.variables) {
        RValue* cell = GetMemberSlot(slot);
        // The old value goes first, then the cell takes the saved one over by plain assignment.
        // Unsetting the source afterwards keeps the record's destructor from discarding what the
        // cell now owns.
        RValue_Destroy(cell);
        *cell = value;
        RValue_InitUnset(&value);
    }
}

bool CInstance::Deserialise(IBuffer* buffer)
{
    SaveReader reader(*buffer);
    InstanceSaveRecord record;
    const bool ok = record.Read(reader);
    // The buffer moves to where the reader stopped, also after a failure, while the instance
    // itself is still unchanged.
    buffer->m_position = static_cast<int32_t>(reader.Position());
    if (!ok)
        return false;
    m_id = record.id;
    // The flags come before RestoreSavedFields, which then sets or clears the persistent bit in
    // them.
    m_instanceFlags = record.flags;
    m_objectIndex = record.objectIndex;
    RestoreSavedFields(record);
    return true;
}

/*
 * Builds the object records and the nested tables that lead from an object to the code its events
 * run. WriteObjects reserves one slot per object, then appends each record in a single pass: fixed
 * fields, physics block if the version has one, event table. A table is zeroed before the data
 * behind it is written, and its slots are patched as each target's position becomes known.
 * WriteEventRecord lays down the last level and can also be called on its own.
 */
#include "tools/gamedata/GameDataObjects.h"

namespace gamedata {

namespace {

constexpr uint8_t kPhysicsFromVersion = 6;
constexpr uint8_t kPhysicsExtrasFromVersion = 9;

void WritePhysics(ChunkBuilder& c, const ObjectPhysicsDesc& p, uint8_t version)
{
    c.U32(p.usesPhysics ? 1 : 0).U32(p.sensor ? 1 : 0).S32(p.shapeKind);
    c.F32(p.density).F32(p.restitution).S32(p.group);
    c.F32(p.linearDamping).F32(p.angularDamping);
    c.U32(static_cast<uint32_t>(p.points.size()));
    // The point count comes before these three words and the points after them, so the version
    // decides where the first point starts.
    if (version >= kPhysicsExtrasFromVersion)
        c.F32(p.friction).U32(p.awake ? 1 : 0).U32(p.kinematic ? 1 : 0);
    for (const auto& [x, y] : p.points)
        c.F32(x).F32(y);
}

// The event table inline, then per type its list; each list entry points at
// an entry record whose action record carries the code index.
void WriteEventTable(ChunkBuilder& c, const std::vector<std::vector<ObjectEventDesc>>& events)
{
    c.U32(static_cast<uint32_t>(events.size()));
    const uint32_t table = c.Position();
    c.Zeros(4 * events.size());
    for (size_t type = 0; type < events.size(); ++type) {
        // A type without events still gets a list of its own, holding just a zero count, so its
        // slot is filled as well.
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(type), c, c.Position());
        const auto& list = events[type];
        c.U32(static_cast<uint32_t>(list.size()));
        const uint32_t entries = c.Position();
        c.Zeros(4 * list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            c.ChunkOffsetAt(entries + 4 * static_cast<uint32_t>(i), c, c.Position());
            WriteEventRecord(c, list[i].subtype, list[i].codeIndex);
        }
    }
}

} // namespace

void WriteEventRecord(ChunkBuilder& c, int32_t subtype, int32_t codeIndex)
{
    constexpr uint32_t kEntrySize = 12;
    constexpr size_t kActionCodeIndexAt = 32;
    // Taken before the entry is written, since each append moves the position. From position 100
    // the entry fills 100 to 111, the action starts at 112 and its code index lies at 144.
    const uint32_t action = c.Position() + kEntrySize;
    c.S32(subtype).U32(0).ChunkOffset(c, action);
    c.Zeros(kActionCodeIndexAt).S32(codeIndex);
}

ObjectDesc& ObjectDesc::Event(int32_t type, int32_t subtype, int32_t codeIndex)
{
    // Type 3 on an empty table grows it to four lists, with 0 to 2 left empty. The type must not
    // be negative, as it becomes an index.
    if (events.size() <= static_cast<size_t>(type))
        events.resize(static_cast<size_t>(type) + 1);
    events[static_cast<size_t>(type)].push_back(ObjectEventDesc{subtype, codeIndex});
    return *this;
}

ChunkBuilder& WriteObjects(GameDataWriter& w, const std::vector<std::optional<ObjectDesc>>& objects,
                           uint8_t formatVersion)
{
    ChunkBuilder& c = w.AddChunk("OBJT");
    c.U32(static_cast<uint32_t>(objects.size()));
    const uint32_t table = c.Position();
    c.Zeros(4 * objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i])
            continue;
        const ObjectDesc& o = *objects[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        if (o.name)
            c.StringOffset(*o.name);
        else
            c.U32(0);
        c.U32(o.spriteField).U32(o.visible ? 1 : 0).U32(o.managed ? 1 : 0).U32(o.solid ? 1 : 0);
        c.S32(o.depth).U32(o.persistent ? 1 : 0).S32(o.parent).S32(o.mask);
        if (formatVersion >= kPhysicsFromVersion)
            WritePhysics(c, o.physics, formatVersion);
        WriteEventTable(c, o.events);
    }
    return c;
}

} // namespace gamedata

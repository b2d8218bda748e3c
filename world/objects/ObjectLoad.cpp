// The "OBJT" chunk: a table of record offsets by object index (0 for an
// empty slot); each record holds the object's settings, an optional physics
// block and its event table.
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/EventRecord.h"
#include "world/objects/ObjectTable.h"

#include <cstring>

namespace
{
// Nine four-byte fields, name offset through mask index, so 9 * 4 = 36. ReadRecord checks them all
// with one Need before it reads the first.
constexpr uint32_t kRecordBaseSize = 36;
constexpr uint8_t kPhysicsFromVersion = 6;
constexpr uint8_t kPhysicsExtrasFromVersion = 9;
constexpr uint32_t kPhysicsSizeOld = 36;  // fields from +36 up to the points, before version 9
constexpr uint32_t kPhysicsSizeFull = 48; // with friction, awake and kinematic
constexpr uint32_t kSpriteMarkerBit = 0x80000000u;
constexpr uint32_t kSpriteHighBits = 0x70000000u;
constexpr float kDefaultFriction = 0.2f;

// A cursor over one record. Need checks that the next bytes lie in the image without moving; the
// field readers advance by four and check nothing themselves, so each run of reads must follow a
// Need that covers it.
struct RecordReader
{
    const ChunkReader& chunk;
    uint32_t at; // image offset of the next field

    bool Need(uint64_t size, const char* what) const
    {
        // Callers multiply a count from the file, so the size comes in 64 bits: 4 * 0x40000000
        // would narrow to 0 and pass the check below.
        if (size > UINT32_MAX)
        {
            GameData_ReportDamage(chunk.Tag(), "%s: size %llu is too large", what,
                                  static_cast<unsigned long long>(size));
            return false;
        }
        return chunk.ImageRecord(at, static_cast<uint32_t>(size), what);
    }
    uint32_t U32()
    {
        const uint32_t v = chunk.Image().ReadU32(at);
        at += 4;
        return v;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool Bool() { return U32() != 0; }
};

void SetFlag(CObject* object, uint32_t flag, bool on)
{
    object->m_flags = on ? object->m_flags | flag : object->m_flags & ~flag;
}

// A field with any of bits 28 to 30 set is kept whole, so 0xFFFFFFFF stays -1. Otherwise bit 31 is
// noted in g_SpriteIndexMarker and stripped: 0x80000005 gives sprite 5.
int32_t SpriteIndexFromField(uint32_t field)
{
    if ((field & kSpriteHighBits) != 0)
        return static_cast<int32_t>(field);
    g_SpriteIndexMarker |= field & kSpriteMarkerBit;
    return static_cast<int32_t>(field & ~kSpriteMarkerBit);
}

// Reads the fixed fields in file order, then the points, and leaves the cursor on the event table
// that follows them.
bool ReadPhysics(RecordReader& r, CObject* object, uint8_t version)
{
    const bool extras = version >= kPhysicsExtrasFromVersion;
    if (!r.Need(extras ? kPhysicsSizeFull : kPhysicsSizeOld, "object physics"))
        return false;
    object->m_usesPhysics = r.Bool() ? 1 : 0;
    object->m_sensor = r.Bool() ? 1 : 0;
    object->m_shapeKind = r.S32();
    object->m_density = r.F32();
    object->m_restitution = r.F32();
    object->m_collisionGroup = r.S32();
    object->m_linearDamping = r.F32();
    object->m_angularDamping = r.F32();
    // The count stands before the version 9 fields but the points after them, so it is held here
    // until those fields are read.
    const int32_t points = r.S32();
    // Values for records older than version 9, which do not carry these three fields.
    object->m_friction = kDefaultFriction;
    object->m_awake = 1;
    object->m_kinematic = 0;
    if (extras)
    {
        object->m_friction = r.F32();
        object->m_awake = r.Bool() ? 1 : 0;
        object->m_kinematic = r.Bool() ? 1 : 0;
    }
    // A point takes 8 bytes, so 3 points need 24. The sign is tested first because -1 cast to
    // unsigned would ask for 4294967295 points.
    if (points < 0 || !r.Need(uint64_t{8} * static_cast<uint32_t>(points), "object shape points"))
    {
        if (points < 0)
            GameData_ReportDamage(r.chunk.Tag(), "object %d: negative shape point count %d", object->m_index, points);
        return false;
    }
    object->m_shapePointCount = points;
    const uint64_t bytes = uint64_t{8} * static_cast<uint32_t>(points);
    MemoryManager::Free(object->m_pShapePoints);
    // Present whenever the block is, even without points.
    object->m_pShapePoints = static_cast<float*>(MemoryManager::Alloc(bytes > 0 ? bytes : 1, __FILE__, __LINE__, true));
    std::memcpy(object->m_pShapePoints, r.chunk.Image().base + r.at, bytes);
    r.at += static_cast<uint32_t>(bytes);
    return true;
}

// A list is a count followed by that many entry offsets: at offset 100 with count 2, the entries'
// offsets stand at 104 and 108. The list is reached by its own offset, so the record's cursor is
// not involved.
bool ReadEventList(const ChunkReader& chunk, CObject* object, int32_t type, uint32_t listOffset)
{
    if (!chunk.ImageRecord(listOffset, 4, "object event list"))
        return false;
    const uint32_t count = chunk.Image().ReadU32(listOffset);
    // Summed and multiplied in 64 bits, so a huge count cannot wrap round and seem to fit.
    if (!chunk.Image().Contains(listOffset + 4ull, uint64_t{4} * count))
    {
        GameData_ReportDamage(chunk.Tag(), "object %d: event list of %u entries runs past the file", object->m_index,
                              count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        EventRecord record;
        if (!EventRecord_Read(chunk, chunk.Image().ReadU32(listOffset + 4 + 4 * i), "object event entry", &record))
            return false;
        // The event is stamped with this object's index; RemoveInheritedEvents later tells own
        // entries from inherited ones by that stamp.
        object->AddOwnEvent(type, record.subtype, Object_NewEvent(record.code, object->m_index));
    }
    return true;
}

// A count, then one list offset per event type. The position in the table is the type itself, so
// the first offset is type 0.
bool ReadEventTable(RecordReader& r, CObject* object)
{
    if (!r.Need(4, "object event table"))
        return false;
    const uint32_t types = r.U32();
    if (!r.Need(uint64_t{4} * types, "object event table"))
        return false;
    for (uint32_t type = 0; type < types; ++type)
    {
        const uint32_t list = r.U32();
        if (!ReadEventList(r.chunk, object, static_cast<int32_t>(type), list))
            return false;
    }
    return true;
}

// Each read moves the cursor, so the statements must keep the order of the fields in the file. A
// false return ends the whole load.
bool ReadRecord(const ChunkReader& chunk, uint32_t offset, CObject* object)
{
    RecordReader r{chunk, offset};
    if (!r.Need(kRecordBaseSize, "object record"))
        return false;
    object->Reset();
    const uint32_t nameOffset = r.U32();
    object->m_spriteIndex = SpriteIndexFromField(r.U32());
    SetFlag(object, OBJECT_VISIBLE, r.Bool());
    const bool managed = r.Bool();
    SetFlag(object, OBJECT_MANAGED, managed);
    // Gathered over all records, so one managed object is enough; Object_FreeAll clears it.
    g_fAnyObjectManaged |= managed;
    SetFlag(object, OBJECT_SOLID, r.Bool());
    object->m_depth = r.S32();
    SetFlag(object, OBJECT_PERSISTENT, r.Bool());
    object->m_parentIndex = r.S32();
    object->m_maskIndex = r.S32();
    const char* name = nullptr;
    if (!chunk.StringAtImageOffset(nameOffset, name, "object name", true))
        return false;
    object->SetName(name);
    // Before version 6 the event table follows at +36. With the physics block and no points it
    // starts at +72, or at +84 from version 9.
    if (g_GameHeader.version >= kPhysicsFromVersion && !ReadPhysics(r, object, g_GameHeader.version))
        return false;
    return ReadEventTable(r, object);
}
} // namespace

bool Object_Load(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "object count") || !chunk.Table(4, count, 4, "object offsets"))
        return false;
    // A count of 100000 still passes, as its highest index is 99999, the limit Object_LinkParents
    // applies to parent indices.
    if (count > 100000)
    {
        GameData_ReportDamage(chunk.Tag(), "object count %u is above the object index range", count);
        return false;
    }
    // The count includes empty slots and is set before the events are prepared, because
    // InheritEvents bounds its parent walk by it.
    Object_SetCount(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t offset = 0;
        chunk.U32(4 + 4 * i, offset, "object offset");
        if (offset == 0)
            continue;
        auto* object = new CObject(static_cast<int32_t>(i));
        // Inserted before its record is read, so that an object whose record fails is already in
        // the table and Object_FreeAll can release it.
        Object_Insert(object);
        if (!ReadRecord(chunk, offset, object))
            return false;
    }
    // Linking needs every object in the table, since a parent may have a higher index than its
    // child. Collision spreading then needs the links. The internal object comes last and takes
    // the next index: 10 slots give it index 10.
    Object_LinkParents();
    Object_PrepareEvents();
    Object_AddInternal();
    return true;
}

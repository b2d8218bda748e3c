/*
 * Packs the managed instances of the current room, or one script value, into a flat byte record
 * and builds them again from it. StateWriter and StateReader mirror each other field by field: the
 * bytes carry no field names or lengths to resynchronise on, so a change to one side needs the
 * same change in the other. A load reads the whole record once in Check mode, then destroys
 * managed instances the record does not list, then overwrites or creates the listed ones and last
 * links references to instances that came later. Shared arrays and objects are numbered at their
 * first appearance and written by number afterwards, which keeps sharing and cycles. The saved id
 * list travels beside the bytes: its order gives the record order and the numbers used for
 * instance references.
 */
#include "net/rollback/RollbackState.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/CAllocation.h"
#include "library/builtins/Builtins_Method.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/NestingLimit.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InternalObject.h"
#include "runtime/rollback/Run_Rollback.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Room.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Flags that describe the instance's place in the runner's lists rather
// than its game state: saved cleared, kept from the live instance on load.
constexpr uint32_t kLiveOnlyFlags = INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE;
// The list bookkeeping a load leaves as the lists have it.
constexpr uint32_t kListFlags =
    kLiveOnlyFlags | INSTANCE_DEACTIVATED | INSTANCE_OBJECT_CHANGE_PENDING | INSTANCE_ACTIVATION_PENDING;
// An instance with either flag gets no record and no place in the id list.
constexpr uint32_t kNotSaved = INSTANCE_DELETED | INSTANCE_EXCLUDED;
// Only the low 32 bits of a reference are written; the reader ORs these upper bits back in.
constexpr uint64_t kReferenceTag = 0x7FF8000000000000ull;
// Stands for a null string, so that null and the empty string read back as different values.
constexpr std::string_view kAbsentText = "\x04";

// How the identity of an array or object is written. Tag 0 is followed by an id and the body, tag
// 1 by the id alone, tag 2 by nothing, and tag 3 by a body that no later value can refer to.
enum ReferenceTag : uint8_t
{
    REFERENCE_FIRST = 0,
    REFERENCE_EARLIER = 1,
    REFERENCE_SELF = 2,
    REFERENCE_UNREGISTERED = 3,
};

// The fewest bytes an item can take: a variable is a NUL and a kind word,
// an array element a kind word.
constexpr size_t kMinVariableBytes = 5;
constexpr size_t kMinElementBytes = 4;
// Upper bound handed to every count read here, on top of the check against the fewest bytes an
// item can take.
constexpr int32_t kCountLimit = INT32_MAX / 8;
// A curve channel: its name's NUL, type, iterations and point count.
constexpr size_t kMinChannelBytes = 13;
// Six 4-byte floats, as Point writes them.
constexpr size_t kPointBytes = 24;
// Past the header come the path flag (4), the hover field (2), the last frame count (4) and the
// variable count (4), so 14 bytes more than the header even for an instance with no path and no
// variables.
constexpr size_t kInstanceRecordMinBytes = sizeof(InstanceHeader) + 4 + 2 + 4 + 4;

// Overwrites without releasing, so whatever v owned must already be destroyed or moved elsewhere.
void SetUndefined(RValue* v)
{
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// Releases the value and leaves a valid undefined one, so the same scratch slot can take the next
// read.
void Discard(RValue* v)
{
    RValue_Destroy(v);
    SetUndefined(v);
}

InstanceHeader Capture(const CInstance* i)
{
    InstanceHeader h{};
    h.flags = i->m_instanceFlags & ~kLiveOnlyFlags;
    // Apply does not write this back. It serves InstanceFor, which needs the object when it has to
    // make the instance anew.
    h.objectIndex = i->m_objectIndex;
    h.spriteIndex = i->m_spriteIndex;
    // The runner keeps one head position: it stands for the last one too.
    h.sequencePos = i->m_sequenceHeadPosition;
    h.lastSequencePos = i->m_sequenceHeadPosition;
    h.sequenceDir = i->m_sequenceSpeedScale;
    h.imageIndex = i->m_imageIndex;
    h.imageSpeed = i->m_imageSpeed;
    h.imageXScale = i->m_imageXScale;
    h.imageYScale = i->m_imageYScale;
    h.imageAngle = i->m_imageAngle;
    h.imageAlpha = i->m_imageAlpha;
    h.imageBlend = i->m_imageBlend;
    h.maskIndex = i->m_maskIndex;
    h.depth = i->m_depth;
    h.x = i->m_x;
    h.y = i->m_y;
    h.xStart = i->m_xStart;
    h.yStart = i->m_yStart;
    h.xPrevious = i->m_xPrevious;
    h.yPrevious = i->m_yPrevious;
    h.direction = i->m_direction;
    h.speed = i->m_speed;
    h.friction = i->m_friction;
    h.gravityDirection = i->m_gravityDirection;
    h.gravity = i->m_gravity;
    h.hspeed = i->m_hspeed;
    h.vspeed = i->m_vspeed;
    h.bboxLeft = i->m_bboxLeft;
    h.bboxRight = i->m_bboxRight;
    h.bboxTop = i->m_bboxTop;
    h.bboxBottom = i->m_bboxBottom;
    // Also present among the saved flags; on load this field decides.
    h.persistent = (i->m_instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0;
    std::copy(std::begin(i->m_alarms), std::end(i->m_alarms), h.alarms);
    return h;
}

// Counterpart of Capture. It copies straight into the fields, and the caller has to put the layer
// element right afterwards, because the layer flag is kept from the live instance.
void Apply(const InstanceHeader& h, CInstance* i)
{
    // Bits in kListFlags come from the live instance, the others from the record. A live instance
    // excluded after the saved frame therefore loses INSTANCE_EXCLUDED here, since a record is
    // never made with that flag set, while a deactivated one stays deactivated whatever the record
    // says.
    uint32_t flags = (h.flags & ~kListFlags) | (i->m_instanceFlags & kListFlags);
    flags = h.persistent != 0 ? flags | INSTANCE_PERSISTENT : flags & ~INSTANCE_PERSISTENT;
    i->m_instanceFlags = flags;
    i->m_spriteIndex = h.spriteIndex;
    i->m_sequenceHeadPosition = h.sequencePos;
    i->m_sequenceSpeedScale = h.sequenceDir;
    i->m_imageIndex = h.imageIndex;
    i->m_imageSpeed = h.imageSpeed;
    i->m_imageXScale = h.imageXScale;
    i->m_imageYScale = h.imageYScale;
    i->m_imageAngle = h.imageAngle;
    i->m_imageAlpha = h.imageAlpha;
    i->m_imageBlend = h.imageBlend;
    i->m_maskIndex = h.maskIndex;
    i->m_depth = h.depth;
    i->m_x = h.x;
    i->m_y = h.y;
    i->m_xStart = h.xStart;
    i->m_yStart = h.yStart;
    i->m_xPrevious = h.xPrevious;
    i->m_yPrevious = h.yPrevious;
    i->m_direction = h.direction;
    i->m_speed = h.speed;
    i->m_friction = h.friction;
    i->m_gravityDirection = h.gravityDirection;
    i->m_gravity = h.gravity;
    i->m_hspeed = h.hspeed;
    i->m_vspeed = h.vspeed;
    i->m_bboxLeft = h.bboxLeft;
    i->m_bboxRight = h.bboxRight;
    i->m_bboxTop = h.bboxTop;
    i->m_bboxBottom = h.bboxBottom;
    std::copy(std::begin(h.alarms), std::end(h.alarms), i->m_alarms);
}

// Scratch that one encoding uses and the next one reuses, so that saving
// every frame allocates nothing once warm.
struct WriterScratch
{
    // Address of an array or object to the number it was given in this encoding.
    std::unordered_map<const void*, int32_t> references;
    std::vector<std::pair<int32_t, int32_t>> ordinals; // (instance id, ordinal), by id
    // A deque, because growing it at the end leaves the lists of the outer levels where they are
    // while they are still being walked.
    std::deque<std::vector<std::pair<int32_t, RValue*>>> members; // one list per nesting depth
};

// One scratch shared by every writer, so a second StateWriter must not be constructed while
// another is still encoding: its constructor would clear the numbering in use.
WriterScratch& Scratch()
{
    static WriterScratch s_scratch;
    return s_scratch;
}

class StateWriter
{
public:
    // The member lists are not cleared here; Members clears each one as it takes it. The bytes are
    // appended to out, whose earlier contents stay.
    explicit StateWriter(std::vector<uint8_t>& out) : m_out(out), m_s(Scratch())
    {
        m_s.references.clear();
        m_s.ordinals.clear();
    }

    // Must run before the first Instance call, and with the instances in the order they will be
    // written. For ids 100007 and 100002 the pairs are (100007, 0) and (100002, 1), sorted to
    // (100002, 1), (100007, 0); a reference to 100002 is then written as 1.
    void MapInstances(const std::vector<CInstance*>& instances)
    {
        m_mapping = true;
        for (size_t i = 0; i < instances.size(); ++i)
            m_s.ordinals.emplace_back(instances[i]->m_id, static_cast<int32_t>(i));
        // Reference searches this list by halving, which needs it ordered by id.
        std::sort(m_s.ordinals.begin(), m_s.ordinals.end());
    }

    void Instance(CInstance* instance)
    {
        // While set, a value that holds this same instance is written as id -1 and reads back as
        // whichever instance is then being loaded.
        m_self = instance;
        // Brings the box up to date first, as Capture copies its four edges just as they stand.
        if ((instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
            Compute_BoundingBox(instance, true);
        const InstanceHeader header = Capture(instance);
        Bytes(&header, sizeof header);
        const CPathAndTimeline* path = instance->m_pPathAndTimeline;
        // ReadFixed takes the fields from here on in this same order and with these widths: a
        // 4-byte flag, the optional path block, 2 bytes, 4 bytes.
        Put<int32_t>(path != nullptr ? 1 : 0);
        if (path != nullptr)
            Bytes(path, sizeof *path);
        Put<int16_t>(instance->m_mouseHover);
        Put<float>(instance->m_lastFrameCount);
        Members(instance, 0);
        m_self = nullptr;
    }

    void Value(const RValue* v, int32_t depth)
    {
        // The first error stops the encoding: later calls return without writing, so the loops
        // over elements and points need no checks of their own. The bytes written up to then are
        // incomplete and the callers report failure.
        if (!m_error.empty())
            return;
        if (Nesting_TooDeep(depth)) {
            Fail("Values nested more than %d deep cannot be saved.", kValueNestingLimit);
            return;
        }
        const uint32_t kind = RValue_GetKind(v);
        // Handled ahead of the switch because Reference picks the kind word itself: a reference
        // may go out as undefined.
        if (kind == VALUE_REF) {
            Reference(v);
            return;
        }
        switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // The whole kind word is written, not just the masked kind switched on, and the reader
            // restores it in full. A bool takes the same 8-byte double as a real.
            Put<uint32_t>(v->kind);
            Put<double>(v->real);
            return;
        case VALUE_STRING:
            Put<uint32_t>(v->kind);
            Text(v->pRefString != nullptr ? RValue_GetStringText(v) : nullptr);
            return;
        case VALUE_ARRAY:
            Put<uint32_t>(v->kind);
            Array(v->pArray, depth);
            return;
        case VALUE_PTR:
        case VALUE_INT64:
            Put<uint32_t>(v->kind);
            Put<uint64_t>(static_cast<uint64_t>(v->v64));
            return;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            Put<uint32_t>(v->kind);
            return;
        case VALUE_OBJECT:
            Put<uint32_t>(v->kind);
            Object(v->pObj, depth);
            return;
        case VALUE_INT32:
            Put<uint32_t>(v->kind);
            Put<int32_t>(v->v32);
            return;
        default:
            Fail("Can't serialize RValue with kind=%d (%s).", static_cast<int>(v->kind), RValue_KindName(v));
            return;
        }
    }

    const std::string& Error() const { return m_error; }

private:
    template <typename T>
    void Put(T v)
    {
        Bytes(&v, sizeof v);
    }

    // Copies the host's own byte layout. The position is kept as an offset because resize may move
    // the buffer.
    void Bytes(const void* data, size_t size)
    {
        const size_t at = m_out.size();
        m_out.resize(at + size);
        std::memcpy(m_out.data() + at, data, size);
    }

    // Text ends at its NUL and has no length in front; a null pointer becomes kAbsentText.
    void Text(const char* text)
    {
        const std::string_view t = text != nullptr ? std::string_view(text) : kAbsentText;
        Bytes(t.data(), t.size());
        Put<uint8_t>(0);
    }

    void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char message[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
        // Keeps the first message, which names the cause.
        if (m_error.empty())
            m_error = message;
    }

    // An instance reference by its place among the saved instances; one to
    // an instance the state does not hold reads back as undefined.
    void Reference(const RValue* v)
    {
        // Drops the tag bits above the id; the reader adds kReferenceTag again.
        const auto id = static_cast<int32_t>(v->v64);
        // A single encoded value has no instance list to index, so the id itself is written.
        if (!m_mapping) {
            Put<uint32_t>(v->kind);
            Put<int32_t>(id);
            return;
        }
        // Pairing the id with INT32_MIN lands on the first entry with that id, whatever its
        // ordinal.
        const auto found = std::lower_bound(m_s.ordinals.begin(), m_s.ordinals.end(), std::make_pair(id, INT32_MIN));
        if (found == m_s.ordinals.end() || found->first != id) {
            // Undefined has no payload, so nothing may follow this kind word.
            Put<uint32_t>(VALUE_UNDEFINED);
            return;
        }
        Put<uint32_t>(v->kind);
        Put<int32_t>(found->second);
    }

    // The reference header; true when the body follows.
    bool Header(const void* address)
    {
        if (m_self != nullptr && address == m_self) {
            Put<uint8_t>(REFERENCE_SELF);
            return false;
        }
        // Numbers run 0, 1, 2 in order of first appearance. The address is entered before the body
        // is written, so an array that contains itself ends the recursion: its inner occurrence
        // finds number 0 and is written as REFERENCE_EARLIER with 0.
        const auto [it, inserted] = m_s.references.try_emplace(address, m_nextReference);
        Put<uint8_t>(inserted ? REFERENCE_FIRST : REFERENCE_EARLIER);
        Put<int32_t>(it->second);
        m_nextReference += inserted ? 1 : 0;
        return inserted;
    }

    void Array(RefDynamicArrayOfRValue* array, int32_t depth)
    {
        if (array == nullptr) {
            // A null array takes no number. With its length of 0 it reads back as a new empty
            // array.
            Put<uint8_t>(REFERENCE_UNREGISTERED);
            Put<int32_t>(0);
            return;
        }
        if (!Header(array))
            return;
        Put<int32_t>(array->Length());
        for (int32_t i = 0; i < array->Length(); ++i)
            Value(array->ElementAt(i), depth + 1);
    }

    void Object(ZqObjectBase* object, int32_t depth)
    {
        Put<int32_t>(object == nullptr ? 1 : 0);
        if (object == nullptr)
            return;
        Put<int32_t>(object->m_objectKind);
        if (object->m_objectKind == OBJECT_KIND_INSTANCE) {
            // Instances are never written out inside another value, only named by id. Unlike
            // Reference, this stores the real id even while mapping; the object index is there for
            // the message when the id cannot be found on load.
            const auto* instance = static_cast<const CInstance*>(object);
            Put<int32_t>(instance == m_self ? -1 : instance->m_id);
            Put<int32_t>(instance->m_objectIndex);
            return;
        }
        if (!Header(object))
            return;
        if (object->m_objectKind == OBJECT_KIND_SCRIPTREF) {
            const auto* method = static_cast<const CScriptRef*>(object);
            Put<int32_t>(Method_GetIndex(method));
            const RValue& bound = method->m_boundSelf;
            // A bound self of another kind than a non-null object is left out, and the flag 0
            // tells the reader that no value follows.
            const bool present = RValue_GetKind(&bound) == VALUE_OBJECT && bound.pObj != nullptr;
            Put<int32_t>(present ? 1 : 0);
            if (present)
                Value(&bound, depth + 1);
        }
        CurveBody(object);
        // One struct takes two levels here: its members use list depth + 1 and their values sit at
        // depth + 2. The reader counts one level for it, so a nesting accepted here is not refused
        // for its depth on load.
        Members(object, depth + 1);
    }

    // Curves, channels and points carry their data ahead of their members;
    // a curve's channels and a channel's points are written whole inside it.
    void CurveBody(ZqObjectBase* object)
    {
        switch (object->m_objectKind) {
        case OBJECT_KIND_ANIMCURVE: {
            const auto* curve = static_cast<const CAnimCurve*>(object);
            Text(curve->name != nullptr ? curve->name : "");
            Put<int32_t>(curve->channelCount);
            Put<int32_t>(curve->fromGameData ? 1 : 0);
            // These channels are written bare, without object kind or reference number.
            for (int32_t c = 0; c < curve->channelCount; ++c)
                Channel(curve->channels[c]);
            break;
        }
        case OBJECT_KIND_ANIMCURVE_CHANNEL:
            Channel(static_cast<const CAnimCurveChannel*>(object));
            break;
        case OBJECT_KIND_ANIMCURVE_POINT:
            Point(static_cast<const CCurvePoint*>(object));
            break;
        default:
            break;
        }
    }

    void Channel(const CAnimCurveChannel* channel)
    {
        Text(channel->name != nullptr ? channel->name : "");
        Put<int32_t>(channel->type);
        Put<int32_t>(channel->iterations);
        Put<int32_t>(channel->pointCount);
        for (int32_t p = 0; p < channel->pointCount; ++p)
            Point(channel->points[p]);
    }

    void Point(const CCurvePoint* point)
    {
        // StateReader::Point assigns its six floats in this same order.
        for (const float f : {point->posx, point->value, point->inHandleX, point->inHandleY, point->outHandleX,
                              point->outHandleY})
            Put<float>(f);
    }

    // The set members by variable id ascending, behind their count.
    void Members(ZqObjectBase* object, int32_t depth)
    {
        // The list for this depth stays in use until the loop below ends; nested objects take
        // higher depths and so never clear it.
        if (static_cast<size_t>(depth) >= m_s.members.size())
            m_s.members.resize(static_cast<size_t>(depth) + 1);
        std::vector<std::pair<int32_t, RValue*>>& list = m_s.members[static_cast<size_t>(depth)];
        list.clear();
        if (object->m_pMembers != nullptr)
            object->m_pMembers->ForEach([&list](MemberMap::Element& e) {
                // A slot that exists but was never set is skipped, so it does not come back as a
                // variable.
                if (RValue_GetKind(e.value) != VALUE_UNSET)
                    list.emplace_back(e.key, e.value);
            });
        // Makes the bytes independent of the order in which the map hands out its members, so that
        // equal members are written in the same order.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Put<int32_t>(static_cast<int32_t>(list.size()));
        // Indexed: a deeper level may grow the deque, never this list.
        for (size_t i = 0; i < m_s.members[static_cast<size_t>(depth)].size() && m_error.empty(); ++i) {
            const auto [id, value] = m_s.members[static_cast<size_t>(depth)][i];
            // The name is stored, not the id; the reader looks the slot up by name.
            Text(Code_Variable_GetName(0, id));
            Value(value, depth + 1);
        }
    }

    std::vector<uint8_t>& m_out;
    WriterScratch& m_s;
    bool m_mapping = false;
    int32_t m_nextReference = 0;
    CInstance* m_self = nullptr;
    std::string m_error;
};

enum class ReadMode
{
    Check,    // bounds and structure only; creates nothing
    Live,     // onto live instances and new objects
    Detached, // into records; instance values read as their ids
};

// An instance value whose instance was not there yet when it was read.
struct PendingInstance
{
    // Still undefined until ResolvePending writes the instance into it.
    RValue* slot;
    // The object or array that owns the slot, needed for the collector's write barrier; null for a
    // top value.
    ZqObjectBase* container;
    int32_t id;
    int32_t objectIndex;
};

class StateReader
{
public:
    // Keeps the reader and the mapping by reference and pointer, so both must outlive this object.
    // A null or empty mapping means that stored reference numbers are taken as ids.
    StateReader(SaveReader& reader, ReadMode mode, const std::vector<int32_t>* mapping)
        : m_r(reader), m_mode(mode), m_mapping(mapping)
    {
    }

    ~StateReader()
    {
        // Releases the reader's own hold on each numbered value; what was read keeps its own.
        for (auto& [id, value] : m_references)
            RValue_Destroy(&value);
    }

    StateReader(const StateReader&) = delete;
    StateReader& operator=(const StateReader&) = delete;

    bool Ok() const { return m_r.Ok(); }
    void SetSelf(CInstance* self) { m_self = self; }

    // Reads one value into dst, whose earlier contents are not released.
    void Value(RValue* dst, ZqObjectBase* container, int32_t depth)
    {
        // Done before anything can fail, so that after a refused read the slot can still be
        // destroyed.
        SetUndefined(dst);
        if (Nesting_TooDeep(depth)) {
            m_r.Fail("values nested too deep");
            return;
        }
        const uint32_t kindWord = m_r.U32();
        if (!m_r.Ok())
            return;
        // Simple values are put together here and copied to dst at the end, so a read cut short
        // leaves dst undefined.
        RValue v;
        v.v64 = 0;
        v.flags = 0;
        v.kind = kindWord;
        switch (kindWord & RVALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL:
            v.real = m_r.F64();
            break;
        case VALUE_STRING:
            if (!String(&v))
                return;
            break;
        case VALUE_ARRAY:
            // Arrays and objects fill dst themselves, because dst must be complete and registered
            // before their contents are read.
            Array(dst, container, depth, kindWord);
            return;
        case VALUE_PTR:
        case VALUE_INT64:
            v.v64 = static_cast<int64_t>(m_r.U64());
            break;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            break;
        case VALUE_OBJECT:
            Object(dst, container, depth);
            return;
        case VALUE_INT32:
            v.v32 = m_r.I32();
            break;
        case VALUE_REF:
            // With a mapping of {100005, 100009}, a stored 1 becomes 100009, and the tag is then
            // set above it.
            v.v64 = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(InstanceId(m_r.I32()))) |
                                         kReferenceTag);
            break;
        default:
            m_r.Fail("Invalid RValue in deserialisation.");
            return;
        }
        // Checking leaves dst undefined, which is why a scratch value can be reused there without
        // limit.
        if (m_r.Ok() && m_mode != ReadMode::Check)
            *dst = v;
    }

    // Three uses: with an owner the values go into its member slots, with records they are
    // collected as (slot, value) pairs, and with neither they are read and dropped to keep the
    // position right.
    void Variables(ZqObjectBase* owner, std::vector<std::pair<int32_t, RValue>>* records)
    {
        const int32_t count = m_r.Count(kMinVariableBytes, kCountLimit, "variable");
        // Sized once, so the slot taken below does not move while it is being filled.
        if (records != nullptr)
            records->resize(static_cast<size_t>(count), {0, RValue{}});
        for (int32_t i = 0; i < count && m_r.Ok(); ++i) {
            const std::string_view name = m_r.Text();
            if (!m_r.Ok())
                return;
            // The missing owner covers a live load too: when no instance could be made, its
            // variables must still be consumed, or the next record would start at the wrong byte.
            if (m_mode == ReadMode::Check || owner == nullptr) {
                RValue* slot = &m_scratch;
                if (records != nullptr) {
                    auto& record = (*records)[static_cast<size_t>(i)];
                    record.first = m_mode == ReadMode::Check ? 0 : Code_Variable_FindAlloc_Slot_From_Name(nullptr, name.data());
                    slot = &record.second;
                }
                Value(slot, nullptr, 1);
                if (slot == &m_scratch)
                    Discard(&m_scratch);
                continue;
            }
            RValue* cell = owner->GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(owner, name.data()));
            // Value does not release what it overwrites, so the old value has to go first.
            RValue_Destroy(cell);
            Value(cell, owner, 1);
        }
    }

    // Links the instance values read before their instances existed.
    void ResolvePending()
    {
        // Must run once every instance of the state exists. A reference still not found leaves its
        // slot undefined and adds a note, without refusing the state.
        for (const PendingInstance& p : m_pending) {
            CInstance* instance = Instance_FindById(p.id);
            if (instance == nullptr) {
                const char* name = Object_Name(p.objectIndex);
                Note("Couldn't find instance %d of object %d (%s) referenced in rollback data.", p.id, p.objectIndex,
                     name != nullptr ? name : "<undefined>");
                continue;
            }
            Link(p.slot, p.container, instance);
        }
        m_pending.clear();
    }

    // The errors that do not refuse the state: the first is reported, the
    // rest printed.
    void ReportNotes()
    {
        // Starts at 1 because the first note goes through ReportError_Plain below.
        for (size_t i = 1; i < m_notes.size(); ++i)
            g_pMainConsole->Output("%s\n", m_notes[i].c_str());
        if (!m_notes.empty())
            ReportError_Plain(m_notes.front().c_str());
    }

private:
    bool Creating() const { return m_mode != ReadMode::Check; }

    void Note(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // The loads that check first read the same bytes again afterwards, so a note made here
        // would appear twice.
        if (m_mode == ReadMode::Check)
            return;
        char message[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
        m_notes.emplace_back(message);
    }

    static void Link(RValue* slot, ZqObjectBase* container, ZqObjectBase* object)
    {
        slot->pObj = object;
        slot->flags = 0;
        slot->kind = VALUE_OBJECT;
        // The collector has to be told of an object newly stored in a container; a null object or
        // a slot without container needs nothing.
        if (container != nullptr && object != nullptr)
            GC_WriteBarrier(container, object);
    }

    int32_t InstanceId(int32_t stored)
    {
        // Without a mapping the number is already the id, or is handed on as it stands.
        if (m_mapping == nullptr || m_mapping->empty())
            return stored;
        const auto length = static_cast<int32_t>(m_mapping->size());
        if (stored >= 0 && stored < length)
            return (*m_mapping)[static_cast<size_t>(stored)];
        Note("Instance mapping is enabled but we tried to deserialise an out of range index. %d is not in [0, %d].",
             stored, length);
        return stored;
    }

    bool String(RValue* v)
    {
        const std::string_view text = m_r.Text();
        if (!m_r.Ok())
            return false;
        const uint32_t kindWord = v->kind;
        // Absent text keeps the zero payload set by Value, which is a null string. Checking
        // creates no string.
        if (Creating() && text != kAbsentText)
            RValue_InitString(v, text.data());
        // Puts the saved kind word back, upper bits included, whatever the string setup left
        // there.
        v->kind = kindWord;
        return true;
    }

    // The reference header: the tag, and the id for tags 0 and 1.
    struct Header
    {
        uint8_t tag;
        int32_t id;
    };

    // Takes an id for tags 0 and 1 alone, as the writer stores it. The two checks on the id
    // guarantee that Register always adds a new entry and that Earlier always finds one.
    bool ReadHeader(Header& h)
    {
        h.tag = m_r.U8();
        h.id = -1;
        if (!m_r.Ok())
            return false;
        if (h.tag > REFERENCE_UNREGISTERED) {
            char reason[64];
            std::snprintf(reason, sizeof reason, "Invalid ReferenceKind %d (malformed input?).", h.tag);
            m_r.Fail(reason);
            return false;
        }
        if (h.tag == REFERENCE_FIRST || h.tag == REFERENCE_EARLIER)
            h.id = m_r.I32();
        if (h.tag == REFERENCE_FIRST && m_references.count(h.id) != 0)
            m_r.Fail("reference id used twice (malformed input?)");
        if (h.tag == REFERENCE_EARLIER && m_references.count(h.id) == 0) {
            char reason[64];
            std::snprintf(reason, sizeof reason, "RefID %d has no object (malformed input?).", h.id);
            m_r.Fail(reason);
        }
        return m_r.Ok();
    }

    // Keeps a copy for later references to the same id. While checking, an undefined value is
    // enough: only the presence of the id matters to ReadHeader.
    void Register(const Header& h, const RValue* value)
    {
        if (h.tag != REFERENCE_FIRST)
            return;
        RValue& kept = m_references[h.id];
        if (Creating())
            RValue_CopyConstruct(&kept, value);
        else
            SetUndefined(&kept);
    }

    void Earlier(const Header& h, RValue* dst)
    {
        if (Creating())
            RValue_CopyConstruct(dst, &m_references[h.id]);
    }

    void Array(RValue* dst, ZqObjectBase* container, int32_t depth, uint32_t kindWord)
    {
        // Tag 3 goes through the same path as tag 0, except that Register ignores it.
        Header h{};
        if (!ReadHeader(h))
            return;
        if (h.tag == REFERENCE_SELF) {
            m_r.Fail("an array cannot be the instance itself (malformed input?)");
            return;
        }
        if (h.tag == REFERENCE_EARLIER) {
            Earlier(h, dst);
            return;
        }
        const int32_t length = m_r.Count(kMinElementBytes, kCountLimit, "array length");
        if (!m_r.Ok())
            return;
        RefDynamicArrayOfRValue* array = nullptr;
        if (Creating()) {
            array = Array_New();
            // GrowTo takes the last index, so a length of 3 calls GrowTo(2); a length of 0 must
            // not call it with -1.
            if (length > 0)
                array->GrowTo(length - 1);
            dst->pArray = array;
            dst->flags = 0;
            dst->kind = kindWord;
            if (container != nullptr)
                GC_WriteBarrier(container, array);
        }
        // Before the elements, so that an element may refer back to this array.
        Register(h, dst);
        for (int32_t i = 0; i < length && m_r.Ok(); ++i) {
            // Checking has no array, so each element passes through the scratch value.
            RValue* element = array != nullptr ? array->ElementAt(i) : &m_scratch;
            Value(element, array, depth + 1);
            if (element == &m_scratch)
                Discard(&m_scratch);
        }
    }

    ZqObjectBase* Create(int32_t objectKind, RValue* dst)
    {
        switch (objectKind) {
        case OBJECT_KIND_STRUCT:
            return JS_NewPlainStruct(dst);
        // An array stored under the object kind, as opposed to VALUE_ARRAY, keeps that kind in
        // dst.
        case OBJECT_KIND_ARRAY: {
            RefDynamicArrayOfRValue* array = Array_New();
            dst->pObj = array;
            dst->kind = VALUE_OBJECT;
            return array;
        }
        case OBJECT_KIND_ANIMCURVE:
            // A curve read for a diff stays out of the game's curve table.
            return Hold(dst, m_mode == ReadMode::Live ? AnimCurveManager::CreateCurve() : new CAnimCurve());
        case OBJECT_KIND_ANIMCURVE_CHANNEL:
            return Hold(dst, new CAnimCurveChannel());
        case OBJECT_KIND_ANIMCURVE_POINT:
            return Hold(dst, new CCurvePoint());
        default:
            // The object stays null: its members are read and dropped, and the value remains
            // undefined.
            Note("No idea how to create OBJECT_KIND=%d.", objectKind);
            return nullptr;
        }
    }

    // Leaves out the write barrier, which Object performs once it has the new object.
    static ZqObjectBase* Hold(RValue* dst, ZqObjectBase* object)
    {
        dst->pObj = object;
        dst->kind = VALUE_OBJECT;
        return object;
    }

    // The data of a curve, channel or point (null while checking: read and
    // dropped), which comes before its members.
    void CurveBody(int32_t objectKind, ZqObjectBase* object)
    {
        switch (objectKind) {
        case OBJECT_KIND_ANIMCURVE:
            Curve(static_cast<CAnimCurve*>(object));
            break;
        case OBJECT_KIND_ANIMCURVE_CHANNEL:
            Channel(static_cast<CAnimCurveChannel*>(object));
            break;
        case OBJECT_KIND_ANIMCURVE_POINT:
            Point(static_cast<CCurvePoint*>(object));
            break;
        default:
            break;
        }
    }

    void Curve(CAnimCurve* curve)
    {
        const std::string_view name = m_r.Text();
        // Name, count, flag and channels come in the order in which CurveBody writes them.
        const int32_t count = m_r.Count(kMinChannelBytes, kCountLimit, "channel");
        const bool fromGameData = m_r.Flag();
        if (curve != nullptr) {
            SetName(curve->name, name);
            curve->fromGameData = fromGameData;
            // After a failed read the count is not used for an allocation.
            curve->AllocateChannels(m_r.Ok() ? count : 0);
            curve->MarkChanged();
        }
        int32_t read = 0;
        for (; read < count && m_r.Ok(); ++read) {
            CAnimCurveChannel* channel = curve != nullptr ? new CAnimCurveChannel() : nullptr;
            Channel(channel);
            if (curve != nullptr)
                curve->SetChannel(read, channel);
        }
        // A damaged state keeps only the slots that were filled.
        if (curve != nullptr)
            curve->channelCount = std::min(curve->channelCount, read);
    }

    void Channel(CAnimCurveChannel* channel)
    {
        const std::string_view name = m_r.Text();
        const int32_t type = m_r.I32();
        const int32_t iterations = m_r.I32();
        const int32_t count = m_r.Count(kPointBytes, kCountLimit, "point");
        // A null channel means checking: the same bytes are consumed and nothing is built.
        if (channel != nullptr) {
            SetName(channel->name, name);
            channel->type = type;
            channel->iterations = iterations;
            channel->AllocatePoints(m_r.Ok() ? count : 0);
            channel->MarkChanged();
        }
        int32_t read = 0;
        for (; read < count && m_r.Ok(); ++read) {
            CCurvePoint* point = channel != nullptr ? new CCurvePoint() : nullptr;
            Point(point);
            if (channel != nullptr)
                channel->SetPoint(read, point);
        }
        if (channel != nullptr)
            channel->pointCount = std::min(channel->pointCount, read);
    }

    void Point(CCurvePoint* point)
    {
        float f[6];
        // Read before the null test, so that checking moves on by the same 24 bytes.
        for (float& v : f)
            v = m_r.F32();
        if (point == nullptr)
            return;
        point->posx = f[0];
        point->value = f[1];
        point->inHandleX = f[2];
        point->inHandleY = f[3];
        point->outHandleX = f[4];
        point->outHandleY = f[5];
        point->MarkChanged();
    }

    static void SetName(char*& field, std::string_view name)
    {
        // The field owns its text, so the old one is freed and the new one duplicated. An empty
        // name is stored as null, which the writer puts out as empty text again.
        MemoryManager::Free(field);
        field = name.empty() ? nullptr : MemoryManager_StrDup(std::string(name).c_str());
    }

    // A method: its function, unbound, with the bound self that was saved.
    ZqObjectBase* Method(RValue* dst, int32_t depth)
    {
        const int32_t index = m_r.I32();
        ZqObjectBase* method = nullptr;
        if (Creating()) {
            // The method looked up by number serves as a pattern: an unbound copy of it is kept
            // and this value is released. If the lookup gives no script method, the result stays
            // null.
            RValue made;
            SetUndefined(&made);
            Method_FromFunctionNumber(&made, index);
            if (RValue_GetKind(&made) == VALUE_OBJECT && made.pObj != nullptr &&
                made.pObj->m_objectKind == OBJECT_KIND_SCRIPTREF)
                method = static_cast<CScriptRef*>(made.pObj)->CopyBoundTo(nullptr);
            RValue_Destroy(&made);
            if (method != nullptr)
                Link(dst, nullptr, method);
        }
        const bool bound = m_r.I32() != 0;
        if (bound) {
            // When no method could be made, the bound value is still read, so that the position
            // stays right.
            RValue* slot = method != nullptr ? &static_cast<CScriptRef*>(method)->m_boundSelf : &m_scratch;
            Value(slot, method, depth + 1);
            if (slot == &m_scratch)
                Discard(&m_scratch);
        }
        return method;
    }

    void Object(RValue* dst, ZqObjectBase* container, int32_t depth)
    {
        const int32_t isNull = m_r.I32();
        if (!m_r.Ok())
            return;
        if (isNull == 1) {
            if (Creating())
                Link(dst, nullptr, nullptr);
            return;
        }
        const int32_t objectKind = m_r.I32();
        // Instances have no reference header, so they must branch off before ReadHeader.
        if (objectKind == OBJECT_KIND_INSTANCE) {
            InstanceValue(dst, container);
            return;
        }
        Header h{};
        if (!ReadHeader(h))
            return;
        if (h.tag == REFERENCE_EARLIER) {
            Earlier(h, dst);
            return;
        }
        if (h.tag == REFERENCE_SELF) {
            SelfValue(dst, container, -1, -1);
            return;
        }
        ZqObjectBase* object = nullptr;
        if (objectKind == OBJECT_KIND_SCRIPTREF) {
            // Registered first: its bound self may refer back to it.
            RValue placeholder;
            SetUndefined(&placeholder);
            // The id has to be known while the bound self is being read, or ReadHeader would
            // refuse a reference back to it.
            Register(h, &placeholder);
            object = Method(dst, depth);
            // Replaces the placeholder before the members are read, so a member that refers to the
            // method gets the method. The placeholder is undefined and needs no release.
            if (h.tag == REFERENCE_FIRST && Creating())
                RValue_CopyConstruct(&m_references[h.id], dst);
        } else {
            object = Creating() ? Create(objectKind, dst) : nullptr;
            // Registered ahead of the curve data and members, so that a member can refer back to
            // its own struct.
            Register(h, dst);
        }
        // Create and Method store the new object in dst without knowing its container, so the
        // barrier follows here.
        if (object != nullptr && container != nullptr)
            GC_WriteBarrier(container, object);
        CurveBody(objectKind, object);
        Members(object, depth);
    }

    void Members(ZqObjectBase* object, int32_t depth)
    {
        const int32_t count = m_r.Count(kMinVariableBytes, kCountLimit, "member");
        for (int32_t i = 0; i < count && m_r.Ok(); ++i) {
            const std::string_view name = m_r.Text();
            if (!m_r.Ok())
                return;
            // While checking, or for a kind that could not be created, each member is consumed and
            // dropped.
            if (object == nullptr) {
                Value(&m_scratch, nullptr, depth + 1);
                Discard(&m_scratch);
                continue;
            }
            RValue* cell = object->GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(object, name.data()));
            RValue_Destroy(cell);
            Value(cell, object, depth + 1);
        }
    }

    void InstanceValue(RValue* dst, ZqObjectBase* container)
    {
        const int32_t id = m_r.I32();
        const int32_t objectIndex = m_r.I32();
        // Both numbers are consumed before this return, so checking stays in step with the other
        // modes.
        if (!m_r.Ok() || m_mode == ReadMode::Check)
            return;
        SelfValue(dst, container, id, objectIndex);
    }

    // An instance value: id -1 is the instance being read.
    void SelfValue(RValue* dst, ZqObjectBase* container, int32_t id, int32_t objectIndex)
    {
        if (m_mode == ReadMode::Check)
            return;
        // Records hold no link to an instance: the id becomes a plain int32, with -1 for the
        // instance the record itself describes.
        if (m_mode == ReadMode::Detached) {
            dst->v32 = id;
            dst->kind = VALUE_INT32;
            return;
        }
        CInstance* instance = id == -1 ? m_self : Instance_FindById(id);
        if (instance != nullptr) {
            Link(dst, container, instance);
            return;
        }
        // The instance may belong to a later record, so the link is left to ResolvePending.
        m_pending.push_back({dst, container, id == -1 && m_self != nullptr ? m_self->m_id : id, objectIndex});
    }

    SaveReader& m_r;
    ReadMode m_mode;
    const std::vector<int32_t>* m_mapping;
    CInstance* m_self = nullptr;
    std::unordered_map<int32_t, RValue> m_references;
    std::vector<PendingInstance> m_pending;
    std::vector<std::string> m_notes;
    RValue m_scratch{};
};

// The fixed part of a record, then the path, hover and frame fields.
bool ReadFixed(SaveReader& r, DecodedInstance& d)
{
    // Read word by word and then copied, which requires the size of InstanceHeader to be a
    // multiple of 4; a remainder would be left unread and shift all that follows. The same holds
    // for the path block below.
    uint32_t words[sizeof(InstanceHeader) / 4];
    for (uint32_t& w : words)
        w = r.U32();
    std::memcpy(&d.header, words, sizeof d.header);
    // When there is no path, d.path is left alone. The load loop reuses one record, so d.path may
    // still hold the previous instance's data and hasPath must be tested first.
    d.hasPath = r.I32() != 0;
    if (d.hasPath) {
        uint32_t path[sizeof(CPathAndTimeline) / 4];
        for (uint32_t& w : path)
            w = r.U32();
        std::memcpy(&d.path, path, sizeof d.path);
    }
    d.mouseOver = r.I16();
    d.lastImageNumber = r.F32();
    return r.Ok();
}

void ApplyFixed(const DecodedInstance& d, CInstance* instance)
{
    Apply(d.header, instance);
    // A record without a path resets an existing block to its defaults, so that path or timeline
    // state from the frames rolled back does not survive.
    if (d.hasPath) {
        *instance->PathAndTimeline() = d.path;
    } else if (instance->m_pPathAndTimeline != nullptr) {
        *instance->m_pPathAndTimeline = CPathAndTimeline{};
    }
    instance->m_mouseHover = d.mouseOver;
    instance->m_lastFrameCount = d.lastImageNumber;
}

// A live instance keeps its layer id through a restore; when its element was
// moved to another layer in the frames rolled back, it goes back.
void ReturnToRecordedLayer(CInstance* instance)
{
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr || (instance->m_instanceFlags & INSTANCE_ON_LAYER) == 0 || instance->m_layerId == -1)
        return;
    CLayerInstanceElement** registered = room->m_instanceElementMap.FindValue(instance->m_id);
    CLayer* recorded = Layer_FindById(room, instance->m_layerId);
    // Nothing to do when the element or the recorded layer is unknown, the element has no layer,
    // or it is already on the right one.
    if (registered == nullptr || recorded == nullptr || (*registered)->layer == nullptr ||
        (*registered)->layer == recorded)
        return;
    // Taken off the old layer first, while the element map still leads to it.
    Layer_RemoveInstanceElement(room, (*registered)->layer, instance);
    Layer_AddInstanceToLayer(room, recorded, instance);
}

// The live instance of a saved id, or a new one of its object in the
// current room.
CInstance* InstanceFor(int32_t id, int32_t objectIndex)
{
    // A live instance is reused, so pointers to it stay valid through a load.
    if (CInstance* live = Instance_FindById(id))
        return live;
    // Returns null, and the caller then reads past this instance's variables without storing them.
    if (Run_CurrentRoom == nullptr || Object_Find(objectIndex) == nullptr)
        return nullptr;
    // Created with the saved id, so that references stored by id find it. The position is a filler
    // until ApplyFixed sets the recorded one.
    auto* instance = new CInstance(0.0f, 0.0f, id, Object_InternalIndex(), false);
    Instance_SetObjectIndex(instance, objectIndex, true);
    Run_CurrentRoom->AddExistingInstance(instance);
    return instance;
}

int32_t ReadCount(SaveReader& r)
{
    return r.Count(kInstanceRecordMinBytes, kCountLimit, "instance");
}

// Reads every record without changing anything: a damaged state is found
// before the live instances are touched.
bool CheckRecords(SaveReader r, const std::vector<int32_t>& ids, size_t trailingBytes, std::string& error)
{
    // r is a copy of the caller's reader, so the caller still stands at the start of the records
    // for the real load.
    StateReader check(r, ReadMode::Check, &ids);
    const int32_t count = ReadCount(r);
    // The load indexes ids with the record number, so the two counts must agree.
    if (r.Ok() && static_cast<size_t>(count) != ids.size())
        r.Fail("the instance count differs from the saved instance list");
    DecodedInstance record;
    for (int32_t i = 0; i < count && r.Ok(); ++i) {
        ReadFixed(r, record);
        check.Variables(nullptr, nullptr);
    }
    // The caller expects trailingBytes more after the records. With 64 expected and 60 left, the
    // state is refused while nothing has been changed yet.
    if (r.Ok() && r.Remaining() < trailingBytes)
        r.Fail("the data ends early");
    error = r.Error();
    return r.Ok();
}

// An instance whose destruction is deferred from a frame at or before the
// one being restored was gone in that frame too: it stays as it is.
bool DestroyedBeforeRestoredFrame(const CInstance* instance)
{
    // When frame 10 is restored, a destruction deferred from frame 9 or 10 passes this test. One
    // from frame 11 does not, so that instance is destroyed unless the saved list holds it.
    return (instance->m_instanceFlags & INSTANCE_EXCLUDED) != 0 &&
           instance->m_deferredDestroyFrame <= Run_GetRollbackFrame();
}

void DestroyUnsaved(const std::vector<int32_t>& ids)
{
    // Kept between loads: a load every frame allocates nothing once warm.
    static std::vector<int32_t> s_saved;
    static std::vector<int32_t> s_doomed;
    s_saved.assign(ids.begin(), ids.end());
    // The saved list is in the order of the instances, while the search below needs it ascending.
    std::sort(s_saved.begin(), s_saved.end());
    s_doomed.clear();
    const RunRoomAccess& room = Run_Room();
    if (!room.hasRoom())
        return;
    // Ids are collected first and destroyed afterwards, so the walk does not run over a list that
    // is changing under it.
    for (CInstance* i = room.activeHead(); i != nullptr; i = room.activeNext(i))
        if ((i->m_instanceFlags & INSTANCE_MANAGED) != 0 && (i->m_instanceFlags & INSTANCE_DELETED) == 0 &&
            !DestroyedBeforeRestoredFrame(i) && !std::binary_search(s_saved.begin(), s_saved.end(), i->m_id))
            s_doomed.push_back(i->m_id);
    for (int32_t id : s_doomed)
        Instance_DestroyById(nullptr, nullptr, id, false, true);
}

// Declared ahead because it and WarnOutside call each other.
void WarnOutsideMembers(ZqObjectBase* object, const std::unordered_set<int32_t>& managed,
                        std::unordered_set<const void*>& visited, int32_t depth);

// Warns about each reference to an instance outside the managed set, under
// the name of the variable that holds it (an array's elements under the
// array's name).
void WarnOutside(const RValue* v, const char* name, const std::unordered_set<int32_t>& managed,
                 std::unordered_set<const void*>& visited, int32_t depth)
{
    if (Nesting_TooDeep(depth))
        return;
    switch (RValue_GetKind(v)) {
    case VALUE_REF:
        if (managed.count(static_cast<int32_t>(v->v64)) == 0)
            g_pMainConsole->Output(
                "Warning! Object referenced in variable '%s' does not exist in the current room. Likely caused "
                "by creating the object in a different room. This reference will be replaced with 'undefined' "
                "in Rollback state.\n",
                name);
        return;
    case VALUE_ARRAY:
        // An array seen before is skipped, which ends cycles and warns about a shared array just
        // once, under the first variable that led to it.
        if (v->pArray == nullptr || !visited.insert(v->pArray).second)
            return;
        for (int32_t i = 0; i < v->pArray->Length(); ++i)
            WarnOutside(v->pArray->ElementAt(i), name, managed, visited, depth + 1);
        return;
    case VALUE_OBJECT:
        // Other instances are not followed; Rollback_CheckManagedReferences starts from the
        // instances itself.
        if (v->pObj == nullptr || v->pObj->m_objectKind == OBJECT_KIND_INSTANCE || !visited.insert(v->pObj).second)
            return;
        WarnOutsideMembers(v->pObj, managed, visited, depth + 1);
        return;
    default: return;
    }
}

void WarnOutsideMembers(ZqObjectBase* object, const std::unordered_set<int32_t>& managed,
                        std::unordered_set<const void*>& visited, int32_t depth)
{
    if (object->m_pMembers != nullptr)
        object->m_pMembers->ForEach([&](MemberMap::Element& e) {
            WarnOutside(e.value, Code_Variable_GetName(0, e.key), managed, visited, depth);
        });
}
} // namespace

DecodedInstance::~DecodedInstance()
{
    // The record owns its decoded values and releases them here.
    for (auto& [id, value] : variables)
        RValue_Destroy(&value);
}

DecodedInstance::DecodedInstance(DecodedInstance&& other) noexcept
    : header(other.header)
    , hasPath(other.hasPath)
    , path(other.path)
    , mouseOver(other.mouseOver)
    , lastImageNumber(other.lastImageNumber)
    , variables(std::move(other.variables))
{
    // The values now belong to the new record; the old one must hold none, or its destructor would
    // release them a second time. Records are moved like this whenever the vector in
    // Rollback_ReadInstanceList grows.
    other.variables.clear();
}

void Rollback_ManagedInstances(std::vector<CInstance*>& out)
{
    // Instances come out in the order of the active list, and that order becomes the record order
    // and the numbering of references in a save.
    out.clear();
    const RunRoomAccess& room = Run_Room();
    if (!room.hasRoom())
        return;
    for (CInstance* i = room.activeHead(); i != nullptr; i = room.activeNext(i))
        if ((i->m_instanceFlags & INSTANCE_MANAGED) != 0 && (i->m_instanceFlags & kNotSaved) == 0)
            out.push_back(i);
}

bool Rollback_SaveInstances(std::vector<uint8_t>& state, std::vector<int32_t>& ids)
{
    // Kept between calls, so that a save in each frame can reuse its storage.
    static std::vector<CInstance*> s_instances;
    Rollback_ManagedInstances(s_instances);
    // ids is started afresh while state is appended to. Entry i of ids belongs to record i, and a
    // reference written as i means that same instance.
    ids.clear();
    for (CInstance* instance : s_instances)
        ids.push_back(instance->m_id);
    StateWriter writer(state);
    writer.MapInstances(s_instances);
    const auto count = static_cast<int32_t>(s_instances.size());
    const size_t at = state.size();
    state.resize(at + sizeof count);
    std::memcpy(state.data() + at, &count, sizeof count);
    for (CInstance* instance : s_instances) {
        writer.Instance(instance);
        // The partial record stays in state, so a caller that gets false must not use those bytes.
        if (!writer.Error().empty())
            break;
    }
    if (!writer.Error().empty()) {
        ReportError_Plain(writer.Error().c_str());
        return false;
    }
    return true;
}

bool Rollback_LoadInstances(SaveReader& reader, const std::vector<int32_t>& ids, size_t trailingBytes)
{
    std::string error;
    // Comes before any change: a refused state leaves the live instances as they were.
    if (!CheckRecords(reader, ids, trailingBytes, error)) {
        ReportError("Rollback state refused: %s", error.c_str());
        return false;
    }
    // Unsaved instances go before any record is applied.
    DestroyUnsaved(ids);
    StateReader live(reader, ReadMode::Live, &ids);
    const int32_t count = ReadCount(reader);
    DecodedInstance record;
    // No check of the reader is needed in this loop, as the same bytes have just been read through
    // without an error.
    for (int32_t i = 0; i < count; ++i) {
        ReadFixed(reader, record);
        CInstance* instance = InstanceFor(ids[static_cast<size_t>(i)], record.header.objectIndex);
        if (instance != nullptr) {
            ApplyFixed(record, instance);
            ReturnToRecordedLayer(instance);
        }
        // Set even when null, so that a self reference in this record cannot link to the instance
        // before it.
        live.SetSelf(instance);
        live.Variables(instance, nullptr);
    }
    live.SetSelf(nullptr);
    // Waits for the loop to end, since record 0 may refer to an instance that is first created by
    // record 5.
    live.ResolvePending();
    live.ReportNotes();
    return true;
}

bool Rollback_ReadInstanceList(SaveReader& reader, std::vector<DecodedInstance>& out)
{
    out.clear();
    // Without a mapping, instance references keep the number stored in the state, which is the
    // place in the saved list and not an id.
    StateReader detached(reader, ReadMode::Detached, nullptr);
    const int32_t count = ReadCount(reader);
    for (int32_t i = 0; i < count && reader.Ok(); ++i) {
        DecodedInstance& record = out.emplace_back();
        ReadFixed(reader, record);
        detached.Variables(nullptr, &record.variables);
    }
    // All or nothing: a damaged state yields an empty list.
    if (!reader.Ok())
        out.clear();
    return reader.Ok();
}

bool Rollback_EncodeValue(const RValue* value, std::vector<uint8_t>& out)
{
    out.clear();
    // MapInstances is not called, so instance references keep their ids. On failure out may hold a
    // partial encoding.
    StateWriter writer(out);
    writer.Value(value, 0);
    if (!writer.Error().empty()) {
        ReportError_Plain(writer.Error().c_str());
        return false;
    }
    return true;
}

bool Rollback_DecodeValue(const uint8_t* bytes, size_t size, RValue* out)
{
    // Set first, so that a refused value leaves out undefined.
    SetUndefined(out);
    {
        SaveReader r(bytes, size);
        StateReader check(r, ReadMode::Check, nullptr);
        RValue scratch;
        // A trial pass over the bytes, which creates nothing; damaged input is refused before an
        // object is made.
        check.Value(&scratch, nullptr, 0);
        if (!r.Ok()) {
            ReportError("Rollback value refused: %s", r.Error().c_str());
            return false;
        }
    }
    // A new reader, because the trial pass has used up the first one.
    SaveReader r(bytes, size);
    StateReader live(r, ReadMode::Live, nullptr);
    live.Value(out, nullptr, 0);
    live.ResolvePending();
    live.ReportNotes();
    return true;
}

void Rollback_CheckManagedReferences()
{
    // Collects the ids that a save would hold at this moment; any other reference would be saved
    // as undefined.
    std::vector<CInstance*> live;
    Rollback_ManagedInstances(live);
    std::unordered_set<int32_t> managed;
    for (CInstance* instance : live)
        managed.insert(instance->m_id);
    // Shared by all the instances, so a struct that two of them hold is walked once.
    std::unordered_set<const void*> visited;
    for (CInstance* instance : live) {
        // Only persistent instances are walked, as they can carry references over from another
        // room.
        if ((instance->m_instanceFlags & INSTANCE_PERSISTENT) == 0 || instance->m_pMembers == nullptr)
            continue;
        visited.insert(instance);
        WarnOutsideMembers(instance, managed, visited, 0);
    }
}

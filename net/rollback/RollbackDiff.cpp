/*
 * Turns a saved game state, a flat run of bytes, back into values and prints it as a summary, a
 * hex dump or a comparison of two states. Decode takes the bytes apart in their stored order into
 * a DecodedState, and the three functions at the end print from that. For a comparison, a Differ
 * walks the two instance lists in step, from fixed header words down through variables, arrays,
 * objects and animation curves, building a path such as varMap.name[2] for the printed line. It
 * remembers the arrays and objects it has met, so that shared or cyclic data ends the walk.
 */
#include "net/rollback/RollbackDiff.h"

#include "animation/curves/CAnimCurve.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/support/Random.h"
#include "library/builtins/Builtins_Method.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackState.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Print(const char* format, ...)
{
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished text goes out through "%s", because names and script strings in it may contain
    // percent signs that must not be read as a format again.
    g_pMainConsole->Output("%s", line);
}

// How a raw 32-bit word is read before it is compared and printed. The same bits give different
// output: 0xFFFFFFFF prints as 4294967295 when Unsigned and as -1 when Signed. Float words are
// compared as numbers, so 0.0 and -0.0 count as equal.
enum class FieldType
{
    Unsigned,
    Float,
    Signed,
};

struct Field
{
    const char* name;
    FieldType type;
};

constexpr FieldType U = FieldType::Unsigned;
constexpr FieldType F = FieldType::Float;
constexpr FieldType S = FieldType::Signed;

// The words of InstanceHeader, in order.
constexpr Field kHeaderFields[] = {
    {"m_Instflags", U}, {"i_objectindex", S}, {"i_spriteindex", S}, {"i_sequencePos", F},
    {"i_lastSequencePos", F}, {"i_sequenceDir", F}, {"i_imageindex", F}, {"i_imagespeed", F},
    {"i_imagescalex", F}, {"i_imagescaley", F}, {"i_imageangle", F}, {"i_imagealpha", F},
    {"i_imageblend", U}, {"i_maskindex", S}, {"i_depth", F}, {"i_x", F}, {"i_y", F}, {"i_xstart", F},
    {"i_ystart", F}, {"i_xprevious", F}, {"i_yprevious", F}, {"i_direction", F}, {"i_speed", F},
    {"i_friction", F}, {"i_gravitydir", F}, {"i_gravity", F}, {"i_hspeed", F}, {"i_vspeed", F},
    {"i_bbox.left", F}, {"i_bbox.right", F}, {"i_bbox.top", F}, {"i_bbox.bottom", F}, {"persistent", S},
    {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S},
    {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S}, {"timer[]", S},
};
// Words pairs entry k with bytes 4k to 4k+3 of the struct, so the table must cover it exactly: 45
// entries stand for 180 bytes. The check catches an added or removed field but not two swapped
// ones, so the order has to be kept by hand.
static_assert(sizeof kHeaderFields / sizeof kHeaderFields[0] == sizeof(InstanceHeader) / 4);

// The words of CPathAndTimeline, in order.
constexpr Field kPathFields[] = {
    {"pPath->i_pathindex", S}, {"pPath->i_pathposition", F}, {"pPath->i_pathpositionprevious", F},
    {"pPath->i_pathspeed", F}, {"pPath->i_pathscale", F}, {"pPath->i_pathorientation", F},
    {"pPath->i_pathend", S}, {"pPath->i_pathxstart", F}, {"pPath->i_pathystart", F},
    {"pPath->i_timelineindex", S}, {"pPath->i_timelineprevposition", F}, {"pPath->i_timelineposition", F},
    {"pPath->i_timelinespeed", F},
};
static_assert(sizeof kPathFields / sizeof kPathFields[0] == sizeof(CPathAndTimeline) / 4);

// A state taken apart.
struct DecodedState
{
    uint64_t frame = 0;
    int32_t room = 0;
    bool instancesOk = false;
    std::vector<DecodedInstance> instances;
    std::vector<uint8_t> input;
    RandomState random{};
};

// Reads the parts in the order they lie in the buffer. Each read starts where the last one
// stopped, so a change to the saved layout must be mirrored here.
DecodedState Decode(const uint8_t* bytes, int32_t size)
{
    DecodedState d;
    SaveReader r(bytes, static_cast<size_t>(std::max(size, 0)));
    r.SetPart("rollback state");
    d.frame = r.U64();
    d.room = r.I32();
    d.instancesOk = Rollback_ReadInstanceList(r, d.instances);
    // The length of the input is not read from the state but taken from the live input buffer. The
    // state must therefore come from a session with the same number of players and the same input
    // definition; otherwise the random state behind it is read from the wrong offset.
    d.input.resize(RollbackInput_AllPrevious().size());
    r.Block(d.input.data(), d.input.size());
    r.Block(&d.random, sizeof d.random);
    return d;
}

const char* ObjectName(const DecodedInstance& instance)
{
    const char* name = Object_Name(instance.header.objectIndex);
    return name != nullptr ? name : "<undefined>";
}

// Holds the state of one comparison: the instance being compared, whose index and name go into the
// printed lines, and the sets of arrays and objects already met. Use a fresh object for each pair
// of states, since addresses left over from an earlier pair would pass for ones already seen.
class Differ
{
public:
    // Pairs instances by position, not by id, and indexes rollback with the size of base, so the
    // caller must pass lists of equal length.
    void Instances(const std::vector<DecodedInstance>& base, const std::vector<DecodedInstance>& rollback)
    {
        for (size_t i = 0; i < base.size(); ++i)
            Instance(static_cast<int32_t>(i), base[i], rollback[i]);
    }

private:
    void Words(const void* a, const void* b, const Field* fields, size_t count)
    {
        for (size_t k = 0; k < count; ++k) {
            uint32_t x = 0;
            uint32_t y = 0;
            std::memcpy(&x, static_cast<const uint8_t*>(a) + 4 * k, 4);
            std::memcpy(&y, static_cast<const uint8_t*>(b) + 4 * k, 4);
            Word(fields[k], x, y);
        }
    }

    void Word(const Field& field, uint32_t x, uint32_t y)
    {
        switch (field.type) {
        case FieldType::Unsigned:
            if (x != y)
                Line(field.name, "%u %u\n", x, y);
            return;
        case FieldType::Signed:
            if (x != y)
                Line(field.name, "%d %d\n", static_cast<int32_t>(x), static_cast<int32_t>(y));
            return;
        case FieldType::Float: {
            float fx = 0;
            float fy = 0;
            std::memcpy(&fx, &x, 4);
            std::memcpy(&fy, &y, 4);
            Float(field.name, fx, fy);
            return;
        }
        }
    }

    // A NaN on either side prints a line, even when both sides hold one.
    void Float(const char* what, float x, float y)
    {
        if (x != y || std::isnan(x) || std::isnan(y))
            Line(what, "%f %f\n", static_cast<double>(x), static_cast<double>(y));
    }

    void Int(const char* what, int32_t x, int32_t y)
    {
        if (x != y)
            Line(what, "%d %d\n", x, y);
    }

    // The attribute counts the hidden this as argument 1, which makes format the third and the
    // first value the fourth. The format must end in a newline, because Print adds none.
    void Line(const char* what, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        char values[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(values, sizeof values, format, args);
        va_end(args);
        Print("Instance %d (%s) diff in %s: %s", m_index, m_name, what, values);
    }

    void Instance(int32_t index, const DecodedInstance& a, const DecodedInstance& b)
    {
        // Set before any comparison, since the lines printed further down take the index and name
        // from these members. The name is that of the base instance, also where the two object
        // indices differ.
        m_index = index;
        m_name = ObjectName(a);
        Words(&a.header, &b.header, kHeaderFields, std::size(kHeaderFields));
        if (a.hasPath && b.hasPath)
            Words(&a.path, &b.path, kPathFields, std::size(kPathFields));
        else if (a.hasPath != b.hasPath)
            Print("Diff in paths %d: orig path exists: %d rollback path exists: %d\n", index, a.hasPath, b.hasPath);
        Word({"m_nMouseOver", S}, static_cast<uint32_t>(int32_t{a.mouseOver}), static_cast<uint32_t>(int32_t{b.mouseOver}));
        uint32_t x = 0;
        uint32_t y = 0;
        // Word wants raw bits, so the value is copied as bits. A plain conversion would turn 1.0
        // into the integer 1, which would then be read back as a tiny float.
        std::memcpy(&x, &a.lastImageNumber, 4);
        std::memcpy(&y, &b.lastImageNumber, 4);
        Word({"i_lastImageNumber", F}, x, y);
        Entries(Sorted(a.variables), Sorted(b.variables), "varMap");
    }

    using Entry = std::pair<int32_t, const RValue*>;

    // Keeps the order in which the list was decoded and borrows its values, so the list must
    // outlive the entries. Entries pairs by position and relies on both lists having their ids in
    // the same order.
    static std::vector<Entry> Sorted(const std::vector<std::pair<int32_t, RValue>>& variables)
    {
        std::vector<Entry> out;
        for (const auto& [id, value] : variables)
            out.emplace_back(id, &value);
        return out;
    }

    static std::vector<Entry> Sorted(ZqObjectBase* object)
    {
        std::vector<Entry> out;
        object->m_pMembers->ForEach([&out](MemberMap::Element& e) {
            // Unset slots are left out, so a member that is unset on one side and absent on the
            // other makes no difference.
            if (RValue_GetKind(e.value) != VALUE_UNSET)
                out.emplace_back(e.key, e.value);
        });
        // Two maps with the same keys need not be walked in the same order; sorting by id lines
        // equal members up for Entries.
        std::sort(out.begin(), out.end(), [](const Entry& p, const Entry& q) { return p.first < q.first; });
        return out;
    }

    // Pairs by position, so one missing id moves the later ones out of step. With ids 1, 2, 3
    // against 1, 3, the first pair is compared, the second prints 2 and 3 as differing ids, and
    // the sizes 3 and 2 are printed at the end.
    void Entries(const std::vector<Entry>& a, const std::vector<Entry>& b, const std::string& context)
    {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i) {
            if (a[i].first != b[i].first) {
                Print("Instance %d (%s) diff in variable ids %s: %d %d\n", m_index, m_name, context.c_str(),
                      a[i].first, b[i].first);
                continue;
            }
            Value(a[i].second, b[i].second, context + "." + Code_Variable_GetName(0, a[i].first));
        }
        if (a.size() != b.size())
            Print("Diff in number of hashmap elements [%d]: orig iter state: %u rollback iter state: %u\n", m_index,
                  static_cast<unsigned>(a.size()), static_cast<unsigned>(b.size()));
    }

    // The address that identifies a shared array or object. Other kinds, and null arrays or
    // objects, give null and are not tracked as seen.
    static const void* Payload(const RValue* v)
    {
        const uint32_t kind = RValue_GetKind(v);
        return kind == VALUE_ARRAY || kind == VALUE_OBJECT ? v->ptr : nullptr;
    }

    void Value(const RValue* a, const RValue* b, const std::string& c)
    {
        const uint32_t kind = RValue_GetKind(a);
        if (kind != RValue_GetKind(b))
            Print("Instance %d (%s) diff in kind of rvalues of %s: %d %d\n", m_index, m_name, c.c_str(),
                  static_cast<int>(kind), static_cast<int>(RValue_GetKind(b)));
        const void* pa = Payload(a);
        const void* pb = Payload(b);
        const bool seenA = pa != nullptr && !m_seenBase.insert(pa).second;
        const bool seenB = pb != nullptr && !m_seenRollback.insert(pb).second;
        // Both sides were walked before. Going in again would repeat the lines and, for an object
        // that holds itself, would not end.
        if (seenA && seenB)
            return;
        // One side comes back to an earlier array or object where the other has a new one, for
        // example one array shared by two variables against two separate arrays with equal
        // contents.
        if (seenA != seenB) {
            Print("Instance %d (%s) diff in graph structure: orig instance seen: %u rollback instance seens: %u\n",
                  m_index, m_name, seenA, seenB);
            return;
        }
        // The kind of a picks the branch even after a mismatch was printed. The string, array and
        // object branches therefore check the kind of b before they use its pointer.
        switch (kind) {
        case VALUE_REAL:
            // Compared whole: narrowed to floats, large numbers (times,
            // ids) that differ would compare equal.
            if (a->real != b->real && !(std::isnan(a->real) && std::isnan(b->real)))
                Line(c.c_str(), "%f %f\n", a->real, b->real);
            return;
        case VALUE_STRING: {
            const char* ta = a->pRefString != nullptr ? RValue_GetStringText(a) : "";
            // An empty text is used when b is no string, so its payload is not read as text.
            const char* tb = RValue_GetKind(b) == VALUE_STRING && b->pRefString != nullptr ? RValue_GetStringText(b) : "";
            if (std::strcmp(ta, tb) != 0)
                Line(c.c_str(), "%s %s\n", ta, tb);
            return;
        }
        case VALUE_ARRAY:
            Arrays(a->pArray, RValue_GetKind(b) == VALUE_ARRAY ? b->pArray : nullptr, c);
            return;
        case VALUE_PTR:
        case VALUE_INT64:
        case VALUE_REF:
            if (a->v64 != b->v64)
                Print("Instance %d (%s) diff in %s: %lu %lu\n", m_index, m_name, c.c_str(),
                      static_cast<unsigned long>(a->v64), static_cast<unsigned long>(b->v64));
            return;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return;
        case VALUE_INT32: Int(c.c_str(), a->v32, b->v32); return;
        case VALUE_BOOL:
            if (a->real != b->real)
                Line(c.c_str(), "%d %d\n", static_cast<int>(a->real), static_cast<int>(b->real));
            return;
        case VALUE_OBJECT:
            Objects(a->pObj, RValue_GetKind(b) == VALUE_OBJECT ? b->pObj : nullptr, c);
            return;
        default:
            ReportError("Type unknown\n");
            return;
        }
    }

    void Arrays(RefDynamicArrayOfRValue* a, RefDynamicArrayOfRValue* b, const std::string& c)
    {
        if ((a == nullptr) != (b == nullptr)) {
            Print("Instance %d (%s) diff in %s arrays: %d %d\n", m_index, m_name, c.c_str(), a != nullptr, b != nullptr);
            return;
        }
        if (a == nullptr)
            return;
        if (a->Length() != b->Length()) {
            Print("Instance %d (%s) diff in %s array lengths: %d %d\n", m_index, m_name, c.c_str(), a->Length(),
                  b->Length());
            return;
        }
        for (int32_t i = 0; i < a->Length(); ++i)
            Value(a->ElementAt(i), b->ElementAt(i), c + "[" + std::to_string(i) + "]");
    }

    void Objects(ZqObjectBase* a, ZqObjectBase* b, const std::string& c)
    {
        if ((a == nullptr) != (b == nullptr)) {
            Print("Instance %d (%s) diff in %s ojbs: %d %d\n", m_index, m_name, c.c_str(), a != nullptr, b != nullptr);
            return;
        }
        if (a == nullptr)
            return;
        // Body casts both sides by the kind of a, so objects of different kinds must not get that
        // far.
        if (a->m_objectKind != b->m_objectKind) {
            Print("Instance %d (%s) diff in %s kind: %u %u\n", m_index, m_name, c.c_str(),
                  static_cast<unsigned>(a->m_objectKind), static_cast<unsigned>(b->m_objectKind));
            return;
        }
        Body(a, b, c);
        if ((a->m_pMembers == nullptr) != (b->m_pMembers == nullptr)) {
            Print("Instance %d (%s) diff in %s obj varmaps: 0x%x 0x%x\n", m_index, m_name, c.c_str(),
                  a->m_pMembers != nullptr, b->m_pMembers != nullptr);
            return;
        }
        // Both maps exist here. The path grows by one level, so member hp of an object in variable
        // foe prints as varMap.foe.varMap.hp.
        if (a->m_pMembers != nullptr)
            Entries(Sorted(a), Sorted(b), c + ".varMap");
    }

    // What an object holds beside its members: a method's function, a
    // curve's channels, a channel's points, a point's coordinates.
    void Body(ZqObjectBase* a, ZqObjectBase* b, const std::string& c)
    {
        switch (a->m_objectKind) {
        case OBJECT_KIND_SCRIPTREF: {
            RValue x{};
            RValue y{};
            RValue_FromInt(&x, Method_GetIndex(static_cast<const CScriptRef*>(a)));
            RValue_FromInt(&y, Method_GetIndex(static_cast<const CScriptRef*>(b)));
            Value(&x, &y, c);
            return;
        }
        case OBJECT_KIND_ANIMCURVE:
            Curve(*static_cast<const CAnimCurve*>(a), *static_cast<const CAnimCurve*>(b), c);
            return;
        case OBJECT_KIND_ANIMCURVE_CHANNEL:
            Channel(*static_cast<const CAnimCurveChannel*>(a), *static_cast<const CAnimCurveChannel*>(b), c);
            return;
        case OBJECT_KIND_ANIMCURVE_POINT:
            Point(*static_cast<const CCurvePoint*>(a), *static_cast<const CCurvePoint*>(b), c);
            return;
        default: return;
        }
    }

    void Curve(const CAnimCurve& a, const CAnimCurve& b, const std::string& c)
    {
        Int((c + ".channelCount").c_str(), a.channelCount, b.channelCount);
        Int((c + ".fromGameData").c_str(), a.fromGameData, b.fromGameData);
        Elements(a.channels, b.channels, std::min(a.channelCount, b.channelCount), c + ".channels", &Differ::Channel);
    }

    // The first count elements of two lists, pairwise, under c[i].
    template <typename T>
    void Elements(T* const* a, T* const* b, int32_t count, const std::string& c,
                  void (Differ::*compare)(const T&, const T&, const std::string&))
    {
        // One loop serves channels and points alike, because the compare method comes in as a
        // member pointer. A pair with a null on either side is passed over.
        for (int32_t i = 0; i < count; ++i)
            if (a[i] != nullptr && b[i] != nullptr)
                (this->*compare)(*a[i], *b[i], c + "[" + std::to_string(i) + "]");
    }

    void Channel(const CAnimCurveChannel& a, const CAnimCurveChannel& b, const std::string& c)
    {
        const char* na = a.name != nullptr ? a.name : "";
        const char* nb = b.name != nullptr ? b.name : "";
        if (std::strcmp(na, nb) != 0)
            Line((c + ".name").c_str(), "%s %s\n", na, nb);
        Int((c + ".type").c_str(), a.type, b.type);
        Int((c + ".iterations").c_str(), a.iterations, b.iterations);
        Int((c + ".pointCount").c_str(), a.pointCount, b.pointCount);
        Elements(a.points, b.points, std::min(a.pointCount, b.pointCount), c + ".points", &Differ::Point);
    }

    void Point(const CCurvePoint& a, const CCurvePoint& b, const std::string& c)
    {
        Float((c + ".posx").c_str(), a.posx, b.posx);
        Float((c + ".value").c_str(), a.value, b.value);
        Float((c + ".inHandleX").c_str(), a.inHandleX, b.inHandleX);
        Float((c + ".inHandleY").c_str(), a.inHandleY, b.inHandleY);
        Float((c + ".outHandleX").c_str(), a.outHandleX, b.outHandleX);
        Float((c + ".outHandleY").c_str(), a.outHandleY, b.outHandleY);
    }

    int32_t m_index = 0;
    const char* m_name = "";
    // Over the whole diff, not one instance: what two instances share is
    // compared once.
    std::unordered_set<const void*> m_seenBase;
    std::unordered_set<const void*> m_seenRollback;
};

// Gives the index of the first differing byte, or the shorter size when no shared byte differs.
// Buffers of 100 and 104 bytes that agree on the first 100 give 100, and so do two identical ones
// of 100 bytes, so the result alone is no proof of a difference.
int32_t FirstDifference(const uint8_t* a, int32_t aSize, const uint8_t* b, int32_t bSize)
{
    const int32_t shorter = std::min(aSize, bSize);
    for (int32_t i = 0; i < shorter; ++i)
        if (a[i] != b[i])
            return i;
    return shorter;
}
} // namespace

void Rollback_PrintStateSummary(const uint8_t* bytes, int32_t size)
{
    const DecodedState d = Decode(bytes, size);
    Print("** state summary **\n");
    Print("current frame: %d, current room: %d\n", static_cast<int>(d.frame), d.room);
    Print("size: %d bytes\n\n", size);
    Print("number of instances: %d\n", static_cast<int>(d.instances.size()));
    for (const DecodedInstance& instance : d.instances)
        Print("- %s, x: %4f, y: %4f\n", ObjectName(instance), static_cast<double>(instance.header.x),
              static_cast<double>(instance.header.y));
    Print("\n");
    Print("\ninput data:\n");
    for (uint8_t byte : d.input)
        Print("%02x ", byte);
    Print("\n");
    Print("random state:\n");
    Print("seed: %d\n", static_cast<int>(d.random.seed));
    Print("index: %d\n", static_cast<int>(d.random.index));
    Print("state: ");
    for (uint32_t word : d.random.words)
        Print("%04x ", word);
    Print("\n");
}

void Rollback_LogGameState(const uint8_t* bytes, int32_t size)
{
    Print("--------------------------\n");
    Rollback_PrintStateSummary(bytes, size);
    Print("\n");
    std::string line;
    char hex[4];
    for (int32_t i = 0; i < size; ++i) {
        std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
        line += hex;
        // A full line holds 32 times 3, or 96 characters, well below the limit in Print. A state
        // of 70 bytes gives two full lines here and leaves 6 bytes for the last Print.
        if ((i + 1) % 32 == 0) {
            Print("%s\n", line.c_str());
            line.clear();
        }
    }
    Print("%s\n--------------------------\n", line.c_str());
}

void Rollback_StateDiff(const uint8_t* base, int32_t baseSize, const uint8_t* rollback, int32_t rollbackSize)
{
    Print("============= Diff =============\n");
    // Taken over the raw buffers, so it also covers the room, input and random state, which have
    // no line of their own below.
    Print("Diff at byte position %d\n", FirstDifference(base, baseSize, rollback, rollbackSize));
    // Both decoded states must stay alive until the Differ is done, because it works with pointers
    // into their values.
    const DecodedState a = Decode(base, baseSize);
    const DecodedState b = Decode(rollback, rollbackSize);
    if (a.frame != b.frame)
        Print("Diff in current frame: base: %llu rollback: %llu\n", static_cast<unsigned long long>(a.frame),
              static_cast<unsigned long long>(b.frame));
    if (baseSize != rollbackSize)
        Print("Diff in state len: base: %d rollback: %d\n", baseSize, rollbackSize);
    if (!a.instancesOk)
        Print("Couldn't deserialize orig instances\n");
    if (!b.instancesOk)
        Print("Couldn't deserialize rollback instances\n");
    if (a.instances.size() != b.instances.size())
        Print("Diff in number of instances: %d != %d\n", static_cast<int>(a.instances.size()),
              static_cast<int>(b.instances.size()));
    else
        Differ().Instances(a.instances, b.instances);
    Print("=========== End Diff ===========\n");
}

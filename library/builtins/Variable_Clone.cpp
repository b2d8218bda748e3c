/*
 * Copies a value recursively, entering arrays and structs until the requested depth runs out and
 * sharing the containers below that. Cloner::Copy picks the treatment by kind; CopyArray and
 * CopyObject fill new containers through CopyInto, which calls Copy again one depth lower. The
 * m_copies table makes a container that is met twice yield one copy. The builtin builds the copy
 * apart from result and stores it only if nothing lay too deep.
 */
#include "library/builtins/Variable_Clone.h"

#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/NestingLimit.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// The depth when no argument gives one, and also the ceiling on the table space reserved up front.
constexpr int32_t kDefaultDepth = 128;

// Serves one clone call: its table and its too-deep flag describe a single source value and are
// not reset between uses.
class Cloner
{
public:
    // The depth comes from the script and may be huge, so the reservation is capped; the table
    // still grows past it if needed.
    explicit Cloner(int32_t depth) { m_copies.reserve(static_cast<size_t>(std::min(depth, kDefaultDepth))); }

    // Set when a container lay deeper than values may nest: the copy stops there.
    bool TooDeep() const { return m_tooDeep; }

    // Fills out (undefined on entry) with the copy of source; false for a
    // kind that is not copied (out then stays undefined).
    bool Copy(const RValue* source, RValue* out, int32_t depth)
    {
        switch (RValue_GetKind(source))
        {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
        case VALUE_REF:
            *out = *source;
            return true;
        case VALUE_PTR:
            // The payload only: the copy never owns what the source points at.
            out->ptr = source->ptr;
            out->flags = 0;
            out->kind = VALUE_PTR;
            return true;
        case VALUE_STRING:
            RValue_InitString(out, RValue_GetStringText(source));
            return true;
        // out is undefined on entry already, so there is nothing to write.
        case VALUE_UNDEFINED:
            return true;
        case VALUE_ARRAY:
            CopyArray(source, out, depth);
            return true;
        case VALUE_OBJECT:
            CopyObject(source, out, depth);
            return true;
        case VALUE_UNSET:
            ReportError("STRING argument is unset");
            return false;
        default:
            return false;
        }
    }

private:
    // Whether the containers at the current level may be entered.
    bool MayEnter()
    {
        // The flag is sticky: after the first container that lies too deep no other is entered, so
        // the remaining recursion ends quickly and the caller discards the partial copy.
        if (!m_tooDeep && Nesting_TooDeep(m_level))
            m_tooDeep = true;
        return !m_tooDeep;
    }

    // Counts a level for the life of the scope.
    struct Level
    {
        explicit Level(int32_t& level) : m_level(level) { ++m_level; }
        ~Level() { --m_level; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        int32_t& m_level;
    };

    // The copy already made of a source array or object, if any.
    bool Reuse(const void* source, RValue* out, uint32_t kind)
    {
        // The key is the address of the source container, so two references to one array become
        // two references to one copy.
        const auto found = m_copies.find(source);
        if (found == m_copies.end())
            return false;
        RValue shared;
        shared.ptr = found->second;
        shared.flags = 0;
        shared.kind = kind;
        RValue_CopyConstruct(out, &shared);
        return true;
    }

    void CopyArray(const RValue* source, RValue* out, int32_t depth)
    {
        // At depth 0 the container itself is shared. A clone with depth 1 therefore gets a new
        // outer array whose nested arrays are still those of the source.
        if (depth <= 0)
        {
            RValue_CopyConstruct(out, source);
            return;
        }
        // Reuse is tried before the nesting check because a container already copied needs no
        // further descent. If entry is refused, out stays undefined.
        if (Reuse(source->pArray, out, VALUE_ARRAY) || !MayEnter())
            return;
        const Level level(m_level);
        RefDynamicArrayOfRValue* from = source->pArray;
        RefDynamicArrayOfRValue* copy = Array_NewResult(*out);
        // The copy is recorded before its elements are visited. An array that contains itself then
        // finds this entry and points at the copy; recorded later, it would recurse until the
        // nesting limit.
        m_copies.emplace(from, copy);
        const int32_t length = from->Length();
        // GrowTo takes the highest index, not a count, so an empty array must skip it.
        if (length > 0)
            copy->GrowTo(length - 1);
        // The source length is read again and the smaller value used, so no index passes the end
        // of the source or the size the copy was grown to.
        for (int32_t i = std::min(length, from->Length()) - 1; i >= 0; --i)
            CopyInto(from->ElementAt(i), copy->ElementAt(i), depth - 1);
    }

    void CopyObject(const RValue* source, RValue* out, int32_t depth)
    {
        if (depth <= 0)
        {
            RValue_CopyConstruct(out, source);
            return;
        }
        if (Reuse(source->pObj, out, VALUE_OBJECT) || !MayEnter())
            return;
        const Level level(m_level);
        ZqObjectBase* from = source->pObj;
        ZqObjectBase* copy = RValue_NewStruct(out);
        copy->m_pClassName = from->m_pClassName;
        // The prototype is shared with the source, not cloned, and the barrier tells the collector
        // about the new reference.
        copy->m_pPrototype = from->m_pPrototype;
        GC_WriteBarrier(copy, from->m_pPrototype);
        // Recorded before the members are copied, so a struct that refers back to itself meets its
        // own copy.
        m_copies.emplace(from, copy);
        if (from->m_pMembers == nullptr)
            return;
        // Members are gathered first, so the recursive copying runs after the walk over the source
        // map has ended. The list holds pointers to the source's values, not copies.
        std::vector<std::pair<int32_t, RValue*>> members;
        from->m_pMembers->ForEach([&](MemberMap::Element& e) { members.emplace_back(e.key, e.value); });
        for (const auto& [id, value] : members)
        {
            RValue* slot = copy->GetOwnVarSlot(id);
            // Methods are kept out of CopyInto, which would treat the script reference as a struct
            // and clone its members.
            if (IsMethod(value))
                AssignMethod(value, from, copy, slot);
            else
                CopyInto(value, slot, depth - 1);
        }
    }

    static bool IsMethod(const RValue* value)
    {
        return RValue_GetKind(value) == VALUE_OBJECT && value->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF;
    }

    // A method bound to the object being copied is bound to its copy.
    static void AssignMethod(const RValue* value, ZqObjectBase* from, ZqObjectBase* copy, RValue* slot)
    {
        auto* method = static_cast<CScriptRef*>(value->pObj);
        // Unbound methods, and those bound to some other object, are assigned as they are; only a
        // binding to the source struct has to follow the copy.
        if (RValue_GetKind(&method->m_boundSelf) != VALUE_OBJECT || method->m_boundSelf.pObj != from)
        {
            RValue_Assign(slot, value);
            return;
        }
        RValue rebound;
        rebound.flags = 0;
        rebound.pObj = method->CopyBoundTo(copy);
        rebound.kind = VALUE_OBJECT;
        RValue_Assign(slot, &rebound);
    }

    // Copies into a live slot; a value that is not copied leaves it unset.
    void CopyInto(const RValue* source, RValue* slot, int32_t depth)
    {
        RValue copy;
        copy.v64 = 0;
        copy.flags = 0;
        copy.kind = VALUE_UNDEFINED;
        // The slot already holds a live value, so it is released before being marked unset.
        if (!Copy(source, &copy, depth))
        {
            RValue_Destroy(slot);
            RValue_InitUnset(slot);
            return;
        }
        RValue_Assign(slot, &copy);
        RValue_Destroy(&copy);
    }

    // Source container to its copy. The pointers are plain addresses and hold no references of
    // their own.
    std::unordered_map<const void*, void*> m_copies;
    // How many containers are open right now. It counts up against the nesting limit, while the
    // depth parameter counts down from the request.
    int32_t m_level = 0;
    bool m_tooDeep = false;
};
} // namespace

void F_VariableClone(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // A negative depth is raised to 0, which shares the outermost container instead of copying it.
    const int32_t depth = argc > 1 ? std::max(Arg_GetInt32(args, 1), 0) : kDefaultDepth;
    Cloner cloner(depth);
    RValue copy;
    copy.v64 = 0;
    copy.flags = 0;
    copy.kind = VALUE_UNDEFINED;
    const bool copied = cloner.Copy(&args[0], &copy, depth);
    // The partial copy is released and result is left as it was.
    if (cloner.TooDeep())
    {
        RValue_Destroy(&copy);
        ReportError("variable_clone :: arrays and structs nested more than %d deep cannot be copied",
                    kValueNestingLimit);
        return;
    }
    if (copied)
    {
        RValue_Destroy(&result);
        // A plain assignment hands the copy's reference over to result, so copy must not be
        // destroyed afterwards.
        result = copy;
    }
}

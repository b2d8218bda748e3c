/*
 * Lets scripts read and change object definitions: sprite, mask, flags, parent, and the adding and
 * deleting of objects. Each query looks up the object named by its first argument and falls back
 * to a fixed result when there is none, while the plain setters then do nothing. Setters write
 * straight into the shared CObject. A change of parent takes more: links, children maps, inherited
 * events and the event lists must all agree, so it runs in a strict order. Builtins_ObjectTable
 * hands out the rows that tie names to functions.
 */
#include "world/builtins/Builtins_Objects.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/drawing/ResourceResults.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

namespace
{

// Null when there is no such object, so each caller must test the result or pass it on with a
// fallback.
CObject* ObjectArg(const RValue* a)
{
    return Object_Find(Arg_GetInt32(a, 0));
}

// A query of the object in argument 0; missing is the result without one.
template <typename Query>
void ObjectQuery(RValue& r, const RValue* a, double missing, Query query)
{
    Result_SetQuery(r, ObjectArg(a), missing, query);
}

// The flag is a template argument, so one body serves solid, visible and persistent, and each
// table row gets a plain function pointer.
template <uint32_t Flag>
void F_ObjectGetFlag(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    ObjectQuery(r, a, 0, [](const CObject& o) { return (o.m_flags & Flag) != 0 ? 1.0 : 0.0; });
}

template <uint32_t Flag>
void F_ObjectSetFlag(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    CObject* object = ObjectArg(a);
    if (object == nullptr)
        return;
    // Only the bits of Flag change; the other flags of the object keep their values.
    if (Arg_GetBool(a, 1))
        object->m_flags |= Flag;
    else
        object->m_flags &= ~Flag;
}

// An int32 field read (missing: -1) and written (nothing when missing).
template <int32_t CObject::*Field>
void F_ObjectGetIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // For the parent index -1 is also the stored value of an object without a parent, so a script
    // cannot tell that case from a missing object by this result.
    ObjectQuery(r, a, -1, [](const CObject& o) { return o.*Field; });
}

// Used for sprite and mask only. The parent index is not written this way, because m_pParent and
// the children maps have to change with it; see Relink.
template <int32_t CObject::*Field>
void F_ObjectSetIndex(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    if (CObject* object = ObjectArg(a))
        object->*Field = Arg_GetInt32(a, 1);
}

void F_ObjectExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Result_SetBool(r, Object_Exists(Arg_GetInt32(a, 0)));
}

void F_ObjectGetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const char* name = Object_Name(Arg_GetInt32(a, 0));
    Result_SetText(r, name != nullptr ? name : "");
}

void F_ObjectGetPhysics(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Physics has a field of its own rather than a flag bit, and any nonzero value reads as 1.
    ObjectQuery(r, a, 0, [](const CObject& o) { return o.m_usesPhysics != 0 ? 1 : 0; });
}

void F_ObjectIsAncestor(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t ancestor = Arg_GetInt32(a, 1);
    ObjectQuery(r, a, 0, [ancestor](const CObject& o) { return o.IsDescendantOf(ancestor) ? 1 : 0; });
}

// Moves the object's parent link (and the children maps) to parent, or
// to none for null.
void Relink(CObject* object, CObject* parent)
{
    // The old parent is reachable only through m_pParent, so the object must leave its children
    // map before the pointer is replaced. Inherited events are not touched here; the caller
    // removes them before and restores them after.
    if (object->m_pParent != nullptr)
        object->m_pParent->m_children.Delete(object->m_index);
    object->m_pParent = parent;
    object->m_parentIndex = parent != nullptr ? parent->m_index : -1;
    if (parent != nullptr)
        parent->m_children.Insert(object->m_index, object);
}

// The error that setting the parent would raise, or null when it may be set.
const char* ParentRefusal(const CObject* object, int32_t parentIndex)
{
    const CObject* parent = Object_Find(parentIndex);
    if (parent == nullptr)
        return "Setting a non-existing parent.";
    // If object 3 already descends from object 5, making 3 the parent of 5 would close the chain
    // into a loop.
    if (parentIndex == object->m_index || parent->IsDescendantOf(object->m_index))
        return "Creating a cycle in the parent relation.";
    return nullptr;
}

void F_ObjectSetParent(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t index = Arg_GetInt32(a, 0);
    const int32_t parentIndex = Arg_GetInt32(a, 1);
    CObject* object = Object_Find(index);
    // Naming an object as its own parent, or a missing object, ends quietly before any event is
    // touched.
    if (index == parentIndex || object == nullptr)
        return;
    // Done while the old link still stands, so that nothing inherited from the former chain stays
    // behind after the change. When the new parent is refused the link is unchanged, and
    // InheritEvents below gives the object back what it had.
    object->RemoveInheritedEvents();
    const char* refusal = nullptr;
    bool linked = false;
    // Any negative index means no parent, so it skips the refusal checks, which would report it as
    // non-existing.
    if (parentIndex < 0)
        Relink(object, nullptr);
    else if ((refusal = ParentRefusal(object, parentIndex)) == nullptr)
    {
        Relink(object, Object_Find(parentIndex));
        linked = true;
    }
    // The object inherits again before an error leaves the builtin, along
    // whatever chain it now has. A new parent's events reach the event
    // lists once the object holds them.
    object->InheritEvents();
    if (linked)
        ObjectLists_Rebuild();
    if (refusal != nullptr)
        ReportError("%s", refusal);
}

void F_ObjectAdd(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Result_SetReal(r, Object_Add());
}

void F_ObjectDelete(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t index = Arg_GetInt32(a, 0);
    // Tested first so that a missing object is reported and gives 0, instead of reaching
    // Object_Delete.
    if (!Object_Exists(index))
    {
        ReportError("Trying to delete non-existing object.");
        Result_SetReal(r, 0);
        return;
    }
    Result_SetBool(r, Object_Delete(index));
}

void F_ObjectEventClear(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    CObject* object = ObjectArg(a);
    if (object != nullptr && object->GetOwnEvent(Arg_GetInt32(a, 1), Arg_GetInt32(a, 2)) != nullptr)
        ObjectLists_Rebuild();
}

void F_ObjectEventAdd(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    g_pDebugConsole->Output("object_event_add :: deprecated function\n");
}

// The get and set rows for flags and indices are instances of the templates above, so another
// field of that sort needs only a row. The parent has a template getter but a setter of its own.
constexpr DrawingBuiltin kTable[] = {
    {"object_exists", F_ObjectExists, 1},
    {"object_get_name", F_ObjectGetName, 1},
    {"object_get_sprite", F_ObjectGetIndex<&CObject::m_spriteIndex>, 1},
    {"object_get_solid", F_ObjectGetFlag<OBJECT_SOLID>, 1},
    {"object_get_visible", F_ObjectGetFlag<OBJECT_VISIBLE>, 1},
    {"object_get_persistent", F_ObjectGetFlag<OBJECT_PERSISTENT>, 1},
    {"object_get_mask", F_ObjectGetIndex<&CObject::m_maskIndex>, 1},
    {"object_get_parent", F_ObjectGetIndex<&CObject::m_parentIndex>, 1},
    {"object_get_physics", F_ObjectGetPhysics, 1},
    {"object_is_ancestor", F_ObjectIsAncestor, 2},
    {"object_set_sprite", F_ObjectSetIndex<&CObject::m_spriteIndex>, 2},
    {"object_set_solid", F_ObjectSetFlag<OBJECT_SOLID>, 2},
    {"object_set_visible", F_ObjectSetFlag<OBJECT_VISIBLE>, 2},
    {"object_set_persistent", F_ObjectSetFlag<OBJECT_PERSISTENT>, 2},
    {"object_set_mask", F_ObjectSetIndex<&CObject::m_maskIndex>, 2},
    {"object_set_parent", F_ObjectSetParent, 2},
    {"object_add", F_ObjectAdd, 0},
    {"object_delete", F_ObjectDelete, 1},
    {"object_event_clear", F_ObjectEventClear, 3},
    {"object_event_add", F_ObjectEventAdd, 4},
};

} // namespace

std::span<const DrawingBuiltin> Builtins_ObjectTable()
{
    // The span refers to a constant table that lives as long as the program, so callers may keep
    // it.
    return kTable;
}

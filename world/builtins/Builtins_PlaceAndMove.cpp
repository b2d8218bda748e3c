/*
 * Gives scripts the place_ tests and the move_ commands by reading their arguments and passing
 * them to the instance commands, which do the collision work. The tests write 1 or 0 to the
 * result; the moves write nothing. Most moves pass through SelfForMove, which reports an error
 * when the caller is not an instance. The table pairs names with functions, and the registration
 * at the end hands it over as a whole.
 */
#include "world/builtins/Builtins_PlaceAndMove.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/registry/Code_Function.h"
#include "world/objects/Run_CommandMove.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/objects/Run_CommandQuery.h"

namespace
{

// Scripts receive truth values as the reals 1 and 0.
void SetBool(RValue& result, bool value)
{
    RValue_FromReal(&result, value ? 1.0 : 0.0);
}

// The move builtins act on self, which must be an instance.
CInstance* SelfForMove(ZqObjectBase* self)
{
    // The check makes the cast valid, since static_cast itself would accept any object.
    if (Collision_IsInstance(self))
        return static_cast<CInstance*>(self);
    ReportError("current self is not an instance");
    return nullptr;
}

void F_PlaceFree(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    SetBool(result, Instance_PlaceFree(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

void F_PlaceEmpty(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    // The count must be tested before argument 2 is read, because a call with two arguments has
    // none there. Without it the test covers everything.
    const int32_t filter = argc > 2 ? Arg_GetInt32(args, 2) : COLLISION_FILTER_ALL;
    SetBool(result, Instance_PlaceEmpty(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), filter));
}

void F_PlaceMeeting(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    // Set before the early return, so a filter of noone answers 0 without a search.
    RValue_FromReal(&result, 0.0);
    int32_t filter = Arg_GetInt32(args, 2);
    if (filter == INSTANCE_ID_NOONE)
        return;
    // The words self and other depend on who is calling, so they are replaced here by the id of
    // the instance they stand for. If that object is not an instance, the filter goes on
    // unchanged.
    if (filter == INSTANCE_ID_SELF && Collision_IsInstance(self))
        filter = static_cast<CInstance*>(self)->m_id;
    else if (filter == INSTANCE_ID_OTHER && Collision_IsInstance(other))
        filter = static_cast<CInstance*>(other)->m_id;
    SetBool(result, Instance_PlaceMeeting(self, filter, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

void F_MoveSnap(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // self is passed on without SelfForMove, so this call reports no error of its own for a caller
    // that is not an instance.
    Instance_MoveSnap(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void F_MoveTowardsPoint(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = SelfForMove(self))
        Instance_MoveTowardsPoint(instance, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// All is fixed by the table row: false for the _solid name and true for the _all name. One body
// thus serves both builtins, and the flag reaches the command as its last argument.
template <bool All>
void F_MoveContact(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = SelfForMove(self))
        Instance_MoveContact(instance, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), All);
}

// The same pairing as for F_MoveContact, with the arguments in the same order.
template <bool All>
void F_MoveOutside(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = SelfForMove(self))
        Instance_MoveOutside(instance, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), All);
}

// Takes a single flag from the script; the choice between solid and all comes from the template
// and not from an argument.
template <bool All>
void F_MoveBounce(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = SelfForMove(self))
        Command_MoveBounce(instance, Arg_GetBool(args, 0), All);
}
} // namespace

// Both versions of a template need their own row, and swapping true and false would exchange the
// behaviour of the two names without any compile error.
const CollisionCommandBuiltinRow g_CollisionCommandBuiltins[] = {
    {"place_free", F_PlaceFree, 2},
    {"place_empty", F_PlaceEmpty, 2},
    {"place_meeting", F_PlaceMeeting, 3},
    {"move_snap", F_MoveSnap, 2},
    {"move_towards_point", F_MoveTowardsPoint, 3},
    {"move_contact_solid", F_MoveContact<false>, 2},
    {"move_contact_all", F_MoveContact<true>, 2},
    {"move_outside_solid", F_MoveOutside<false>, 2},
    {"move_outside_all", F_MoveOutside<true>, 2},
    {"move_bounce_solid", F_MoveBounce<false>, 1},
    {"move_bounce_all", F_MoveBounce<true>, 1},
};
// Worked out from the array, so added rows are counted without a change here.
const int32_t g_CollisionCommandBuiltinCount =
    static_cast<int32_t>(sizeof(g_CollisionCommandBuiltins) / sizeof(g_CollisionCommandBuiltins[0]));

void Run_RegisterCollisionCommandBuiltins()
{
    // Until this has run, the table is mere data and scripts cannot reach these builtins through
    // it.
    Function_AddRows(g_CollisionCommandBuiltins, g_CollisionCommandBuiltinCount, 1);
}

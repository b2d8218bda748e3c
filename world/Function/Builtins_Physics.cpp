/*
 * Gives the current room a physics world, or updates the one it already has.
 */
#include "world/Function/Builtins_Physics.h"

#include "runner/Run/FrameClock.h"
#include "runner/Run/Run_Frame.h"
#include "runtime/Code/ArgGetters.h"
#include "runtime/Code/ReportError.h"
#include "world/Physics/CPhysicsWorld.h"
#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

void F_PhysicsWorldCreate(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr) {
        ReportError("No room is available to create a physics world for");
        return;
    }
    const float scale = Arg_GetFloat(args, 0);
    // Positions divided by a scale of 0 or less would put infinities and NaN
    // into the library's collision tree.
    if (!Physics_ValidScale(scale)) {
        // Refused before anything is changed, so an existing world keeps its old scale and step
        // rate.
        ReportError("physics_world_create() - the scale must be a positive number of metres per pixel");
        return;
    }
    // The step rate follows whichever paces the game, the game clock or the room's speed; a
    // fractional clock rate is cut to a whole number.
    const int32_t updateSpeed =
        Run_GameClockPaces() ? static_cast<int32_t>(FrameClock_GetFPS(&g_GameClock)) : room->m_speed;
    // The existing world object is kept, so pointers to it stay valid.
    if (room->m_pPhysicsWorld != nullptr) {
        room->m_pPhysicsWorld->m_scale = scale;
        room->m_pPhysicsWorld->m_updateSpeed = updateSpeed;
        return;
    }
    room->m_pPhysicsWorld = new CPhysicsWorld(scale, updateSpeed);
}

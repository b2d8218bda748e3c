// The physics builtin variables of instances. The bodies belong to the
// physics glue: until it exists no instance owns a body and no room has a
// physics world, so every read is undefined and every write reports why it
// cannot be made.
#include "runner/Variable/Variable_BuiltIn_Rows.h"

#include "runtime/Code/ReportError.h"
#include "runtime/Object/CInstance.h"
#include "world/Object/ObjectTable.h"
#include "world/Room/Room_InstanceWalk.h"

namespace {

const char* ObjectNameOf(const CInstance* instance)
{
    const char* name = Object_Name(instance->m_objectIndex);
    return name != nullptr ? name : "<undefined>";
}

// Rows that act on the body alone.
bool SetBodyProperty(ZqObjectBase* self, int32_t, const RValue*)
{
    CInstance* instance = BuiltIn_Instance(self);
    if (instance == nullptr)
        return true;
    ReportError("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                "object.",
                ObjectNameOf(instance));
    return false;
}

// Rows that also need the room and its physics world.
bool SetWorldProperty(ZqObjectBase* self, int32_t, const RValue*)
{
    if (!Room_HasCurrent() || BuiltIn_Instance(self) == nullptr)
        return true;
    ReportError("Can not set any physics properties as physics has not been in this room.");
    return false;
}

// A negative contact index is refused (when a room runs) before the world
// is consulted; any other index has no contact point to give.
template <const char* const* Name>
bool GetContactPoint(ZqObjectBase*, int32_t arrayIndex, RValue*)
{
    if (Room_HasCurrent() && arrayIndex < 0) {
        ReportError("Invalid index passed to %s %d", *Name, arrayIndex);
        return false;
    }
    return true;
}

const char* const kCollisionX = "phy_collision_x";
const char* const kCollisionY = "phy_collision_y";
const char* const kNormalX = "phy_col_normal_x";
const char* const kNormalY = "phy_col_normal_y";

const BuiltinVariableRow kPhysicsRows[] = {
    {"phy_rotation", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_position_x", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_position_y", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_angular_velocity", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_linear_velocity_x", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_linear_velocity_y", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_speed_x", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_speed_y", BuiltIn_GetUndefined, SetWorldProperty},
    {"phy_angular_damping", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_linear_damping", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_bullet", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_fixed_rotation", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_active", BuiltIn_GetUndefined, SetBodyProperty},
    {"phy_mass", BuiltIn_GetUndefined, nullptr},
    {"phy_inertia", BuiltIn_GetUndefined, nullptr},
    {"phy_com_x", BuiltIn_GetUndefined, nullptr},
    {"phy_com_y", BuiltIn_GetUndefined, nullptr},
    {"phy_speed", BuiltIn_GetUndefined, nullptr},
    {"phy_dynamic", BuiltIn_GetUndefined, nullptr},
    {"phy_kinematic", BuiltIn_GetUndefined, nullptr},
    {"phy_sleeping", BuiltIn_GetUndefined, nullptr},
    {"phy_position_xprevious", BuiltIn_GetUndefined, nullptr},
    {"phy_position_yprevious", BuiltIn_GetUndefined, nullptr},
    {"phy_collision_points", BuiltIn_GetUndefined, nullptr},
    {"phy_collision_x", GetContactPoint<&kCollisionX>, nullptr},
    {"phy_collision_y", GetContactPoint<&kCollisionY>, nullptr},
    {"phy_col_normal_x", GetContactPoint<&kNormalX>, nullptr},
    {"phy_col_normal_y", GetContactPoint<&kNormalY>, nullptr},
};

} // namespace

BuiltinVariableRows Variable_PhysicsRows()
{
    return BuiltinRows(kPhysicsRows);
}

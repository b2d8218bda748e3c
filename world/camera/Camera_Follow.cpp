/*
 * Resolves a target number to the instance to follow, by id or through an object's instance list;
 * deleted, deactivated and excluded instances are passed over either way.
 */
#include "world/camera/Camera_Follow.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"

namespace
{
constexpr uint32_t kNotFollowed = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

bool Followable(const CInstance* instance)
{
    return instance != nullptr && (instance->m_instanceFlags & kNotFollowed) == 0;
}
} // namespace

CInstance* Camera_FollowedInstance(int32_t target)
{
    if (target >= INSTANCE_ID_FIRST) {
        CInstance* instance = Instance_FindById(target);
        return Followable(instance) ? instance : nullptr;
    }
    const CObject* object = Object_Find(target);
    if (object == nullptr)
        return nullptr;
    // The walk goes from oldest to newest, so when the followed instance stops qualifying, the
    // next oldest takes its place.
    for (const InstanceListNode* node = object->m_instancesRecursive.oldest; node != nullptr; node = node->newer)
        if (Followable(node->instance))
            return node->instance;
    return nullptr;
}

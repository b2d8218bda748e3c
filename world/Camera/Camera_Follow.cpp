/*
 * Resolves a follow target to an instance and computes view positions one axis at a time, keeping
 * no state of its own.
 */
#include "world/Camera/Camera_Follow.h"

#include "runtime/Object/CInstance.h"
#include "runtime/Object/InstanceTable.h"
#include "world/Object/CObject.h"

#include <algorithm>

namespace
{
constexpr int32_t kFirstInstanceId = 100000;
constexpr uint32_t kNotFollowed = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

bool Followable(const CInstance* instance)
{
    return instance != nullptr && (instance->m_instanceFlags & kNotFollowed) == 0;
}
} // namespace

CInstance* Camera_FollowedInstance(int32_t target)
{
    // Values from 100000 up are instance ids; lower ones are looked up as objects.
    if (target >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        return Followable(instance) ? instance : nullptr;
    }
    const CObject* object = Object_Find(target);
    if (object == nullptr)
        return nullptr;
    // The oldest followable instance wins.
    for (const InstanceListNode* node = object->m_instancesRecursive.oldest; node != nullptr; node = node->newer)
        if (Followable(node->instance))
            return node->instance;
    return nullptr;
}

float Camera_FollowAxis(float position, float view, float size, float border)
{
    // Borders that meet leave no free zone, so the view centres: position 300, size 100, border 50
    // gives 250.
    if (2.0f * border >= size)
        return position - size / 2.0f;
    if (position - border < view)
        return position - border;
    // With view 0, size 100 and border 20, position 90 moves the view to 10.
    if (position + border > view + size)
        return position + border - size;
    return view;
}

float Camera_ClampToRoom(float value, float size, float roomSize, bool haveRoom)
{
    value = std::max(0.0f, value);
    // Applied last, so a view larger than the room gets a negative position.
    if (haveRoom && value + size > roomSize)
        value = roomSize - size;
    return value;
}

float Camera_LimitSpeed(float from, float to, float speed)
{
    // A negative speed means no limit; 0 holds the view still.
    if (speed < 0.0f)
        return to;
    if (from > to && from - to > speed)
        return from - speed;
    if (to > from && to - from > speed)
        return from + speed;
    return to;
}

// A small collision world for tests: objects 0..count-1, a 10 x 10 mask
// sprite (index 1) and instances made as a room makes them (object bound,
// box computed, tree entry and candidate), optionally listed in a room and
// the instance-id table. Everything is undone on destruction.
#pragma once

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/world/TestMaskSprites.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"

#include <memory>
#include <vector>

class TestCollisionWorld
{
public:
    explicit TestCollisionWorld(int32_t objectCount)
    {
        sprites.Add(kSprite, 0, 0, 9, 9);
        for (int32_t i = 0; i < objectCount; ++i)
            Object_Insert(new CObject(i));
        Object_SetCount(objectCount);
        CollisionTree_Reset();
    }
    ~TestCollisionWorld()
    {
        for (auto& i : instances)
        {
            if (room != nullptr)
            {
                Instance_IdTable().Delete(i->m_id, i.get());
                room->m_active.Remove(i.get());
            }
            Instance_Unlink(i.get());
        }
        instances.clear();
        Object_FreeAll();
        CollisionTree_Reset();
        g_CollisionQueryAllObjects = false;
    }
    TestCollisionWorld(const TestCollisionWorld&) = delete;
    TestCollisionWorld& operator=(const TestCollisionWorld&) = delete;

    CInstance* Make(int32_t object, float x, float y)
    {
        instances.push_back(
            std::make_unique<CInstance>(x, y, 100001 + static_cast<int32_t>(instances.size()), -1, false));
        CInstance* i = instances.back().get();
        Instance_SetObjectIndex(i, object, true);
        PlaceWithSprite(*i, kSprite, x, y);
        if (room != nullptr)
        {
            room->m_active.Append(i);
            Instance_IdTable().Insert(i->m_id, i);
        }
        CollisionTree_AddInstance(i);
        return i;
    }

    static constexpr int32_t kSprite = 1;
    TestMaskSprites sprites;
    // Set before the first Make to list the instances in a room.
    CRoom* room = nullptr;
    std::vector<std::unique_ptr<CInstance>> instances;
};

// A 640 x 480 room of a small collision world: object 0 is solid, self is
// an instance of object 1 at (0, 0), every instance has a 10 x 10 box from
// its position, and the game-function builtins are called as game code
// calls them.
#pragma once

#include "runtime/objects/CInstance.h"
#include "tests/world/GameBuiltinCalls.h"
#include "tests/world/TestCollisionWorld.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

class CollisionRoomTest : public ::testing::Test
{
protected:
    static constexpr int32_t kSolidObject = 0;
    static constexpr int32_t kSelfObject = 1;

    void SetUp() override
    {
        Object_Find(kSolidObject)->m_flags |= OBJECT_SOLID;
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = &room;
        world.room = &room;
        self = world.Make(kSelfObject, 0, 0);
    }
    void TearDown() override { Run_CurrentRoom = m_previousRoom; }

    // An instance of the object, its box scaled.
    CInstance* Make(int32_t object, float x, float y, float xscale = 1.0f, float yscale = 1.0f)
    {
        CInstance* instance = world.Make(object, x, y);
        instance->m_imageXScale = xscale;
        instance->m_imageYScale = yscale;
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(instance);
        return instance;
    }

    CRoom room;
    CRoom* m_previousRoom = nullptr;
    // Objects 0 (solid), 1 (self's) and 2.
    TestCollisionWorld world{3};
    GameBuiltinCalls builtins;
    CInstance* self = nullptr;
};

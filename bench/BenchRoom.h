// A current room for the step benchmarks: instances of one object, ids
// from 100000 on in list order, that the benchmark fills and empties. The
// step walks them through a room's instance list, as in a running game.
#pragma once

#include "base/test/TestHooks.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "world/instances/InstanceObject.h"
#include "world/rooms/RoomInstanceList.h"
#include "world/rooms/Run_Room.h"

#include <vector>

class BenchRoom
{
public:
    // The room becomes current; the collector stays away (the room does not
    // root its instances).
    BenchRoom() : m_collector(g_GC.enabled)
    {
        g_GC.enabled = false;
        TestHooks_SetRoomAccess(&kAccess);
    }
    ~BenchRoom()
    {
        Clear();
        TestHooks_SetRoomAccess(nullptr);
        g_GC.enabled = m_collector;
    }
    BenchRoom(const BenchRoom&) = delete;
    BenchRoom& operator=(const BenchRoom&) = delete;

    // count instances of the object, at x = 0, 1, ...
    std::vector<CInstance*>& Fill(int32_t object, int32_t count)
    {
        Clear();
        for (int32_t i = 0; i < count; ++i)
        {
            auto* instance = new CInstance(static_cast<float>(i), 0.0f, kFirstId + i, object, false);
            Instance_SetObjectIndex(instance, object, true);
            Instances().push_back(instance);
            List().Append(instance);
        }
        return Instances();
    }

    static void Clear()
    {
        for (CInstance* instance : Instances())
        {
            List().Remove(instance);
            GC_RemoveFromRootContainer(instance);
            Instance_Unlink(instance);
            delete instance;
        }
        Instances().clear();
    }

private:
    static constexpr int32_t kFirstId = 100000;

    static std::vector<CInstance*>& Instances()
    {
        static std::vector<CInstance*> instances;
        return instances;
    }
    static bool HasRoom() { return true; }
    static bool NotPersistent() { return false; }
    static int32_t Speed() { return 60; }
    static void SetSpeed(int32_t) {}
    static RoomInstanceList& List()
    {
        static RoomInstanceList list;
        return list;
    }
    static CInstance* Head() { return List().Head(); }
    static CInstance* Next(CInstance* instance) { return List().Next(instance); }
    static void Nothing() {}
    static int32_t Size() { return 1000; }
    static constexpr RunRoomAccess kAccess = {HasRoom, NotPersistent, Speed,   SetSpeed, Size,    Size,   Head,
                                              Next,    Nothing,       Nothing, Nothing,  Nothing, Nothing};

    bool m_collector;
};

// A current room for the step benchmarks: instances of one object, ids
// from 100000 on in list order, that the benchmark fills and empties.
#pragma once

#include "base/test/TestHooks.h"
#include "runtime/GC/GC_Collector.h"
#include "runtime/Object/CInstance.h"
#include "world/Instance/InstanceObject.h"
#include "world/Room/Run_Room.h"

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
        }
        return Instances();
    }

    static void Clear()
    {
        for (CInstance* instance : Instances())
        {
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
    static CInstance* Head() { return Instances().empty() ? nullptr : Instances().front(); }
    static CInstance* Next(CInstance* instance)
    {
        const auto next = static_cast<size_t>(instance->m_id - kFirstId + 1);
        return next < Instances().size() ? Instances()[next] : nullptr;
    }
    static void Nothing() {}
    static int32_t Size() { return 1000; }
    static constexpr RunRoomAccess kAccess = {HasRoom, NotPersistent, Speed,   SetSpeed, Size,    Size,   Head,
                                              Next,    Nothing,       Nothing, Nothing,  Nothing, Nothing};

    bool m_collector;
};

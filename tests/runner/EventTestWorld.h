// A small running world for event tests: objects with native or bytecode
// event code, a fake current room holding instances, and teardown of all of
// it.
#pragma once

#include "base/test/TestHooks.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Run_Room.h"

#include "tests/runtime/BytecodeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using EventFunction = void (*)(ZqObjectBase* self, ZqObjectBase* other);

class EventTestWorld : public ::testing::Test
{
protected:
    static EventTestWorld* s_pWorld;
    // The fake room is this many pixels wide and high.
    static constexpr int32_t kRoomSize = 100;

    void SetUp() override
    {
        s_pWorld = this;
        // Code objects keep pointers into the entries: they must not move.
        m_entries.reserve(64);
        g_pGameModule = &m_module;
        Object_Init();
        TestHooks_SetRoomAccess(&kRoom);
        g_NewRoom = ROOM_CHANGE_NONE;
        // A real room roots its instances; the fake one does not, so the
        // step's collection slice must not see them.
        m_collectorWasEnabled = g_GC.enabled;
        g_GC.enabled = false;
    }

    void TearDown() override
    {
        for (CInstance* instance : m_instances)
        {
            Instance_Unlink(instance);
            delete instance;
        }
        ObjectLists_Free();
        Object_FreeAll();
        m_blocks.clear();
        Code_FreeAll();
        TestHooks_SetRoomAccess(nullptr);
        g_NewRoom = ROOM_CHANGE_NONE;
        g_pGameModule = nullptr;
        g_GC.enabled = m_collectorWasEnabled;
        s_pWorld = nullptr;
    }

    int32_t AddObject(int32_t parent = -1)
    {
        const int32_t index = Object_Add();
        Object_Find(index)->m_parentIndex = parent;
        return index;
    }

    // Declares the event on the object with a native event function.
    void AddEvent(int32_t object, int32_t type, int32_t subtype, EventFunction function)
    {
        // Native event functions are bound by their name's prefix.
        m_entries.push_back({"tsl_Object_test_event", reinterpret_cast<void*>(function), nullptr});
        m_module.codeTable = m_entries.data();
        m_module.codeCount = static_cast<int32_t>(m_entries.size());
        const int32_t code = Code_Add(static_cast<int32_t>(m_entries.size()) - 1, 0);
        Object_Find(object)->AddOwnEvent(type, subtype, Object_NewEvent(Code_GetByIndex(code), object));
    }

    // Declares the event on the object with the listing's bytecode (the map
    // of variable names must exist).
    void AddBytecodeEvent(int32_t object, int32_t type, int32_t subtype, const char* listing)
    {
        m_blocks.push_back(std::make_unique<BytecodeBlock>(listing));
        Object_Find(object)->AddOwnEvent(type, subtype, Object_NewEvent(&m_blocks.back()->Code(), object));
    }

    // Inheritance and the per-event lists, as game start prepares them.
    void PrepareEvents()
    {
        Object_LinkParents();
        Object_PrepareEvents();
        ObjectLists_Rebuild();
    }

    CInstance* AddInstance(int32_t object)
    {
        auto* instance = new CInstance(0, 0, 100000 + static_cast<int32_t>(m_instances.size()), object, false);
        Instance_SetObjectIndex(instance, object, true);
        m_instances.push_back(instance);
        return instance;
    }

    std::vector<CInstance*> m_instances;
    bool m_persistentRoom = false;
    int32_t m_roomDraws = 0;
    bool m_collectorWasEnabled = true;

private:
    static bool HasRoom() { return true; }
    static bool IsPersistent() { return s_pWorld->m_persistentRoom; }
    static int32_t Speed() { return 60; }
    static void SetSpeed(int32_t) {}
    static CInstance* Head()
    {
        return s_pWorld->m_instances.empty() ? nullptr : s_pWorld->m_instances.front();
    }
    static CInstance* Next(CInstance* instance)
    {
        auto& list = s_pWorld->m_instances;
        auto it = std::find(list.begin(), list.end(), instance);
        return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
    }
    static void Nothing() {}
    static void Draw() { ++s_pWorld->m_roomDraws; }
    static int32_t Size() { return kRoomSize; }
    static constexpr RunRoomAccess kRoom = {HasRoom, IsPersistent, Speed,   SetSpeed, Size, Size,   Head,
                                            Next,    Nothing,      Nothing, Nothing,  Draw, Nothing};

    GameModuleDescriptor m_module;
    std::vector<CodeTableEntry> m_entries;
    std::vector<std::unique_ptr<BytecodeBlock>> m_blocks;
};

inline EventTestWorld* EventTestWorld::s_pWorld = nullptr;

// A current room with a physics world for the physics tests: objects
// (named o_0, o_1 ...) that can take physics settings and native Collision
// events, a 16 x 16 sprite (index 0), instances made by the room and the
// events they receive. Everything is undone on destruction.
#pragma once

#include "base/gamedata/GameData_Header.h"
#include "runtime/code/CodeTable.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/ScriptFunction.h"
#include "runtime/registry/GameModule.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/TestMaskSprites.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class PhysicsTestRoom
{
public:
    struct Event
    {
        CInstance* self;
        CInstance* other;
        int32_t subtype;
        // Manifolds and points of the record being dispatched.
        int32_t manifolds;
        int32_t points;
    };

    PhysicsTestRoom(float scale, int32_t updateSpeed, int32_t objects = 4)
    {
        s_room = this;
        m_entries.reserve(8);
        m_module.codeTable = m_entries.data();
        g_pGameModule = &m_module;
        m_collectorWasEnabled = g_GC.enabled;
        g_GC.enabled = false;
        sprites.Add(kSprite, 0, 0, 15, 15);
        Object_Init();
        for (int32_t i = 0; i < objects; ++i) {
            CObject* object = Object_Find(Object_Add());
            object->SetName(("o_" + std::to_string(i)).c_str());
            object->m_spriteIndex = kSprite;
        }
        CollisionTree_Reset();
        room = std::make_unique<CRoom>();
        room->m_speed = 30;
        room->m_pPhysicsWorld = new CPhysicsWorld(scale, updateSpeed);
        Run_CurrentRoom = room.get();
    }
    ~PhysicsTestRoom()
    {
        Run_CurrentRoom = nullptr;
        room.reset();
        CollisionPairs_Clear();
        Object_FreeAll();
        Code_FreeAll();
        PhysicsFixture_FreeAll();
        CollisionTree_Reset();
        g_pGameModule = nullptr;
        g_GC.enabled = m_collectorWasEnabled;
        s_room = nullptr;
    }
    PhysicsTestRoom(const PhysicsTestRoom&) = delete;
    PhysicsTestRoom& operator=(const PhysicsTestRoom&) = delete;

    CPhysicsWorld* World() const { return room->m_pPhysicsWorld; }

    // A Collision event of object with other that records itself and then
    // runs then (when given).
    void AddCollisionEvent(int32_t object, int32_t other, void (*then)(CInstance* self, CInstance* other) = nullptr)
    {
        m_then = then;
        m_entries.push_back({"tsl_Object_physics_collision", reinterpret_cast<void*>(&Record), nullptr});
        m_module.codeTable = m_entries.data();
        m_module.codeCount = static_cast<int32_t>(m_entries.size());
        const int32_t code = Code_Add(static_cast<int32_t>(m_entries.size()) - 1, 0);
        Object_Find(object)->AddOwnEvent(EVENT_COLLISION, other, Object_NewEvent(Code_GetByIndex(code), object));
    }

    // The collision pairs as game start builds them, with the header option
    // that keeps the pair set.
    static void PreparePairs()
    {
        const uint64_t options = g_GameHeader.optionFlags;
        g_GameHeader.optionFlags |= 1ull << 57;
        CreateColPairs();
        g_GameHeader.optionFlags = options;
    }

    // A physics object with a box or circle shape from its physics settings.
    static void UsePhysics(int32_t object, int32_t shapeKind, std::vector<float> points, float density)
    {
        CObject* o = Object_Find(object);
        o->m_usesPhysics = 1;
        o->m_shapeKind = shapeKind;
        o->m_density = density;
        o->m_friction = 0.2f;
        o->m_awake = 1;
        o->m_shapePointCount = static_cast<int32_t>(points.size() / 2);
        MemoryManager::Free(o->m_pShapePoints);
        o->m_pShapePoints = static_cast<float*>(
            MemoryManager::Alloc(std::max<size_t>(points.size(), 1) * sizeof(float), __FILE__, __LINE__, true));
        std::copy(points.begin(), points.end(), o->m_pShapePoints);
    }

    CInstance* Make(int32_t object, float x, float y) { return room->AddInstance(x, y, object); }

    // Binds a fresh box fixture (half extents in pixels) to the instance.
    int32_t BindBox(CInstance* instance, float halfWidth, float halfHeight, float density, bool sensor = false)
    {
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetBoxShape(halfWidth * World()->Scale(), halfHeight * World()->Scale());
        f->m_definition.density = density;
        f->m_definition.isSensor = sensor;
        return World()->AddFixture(f, instance, 0.0f, 0.0f, false);
    }

    int32_t BindCircle(CInstance* instance, float radius, float density, bool sensor = false)
    {
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetCircleShape(radius * World()->Scale());
        f->m_definition.density = density;
        f->m_definition.isSensor = sensor;
        return World()->AddFixture(f, instance, 0.0f, 0.0f, false);
    }

    static b2Body* BodyOf(const CInstance* instance)
    {
        return instance->m_pPhysicsObject != nullptr ? instance->m_pPhysicsObject->Body() : nullptr;
    }

    int32_t EventsOf(const CInstance* instance) const
    {
        int32_t n = 0;
        for (const Event& e : events)
            n += e.self == instance ? 1 : 0;
        return n;
    }

    int32_t BodyCount() const { return World()->Library()->GetBodyCount(); }

    static constexpr int32_t kSprite = 0;
    TestMaskSprites sprites;
    std::unique_ptr<CRoom> room;
    std::vector<Event> events;

private:
    static void Record(ZqObjectBase* selfObject, ZqObjectBase* otherObject)
    {
        auto* self = static_cast<CInstance*>(selfObject);
        auto* other = static_cast<CInstance*>(otherObject);
        const CPhysicsWorld* world = s_room->World();
        const ContactRecord* record = world != nullptr ? world->CurrentContact() : nullptr;
        int32_t points = 0;
        for (int32_t i = 0; record != nullptr && i < record->manifoldCount; ++i)
            points += record->manifolds[i].pointCount;
        s_room->events.push_back({self, other, other->m_objectIndex, record != nullptr ? record->manifoldCount : 0,
                                  points});
        if (s_room->m_then != nullptr)
            s_room->m_then(self, other);
    }

    static inline PhysicsTestRoom* s_room = nullptr;
    void (*m_then)(CInstance*, CInstance*) = nullptr;
    GameModuleDescriptor m_module;
    std::vector<CodeTableEntry> m_entries;
    bool m_collectorWasEnabled = true;
};

// Calls a builtin with numeric arguments. The result is what the builtin
// left in it, also when it reported an error; the error's text goes to
// error when given, else a reported error fails the test.
inline RValue PhysicsTest_Call(TSLBuiltinFunction f, std::vector<double> args, CInstance* self = nullptr,
                               CInstance* other = nullptr, std::string* error = nullptr)
{
    std::vector<RValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        RValue_FromReal(&values[i], args[i]);
    RValue result;
    RValue_InitUnset(&result);
    const std::string text =
        ReportedError([&] { f(result, self, other, static_cast<int>(values.size()), values.data()); });
    if (error != nullptr)
        *error = text;
    else
        EXPECT_EQ(text, "");
    return result;
}

// The text of the error the call reports, or "".
inline std::string PhysicsTest_Error(TSLBuiltinFunction f, std::vector<double> args, CInstance* self = nullptr,
                                     CInstance* other = nullptr)
{
    std::string error;
    PhysicsTest_Call(f, std::move(args), self, other, &error);
    return error;
}

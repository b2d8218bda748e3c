// An object: the template instances are made from, with its parent link,
// children, complete event map (own, inherited and spread collision
// events), physics settings and its two instance lists.
#pragma once

#include "base/containers/HashMap.h"
#include "runtime/objects/InstanceList.h"
#include "world/objects/Event.h"

#include <cstdint>

enum CObjectFlags : uint32_t
{
    OBJECT_SOLID = 0x01,
    OBJECT_VISIBLE = 0x02,
    OBJECT_PERSISTENT = 0x04,
    OBJECT_HAS_COLLISION_EVENTS = 0x08,
    OBJECT_TREE_ALLOWED = 0x10,
    OBJECT_COLLISION_QUERIED = 0x20,
    OBJECT_EVENTS_RESOLVED = 0x40,
    OBJECT_MANAGED = 0x80,
};

constexpr uint32_t OBJECT_DEFAULT_FLAGS = OBJECT_VISIBLE | OBJECT_TREE_ALLOWED;

class CObject;

using ObjectEventMap = CHashMap<int64_t, CEvent*>;

// Moves on whenever some object's event map changes (a new parent, events
// added, an object reset): a walk that looked an event up once keeps it
// only while the version stays.
extern uint64_t g_ObjectEventsVersion;
using ObjectChildMap = CHashMap<int32_t, CObject*>;

class CObject
{
public:
    explicit CObject(int32_t index);
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Back to a fresh object: no name, parent, events or instances.
    void Reset();
    void SetName(const char* text);

    CEvent* GetEvent(int32_t type, int32_t subtype);
    bool HasEvent(int32_t type, int32_t subtype) const;
    // Only an event this object declares itself.
    CEvent* GetOwnEvent(int32_t type, int32_t subtype);
    // The event map takes the record; the object table keeps it alive.
    void AddOwnEvent(int32_t type, int32_t subtype, CEvent* event);

    void InheritEvents();
    void RemoveInheritedEvents();
    void ResolveCollisionEvents();

    bool IsDescendantOf(int32_t index) const;
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    void MarkCollisionQueried();

    char* m_pName = nullptr;
    CObject* m_pParent = nullptr;
    ObjectChildMap m_children;
    ObjectEventMap m_events;
    float* m_pShapePoints = nullptr;
    uint8_t m_usesPhysics = 0;
    uint8_t m_sensor = 0;
    uint8_t m_awake = 0;
    uint8_t m_kinematic = 0;
    int32_t m_shapeKind = 0;
    int32_t m_collisionGroup = 0;
    float m_density = 0.0f;
    float m_restitution = 0.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    float m_friction = 0.0f;
    int32_t m_shapePointCount = 0;
    InstanceList m_instances;
    InstanceList m_instancesRecursive;
    uint32_t m_flags = OBJECT_DEFAULT_FLAGS;
    int32_t m_spriteIndex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;
    int32_t m_maskIndex = -1;
    int32_t m_index;
};

// An instance of an object in a room: position, motion, sprite and image
// state, alarms, flags, layer and path state. Scripts reach its user
// variables as members by id; the collector owns it like any object.
#pragma once

#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/InstanceLinks.h"

#include <cstdint>

class CObject;
class CPhysicsObject;
class CSkeletonInstance;
class IBuffer;
struct InstanceSaveRecord;

enum InstanceFlags : uint32_t
{
    INSTANCE_DELETED = 0x1,
    INSTANCE_DEACTIVATED = 0x2,
    INSTANCE_CREATED = 0x4,
    INSTANCE_BBOX_DIRTY = 0x8,
    INSTANCE_VISIBLE = 0x10,
    INSTANCE_SOLID = 0x20,
    INSTANCE_PERSISTENT = 0x40,
    INSTANCE_DESTROYING = 0x80,
    INSTANCE_CARRIED_OVER = 0x100,
    INSTANCE_ON_LAYER = 0x400,
    INSTANCE_TIMELINE_RUNNING = 0x800,
    INSTANCE_TIMELINE_LOOPS = 0x1000,
    INSTANCE_OUTSIDE_ROOM = 0x2000,
    INSTANCE_IDENTITY_TRANSFORM = 0x4000,
    INSTANCE_IN_COLLISION_TREE = 0x8000,
    INSTANCE_SEQUENCE_STRUCT = 0x10000,
    INSTANCE_SEQUENCE_DRIVEN = 0x20000,
    INSTANCE_OBJECT_CHANGE_PENDING = 0x40000,
    INSTANCE_ACTIVATION_PENDING = 0x80000,
    INSTANCE_EXCLUDED = 0x100000,
    INSTANCE_MANAGED = 0x200000,
    INSTANCE_DEFERRED_WITH_EVENTS = 0x400000,
    INSTANCE_SEQUENCE_CREATED = 0x800000,
    INSTANCE_CONSTRUCTED = 0x1000000,
};

enum InstanceLinkIndex : int32_t
{
    INSTANCE_LINK_COLLISION_EVENTS = 0,
    INSTANCE_LINK_DIRTY_BOX = 1,
    INSTANCE_LINK_WITH = 2,
};

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// Path and timeline state, made on first use.
struct CPathAndTimeline
{
    int32_t pathIndex = -1;
    float pathPosition = 0.0f;
    float pathPositionPrevious = 0.0f;
    float pathSpeed = 0.0f;
    float pathScale = 0.0f;
    float pathOrientation = 0.0f;
    int32_t pathEndAction = 0;
    float pathStartX = 0.0f;
    float pathStartY = 0.0f;
    int32_t timelineIndex = -1;
    float timelinePrevious = 0.0f;
    float timelinePosition = 0.0f;
    float timelineSpeed = 1.0f;
};

// The event-pass counter: each per-instance event pass takes its value and
// increments it; instances are stamped with it at construction.
extern uint64_t g_EventPassCounter;

// Aligned to a cache line, so that each of its fields' groups below takes
// the line the layout gives it.
class alignas(64) CInstance : public ZqObjectBase
{
public:
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link);
    ~CInstance() override;

    void Free(bool flag) override;
    void DetachWeakRefs() override;
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;

    // Binds the instance to its object record (-1 becomes 0).
    void SetObject(int32_t objectIndex, bool link);
    CPathAndTimeline* PathAndTimeline();
    // hspeed and vspeed gain amount along direction (degrees); direction
    // and speed follow.
    void AddMotion(float direction, float amount);
    // Direction and speed from hspeed and vspeed, snapped to whole numbers
    // within 0.0001.
    void ComputeDirectionSpeed();
    // The skeleton animation of a skeleton sprite, made from the sprite's
    // skeleton data when first asked for (and again after a sprite
    // change); null for other sprites.
    CSkeletonInstance* GetSkeletonAnimation();
    void ReleaseSkeletonAnimation();

    // The save record, and its counterpart: false (nothing changed) for a
    // damaged record.
    void Serialise(IBuffer* buffer);
    bool Deserialise(IBuffer* buffer);
    // Takes the record's fields from the sprite on (not id, flags and
    // object), the persistent flag, the layer id and the variables, whose
    // values move out of the record.
    void RestoreSavedFields(InstanceSaveRecord& record);

    // The shared "[[Instance]]" prototype, made on first use.
    static ZqObjectBase* GetPrototype();
    // Shutdown lets the collector free the prototype: the next use makes a new one.
    static void ForgetPrototype();

    // The fields lie in cache lines of their own (the instance starts on a
    // line): the first, shared with the end of the object header, holds what
    // the event walks read beside the flags (pass, object index) and the
    // skeleton; the second everything the step's walks over each instance
    // read or write (previous position and animation, then motion and the
    // placement's object), so that a walk reads one line of each instance.
    // A placement that leaves the instance where it was reads the skeleton
    // instead of the object: the two do not fit in the line together. What
    // only some steps read (sprite sequence, speed and direction, the body)
    // follows.
    uint64_t m_creationPass;
    int32_t m_objectIndex = 0;
    int32_t m_id;
    CSkeletonInstance* m_pSkeleton = nullptr; // owned; made for skeleton sprites on demand

    uint32_t m_instanceFlags = INSTANCE_CONSTRUCTED;
    int32_t m_spriteIndex = -1;
    CPathAndTimeline* m_pPathAndTimeline = nullptr;
    float m_x;
    float m_y;
    float m_xPrevious;
    float m_yPrevious;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    float m_hspeed = 0.0f;
    float m_vspeed = 0.0f;
    float m_friction = 0.0f;
    float m_gravity = 0.0f;
    CObject* m_pObject = nullptr;

    float m_sequenceHeadPosition = 0.0f;
    float m_sequenceSpeedScale = 1.0f;
    float m_speed = 0.0f;
    float m_direction = 0.0f;
    CPhysicsObject* m_pPhysicsObject = nullptr; // owned; null without a body
    float m_gravityDirection = 270.0f;
    float m_depth = 0.0f;
    ZqObjectBase* m_pSequenceInstance = nullptr;
    // The rollback frame of a deferred destruction (INSTANCE_EXCLUDED).
    int64_t m_deferredDestroyFrame = 0;
    float m_imageXScale = 1.0f;
    float m_imageYScale = 1.0f;
    float m_imageAngle = 0.0f;
    float m_imageAlpha = 1.0f;
    uint32_t m_imageBlend = 0xFFFFFF;
    float m_xStart;
    float m_yStart;
    float m_bboxLeft = 0.0f;
    float m_bboxTop = 0.0f;
    float m_bboxRight = 0.0f;
    float m_bboxBottom = 0.0f;
    // The rectangle (min x, min y, max x, max y) the collision tree entry
    // was inserted under: the entry is removed by it, whatever the box has
    // become since. Kept beside the box, which the same updates read.
    float m_collisionTreeRect[4] = {};
    int32_t m_alarms[INSTANCE_ALARM_COUNT];
    int32_t m_layerId = -1;
    void* m_pCreationCode = nullptr;
    void* m_pPreCreateCode = nullptr;
    CObject* m_pPreviousObject = nullptr;
    InstanceLink m_links[3];
    int32_t m_maskIndex = -1;
    float m_lastFrameCount = -1.0f;
    int32_t m_collisionPass = -1;
    // Mouse hover: bits 0-1 the last result (1 inside, 2 outside), bits 2-3
    // the bits that changed at the last evaluation.
    int16_t m_mouseHover = 2;
};
